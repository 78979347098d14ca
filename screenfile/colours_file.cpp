// The colours' sidecar beside the text file: written after F9, read after
// F8, at start and by the command line's exports.
#include <string>

#include "screenfile/screenfile.h"
#include "screenfile/screenfile_internal.h"

namespace {

std::string sidecar_name(const char* text_file) {
    return std::string(text_file) + ".colours";
}

}  // namespace

// On failure the result is nullopt and fault holds the reason. The size is checked before the
// buffer is made, so no more than most bytes are ever allocated; a file of exactly most bytes is
// still read.
std::optional<std::string> read_small_file(const char* name, std::size_t most, std::string& fault) {
    DosFile* const file = dos_fopen(name, "r");
    if (file == nullptr) {
        fault = dos_error();
        return std::nullopt;
    }
    const int64_t size = host_file_size(file);
    std::optional<std::string> bytes;
    if (size < 0) {
        fault = dos_error();
    } else if (static_cast<uint64_t>(size) > most) {
        // Whole KiB, rounded down: a limit of 65536 shows as 64 KiB.
        fault = "it is larger than " + std::to_string(most / 1024) + " KiB";
    } else {
        std::string read(static_cast<std::size_t>(size), '\0');
        const int64_t got = host_read_raw(file, read.data(), read.size(), 0);
        // The read may give fewer bytes than the size promised; cutting to got keeps the filler
        // NULs out of the result.
        if (got < 0) fault = dos_error();
        else bytes = read.substr(0, static_cast<std::size_t>(got));
    }
    dos_fclose(file);
    return bytes;
}

bool save_colours_sidecar(const char* text_file, const Painting& painting, bool appended, std::string* note) {
    const std::string name = sidecar_name(text_file);
    const bool coloured = painting_has_colours(painting);
    if (appended) {
        // One sidecar cannot describe several screens in one file.
        if (coloured && note != nullptr) *note = "Colours not saved: an append leaves " + name + " as it was";
        return true;
    }
    if (!coloured) {
        // A sidecar this program wrote would give the new text old colours.
        if (dos_access(name.c_str(), 0) != 0) return true;
        std::string fault;
        const auto bytes = read_small_file(name.c_str(), COLOURS_SIDECAR_MAX_BYTES, fault);
        // Only a file recognised by its version is removed. One that is unreadable, too large or
        // of another kind stays, and the save still counts as done, with fault dropped.
        if (bytes && colours_sidecar_has_version(*bytes) && dos_remove(name.c_str()) != 0) {
            report_sidecar_failure("remove", name);
            return false;
        }
        return true;
    }
    return write_sidecar(name, format_colours_sidecar(painting));
}

// A missing sidecar is no failure: the result is true with colours empty, so callers must test
// colours as well. False always comes with fault set.
bool read_colours_sidecar(const char* text_file, std::optional<ColourRows>& colours, std::string& fault) {
    colours.reset();
    const std::string name = sidecar_name(text_file);
    if (dos_access(name.c_str(), 0) != 0) return true;
    std::string reason;
    const auto bytes = read_small_file(name.c_str(), COLOURS_SIDECAR_MAX_BYTES, reason);
    // A failed read and a failed parse both leave their cause in reason, so one message below
    // serves both.
    if (bytes) colours = parse_colours_sidecar(*bytes, &reason);
    if (colours) return true;
    fault = name + " ignored: " + reason;
    return false;
}
