// A screen file told apart by its content, and an art file read whole.
#include <string>

#include "screenfile/screenfile.h"
#include "screenfile/screenfile_internal.h"

ScreenFileKind kind_of_screen_file(DosFile* file, const char* name) {
    const int64_t size = host_file_size(file);
    if (size <= 0) return ScreenFileKind::text;
    // Enough to hold a whole file laid out as the text save writes it.
    char head[SAVED_TEXT_MAX_BYTES];
    char tail[SAUCE_BYTES];
    const int64_t head_size = host_read_raw(file, head, sizeof head, 0);
    const uint64_t tail_at = static_cast<uint64_t>(size) > sizeof tail ? static_cast<uint64_t>(size) - sizeof tail : 0;
    const int64_t tail_size = host_read_raw(file, tail, sizeof tail, tail_at);
    // A file that cannot be read this way is read as text, which says why.
    if (head_size < 0 || tail_size < 0) return ScreenFileKind::text;
    return screen_file_kind(name, static_cast<uint64_t>(size), std::string_view(head, static_cast<std::size_t>(head_size)),
                            std::string_view(tail, static_cast<std::size_t>(tail_size)));
}

std::optional<ArtRead> read_art_file(DosFile* file, ScreenFileKind kind, std::string& refusal) {
    const int64_t size = host_file_size(file);
    if (size < 0) {
        refusal = dos_error();
        return std::nullopt;
    }
    if (static_cast<uint64_t>(size) > ART_MAX_BYTES) {
        refusal = std::string("As ") + screen_file_kind_name(kind) + " it is too large: more than 4 MiB.";
        return std::nullopt;
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    const int64_t got = host_read_raw(file, bytes.data(), bytes.size(), 0);
    if (got < 0) {
        refusal = dos_error();
        return std::nullopt;
    }
    bytes.resize(static_cast<std::size_t>(got));
    switch (kind) {
    case ScreenFileKind::xbin: {
        std::string fault;
        auto read = parse_xbin(bytes, &fault);
        if (!read) refusal = "It is no XBin file that can be read: " + fault + ".";
        return read;
    }
    case ScreenFileKind::bin: return parse_bin(bytes);
    case ScreenFileKind::ansi: return parse_ansi_art(bytes);
    case ScreenFileKind::text: break;
    }
    refusal = "It is text.";
    return std::nullopt;
}
