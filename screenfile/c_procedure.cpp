// The C procedure writer.
#include <cstring>
#include <string>

#include "screenfile/screenfile.h"
#include "screenfile/screenfile_internal.h"

namespace {

constexpr std::size_t FULL_ROW = 80;

bool put(const char* text) {
    return dos_fputs(text, screen_file) >= 0;
}

// The row as the inside of a C string literal whose cprintf shows exactly the
// row's cells: quote, backslash and percent escaped, a ? after a ? escaped so
// that no trigraph forms, and control bytes as three-digit octal escapes (a
// digit after one cannot join it). A row shorter than the screen ends with CR
// LF to bring the console to the next row; a full row wraps there by itself.
std::string c_string(const char* row) {
    std::string out;
    const char* p = row;
    for (; *p != '\0'; ++p) {
        const auto byte = static_cast<unsigned char>(*p);
        if (*p == '\\' || *p == '"') {
            out += '\\';
            out += *p;
        } else if (*p == '%') {
            out += "%%";
        } else if (*p == '?' && p != row && p[-1] == '?') {
            out += "\\?";
        } else if (byte < 32 || byte == 127) {
            out += '\\';
            out += static_cast<char>('0' + (byte >> 6));
            out += static_cast<char>('0' + ((byte >> 3) & 7));
            out += static_cast<char>('0' + (byte & 7));
        } else {
            out += *p;
        }
    }
    if (static_cast<std::size_t>(p - row) < FULL_ROW) out += "\\r\\n";
    return out;
}

}  // namespace

void write_c_procedure() {
    if (screen_file == nullptr && !open_chosen_file()) return;
    const int16_t last = capture_rows();
    bool ok = put(procedure_name) && put(" ()\n") && put("{\n");
    for (int16_t row = 0; ok && row <= last; ++row)
        ok = put("cprintf(\"") && put(c_string(screen_text[row]).c_str()) && put("\");\n");
    ok = ok && put("return;\n") && put("}\n") && put("\n\n");
    if (close_screen_file("write", ok))
        report_rows_written(std::strcmp(chosen_mode, "a") == 0 ? "Appended" : "Saved", last + 1, file_name);
}
