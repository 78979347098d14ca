// The C procedure F7 writes: one cprintf of the console library per row.
#include "formats/formats.h"

namespace {

// The row as the inside of a C string literal whose cprintf shows exactly the
// row's cells: quote, backslash and percent escaped, a ? after a ? escaped so
// that no trigraph forms, and control bytes as three-digit octal escapes (a
// digit after one cannot join it). A row shorter than the screen ends with CR
// LF to bring the console to the next row; a full row wraps there by itself.
// The row's text ends at its first cell holding 0, and its trailing blanks
// are cut.
std::string c_string(const PaintedCell* row) {
    std::size_t length = 0;
    while (length < PAINTING_COLS && row[length].character != 0) ++length;
    while (length > 0 && row[length - 1].character == ' ') --length;
    std::string out;
    for (std::size_t i = 0; i < length; ++i) {
        const uint8_t byte = row[i].character;
        const char c = static_cast<char>(byte);
        if (c == '\\' || c == '"') {
            out += '\\';
            out += c;
        } else if (c == '%') {
            out += "%%";
        } else if (c == '?' && i > 0 && row[i - 1].character == '?') {
            out += "\\?";
        } else if (byte < 32 || byte == 127) {
            out += '\\';
            out += static_cast<char>('0' + (byte >> 6));
            out += static_cast<char>('0' + ((byte >> 3) & 7));
            out += static_cast<char>('0' + (byte & 7));
        } else {
            out += c;
        }
    }
    if (length < PAINTING_COLS) out += "\\r\\n";
    return out;
}

}  // namespace

std::string format_c_conio(const Screen& screen, const FormatNames& names) {
    const Painting& painting = screen.cells;
    // The return type makes the procedure one that C99 and C++ compilers
    // take: an implicit int is gone from both, and `return;` needs void.
    std::string out = "void ";
    out += names.procedure;
    out += " ()\r\n{\r\n";
    const int16_t last = last_used_row(painting);
    for (int16_t r = 0; r <= last; ++r) out += "cprintf(\"" + c_string(painting.cells[r]) + "\");\r\n";
    out += "return;\r\n}\r\n\r\n\r\n";
    return out + format_c_fields(screen.fields, names.procedure, "\r\n");
}
