// The painting as an ANSI art file: code page 437 bytes with SGR colours, CR
// LF line ends, an end-of-file byte and a SAUCE record describing it.
#include <algorithm>
#include <optional>
#include <string>

#include "formats/format_common.h"
#include "formats/formats.h"

namespace {

// What a reset (SGR 0) leaves: light grey on black.
constexpr uint8_t DEFAULT_ATTRIBUTE = 0x07;
constexpr PaintedCell DEFAULT_BLANK = {' ', DEFAULT_ATTRIBUTE};

// A PC colour number (blue in bit 0, red in bit 2) as an ANSI one (red in
// bit 0, blue in bit 2).
constexpr int ansi_colour(int pc) { return (pc & 2) | (pc >> 2 & 1) | (pc << 2 & 4); }

// The byte written for a cell's character. The bytes an ANSI reader acts on
// (bell, backspace, tab, line feed, carriage return, end of file, escape)
// cannot stand for their glyphs: they become '?'. NUL shows as a blank.
char cell_byte(uint8_t character) {
    switch (character) {
    case 0x00: return ' ';
    case 0x07: case 0x08: case 0x09: case 0x0A: case 0x0D: case 0x1A: case 0x1B: return '?';
    default: return static_cast<char>(character);
    }
}

void append_sgr(std::string& out, uint8_t attribute) {
    if (attribute == DEFAULT_ATTRIBUTE) {
        out += "\x1b[0m";
        return;
    }
    out += "\x1b[0";
    if (attribute & 0x08) out += ";1";
    if (format::blinks(attribute)) out += ";5";
    out += ";3";
    out += static_cast<char>('0' + ansi_colour(format::foreground(attribute) & 7));
    out += ";4";
    out += static_cast<char>('0' + ansi_colour(format::background(attribute)));
    out += 'm';
}

bool is_default_blank(PaintedCell cell) {
    return cell.character == DEFAULT_BLANK.character && cell.attribute == DEFAULT_BLANK.attribute;
}

// Columns of `row` up to its last cell that is not a default blank.
int kept_length(const PaintedCell (&row)[PAINTING_COLS]) {
    int length = PAINTING_COLS;
    while (length > 0 && is_default_blank(row[length - 1])) --length;
    return length;
}

void append_le(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i) & 0xFF);
}

// `text` cut or padded with `pad` to `width` bytes.
void append_field(std::string& out, std::string_view text, std::size_t width, char pad) {
    text = text.substr(0, std::min(text.size(), width));
    out += text;
    out.append(width - text.size(), pad);
}

// The title, read as UTF-8, in code page 437: '?' for each character the
// code page lacks or shows only as a control-range symbol, and for each byte
// of no valid sequence.
std::string sauce_title(std::string_view rest) {
    std::string title;
    while (!rest.empty()) {
        const Utf8Char d = utf8_decode(rest);
        const std::optional<uint8_t> byte =
            d.length == 0 || d.code_point < 0x20 ? std::nullopt : cp437_from_unicode(d.code_point);
        title += byte && *byte >= 0x20 && *byte != 0x7F ? static_cast<char>(*byte) : '?';
        rest.remove_prefix(d.length == 0 ? 1 : d.length);
    }
    return title;
}

// The 128-byte SAUCE record for `content_size` bytes of ANSI text, 80
// columns by `rows`. The date is left blank, so that the same painting always
// gives the same bytes.
std::string sauce(std::string_view title, std::size_t content_size, int rows) {
    std::string record = "SAUCE00";
    append_field(record, sauce_title(title), 35, ' ');
    append_field(record, "", 20, ' ');  // author
    append_field(record, "", 20, ' ');  // group
    append_field(record, "", 8, ' ');   // date
    append_le(record, static_cast<uint32_t>(content_size), 4);
    record += '\x01';                   // data type: character
    record += '\x01';                   // file type: ANSI
    append_le(record, PAINTING_COLS, 2);
    append_le(record, static_cast<uint32_t>(rows), 2);
    append_le(record, 0, 4);            // TInfo3, TInfo4
    record += '\0';                     // no comment lines
    record += '\0';                     // flags: bit 7 blinks, the reader's own font spacing
    append_field(record, "IBM VGA", 22, '\0');
    return record;
}

}  // namespace

std::string format_ansi(const Screen& screen, const FormatNames& names) {
    const Painting& painting = screen.cells;
    int rows = PAINTING_ROWS;
    while (rows > 0 && kept_length(painting.cells[rows - 1]) == 0) --rows;
    std::string out = "\x1b[0m";
    uint8_t current = DEFAULT_ATTRIBUTE;
    for (int row = 0; row < rows; ++row) {
        const auto& cells = painting.cells[row];
        const int length = kept_length(cells);
        for (int col = 0; col < length; ++col) {
            if (cells[col].attribute != current) {
                current = cells[col].attribute;
                append_sgr(out, current);
            }
            out += cell_byte(cells[col].character);
        }
        // Colours stop at the row's end, so that no line feed scrolls them in.
        if (current != DEFAULT_ATTRIBUTE) {
            current = DEFAULT_ATTRIBUTE;
            out += "\x1b[0m";
        }
        out += "\r\n";
    }
    const std::size_t content_size = out.size();
    out += '\x1a';
    out += sauce(names.title, content_size, rows);
    return out;
}
