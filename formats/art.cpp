// Which kind of screen file a file is, and what a load of art says.
#include "formats/art.h"

#include <cctype>
#include <cstdio>

#include "formats/formats.h"

namespace {

bool ends_with_ignoring_case(std::string_view name, std::string_view suffix) {
    if (name.size() < suffix.size()) return false;
    name.remove_prefix(name.size() - suffix.size());
    for (std::size_t i = 0; i < suffix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(name[i])) != suffix[i]) return false;
    return true;
}

// "N lines were WHAT", "1 line was WHAT".
std::string lines(int32_t count, const char* what) {
    char text[64];
    std::snprintf(text, sizeof text, "%d line%s %s", static_cast<int>(count), count == 1 ? " was" : "s were", what);
    return text;
}

}  // namespace

static_assert(SAVED_TEXT_MAX_BYTES == CP437_TEXT_MAX_BYTES);

bool is_saved_text(std::string_view bytes) {
    if (bytes.empty() || bytes.size() > SAVED_TEXT_MAX_BYTES) return false;
    int line_count = 0;
    std::size_t line_start = 0;
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        if (bytes[at] == '\0') return false;
        if (bytes[at] != '\n') continue;
        // The line's bytes before its CR.
        if (at == line_start || bytes[at - 1] != '\r' || at - 1 - line_start > PAINTING_COLS) return false;
        if (++line_count > LAST_PAINT_ROW + 1) return false;
        line_start = at + 1;
    }
    return line_start == bytes.size();
}

ScreenFileKind screen_file_kind(std::string_view file_name, uint64_t size, std::string_view head,
                                std::string_view tail) {
    // A text the painter saved under an art file's name, or beginning with
    // an XBin signature, comes back as it was saved.
    if (head.size() == size && is_saved_text(head)) return ScreenFileKind::text;
    // Screen memory may begin with the XBin signature's bytes (cells 'X' and
    // 'I' on red), while an XBin of 80 columns, uncompressed, is never whole
    // 160-byte rows long: its header adds 11 bytes.
    if (ends_with_ignoring_case(file_name, ".bin") && size > 0 && size % (2 * PAINTING_COLS) == 0)
        return ScreenFileKind::bin;
    if (head.substr(0, 5) == std::string_view("XBIN\x1a", 5)) return ScreenFileKind::xbin;
    if (ends_with_ignoring_case(file_name, ".ans")) return ScreenFileKind::ansi;
    // Data type 1 (character), file type 1 (ANSI).
    if (tail.size() == SAUCE_BYTES && tail.substr(0, 7) == "SAUCE00" && tail[94] == 1 && tail[95] == 1)
        return ScreenFileKind::ansi;
    return ScreenFileKind::text;
}

const char* screen_file_kind_name(ScreenFileKind kind) {
    switch (kind) {
    case ScreenFileKind::xbin: return "XBin";
    case ScreenFileKind::bin: return "BIN";
    case ScreenFileKind::ansi: return "ANSI art";
    case ScreenFileKind::text: break;
    }
    return "text";
}

std::string describe_art_read(const ArtRead& read) {
    std::string text;
    const auto add = [&text](const std::string& part) { text += text.empty() ? part : "; " + part; };
    if (read.lines_not_loaded > 0) add(lines(read.lines_not_loaded, "not loaded"));
    if (read.lines_cut > 0) add(lines(read.lines_cut, "cut at column 80"));
    if (read.cut_short) add("the file ends before its last cells");
    return text;
}
