// The C procedure F7 writes: one cprintf of the console library per row,
// and in a painting with colours one per run of an attribute, each after a
// textattr when the attribute changes.
#include <cstdio>

#include "formats/formats.h"

namespace {

// `length` cells as the inside of a C string literal whose cprintf shows
// exactly those cells: quote, backslash and percent escaped, a ? after a ?
// escaped so that no trigraph forms, and control bytes as three-digit octal
// escapes (a digit after one cannot join it).
std::string escaped(const PaintedCell* cells, std::size_t length) {
    std::string out;
    for (std::size_t i = 0; i < length; ++i) {
        const uint8_t byte = cells[i].character;
        const char c = static_cast<char>(byte);
        if (c == '\\' || c == '"') {
            out += '\\';
            out += c;
        } else if (c == '%') {
            out += "%%";
        } else if (c == '?' && i > 0 && cells[i - 1].character == '?') {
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
    return out;
}

// The cells of a row up to its first holding 0, where its text ends.
std::size_t text_length(const PaintedCell* row) {
    std::size_t length = 0;
    while (length < PAINTING_COLS && row[length].character != 0) ++length;
    return length;
}

// A row shorter than the screen ends with CR LF to bring the console to the
// next row; a full row wraps there by itself.
const char* line_end(std::size_t length) {
    return length < PAINTING_COLS ? "\\r\\n" : "";
}

// The row as one cprintf, its trailing blanks cut.
std::string plain_row(const PaintedCell* row) {
    std::size_t length = text_length(row);
    while (length > 0 && row[length - 1].character == ' ') --length;
    return "cprintf(\"" + escaped(row, length) + line_end(length) + "\");\r\n";
}

// The row as one cprintf per run of an attribute, each after a textattr
// where the attribute is not the one in force (`current`, -1 when none is
// known), its trailing blanks in light grey on black cut.
std::string coloured_row(const PaintedCell* row, int& current) {
    std::size_t length = text_length(row);
    while (length > 0 && row[length - 1].character == ' ' && row[length - 1].attribute == PLAIN_ATTRIBUTE) --length;
    if (length == 0) return "cprintf(\"\\r\\n\");\r\n";
    std::string out;
    for (std::size_t start = 0; start < length;) {
        std::size_t end = start + 1;
        while (end < length && row[end].attribute == row[start].attribute) ++end;
        if (row[start].attribute != current) {
            current = row[start].attribute;
            char call[24];
            std::snprintf(call, sizeof call, "textattr(0x%02X);\r\n", static_cast<unsigned>(current));
            out += call;
        }
        out += "cprintf(\"" + escaped(row + start, end - start) + (end == length ? line_end(length) : "") + "\");\r\n";
        start = end;
    }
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
    if (painting_has_colours(painting)) {
        int current = -1;
        const int16_t last = last_shown_row(painting);
        for (int16_t r = 0; r <= last; ++r) out += coloured_row(painting.cells[r], current);
        // The console is left in light grey on black, as a procedure without
        // colours finds and leaves it.
        if (current != PLAIN_ATTRIBUTE) out += "textattr(0x07);\r\n";
    } else {
        const int16_t last = last_used_row(painting);
        for (int16_t r = 0; r <= last; ++r) out += plain_row(painting.cells[r]);
    }
    out += "return;\r\n}\r\n\r\n\r\n";
    return out + format_c_fields(screen.fields, names.procedure, "\r\n");
}
