// Pieces the formats share.
#include "formats/format_common.h"

#include "formats/formats.h"

namespace format {

// Foreground and blink do not count: a blank in 0x07 or 0x87 is dropped, while one in 0x17, blue
// behind it, stops the walk back from column 79.
int shown_length(const PaintedCell (&row)[PAINTING_COLS]) {
    int length = PAINTING_COLS;
    while (length > 0 && looks_blank(row[length - 1]) && background(row[length - 1].attribute) == 0) --length;
    return length;
}

// Quotes pass through unescaped, so the result belongs between tags, not inside an attribute
// value.
void append_glyph_xml(std::string& out, uint8_t character) {
    switch (cp437_glyphs[character]) {
    case U'<': out += "&lt;"; break;
    case U'>': out += "&gt;"; break;
    case U'&': out += "&amp;"; break;
    default: out += cp437_utf8[character].view(); break;
    }
}

namespace {

// Whether XML 1.0 allows `c` in character data.
bool xml_char(char32_t c) {
    if (c < 0x20) return c == '\t' || c == '\n' || c == '\r';
    return c < 0xFFFE || c >= 0x10000;
}

}  // namespace

void append_xml_text(std::string& out, std::string_view text) {
    while (!text.empty()) {
        const Utf8Char d = utf8_decode(text);
        // Length 0 marks bytes that are no valid sequence: one byte is dropped so that the loop
        // moves on. A valid character XML refuses goes whole, so the three bytes of U+FFFE give a
        // single '?'.
        if (d.length == 0 || !xml_char(d.code_point)) {
            out += '?';
            text.remove_prefix(d.length == 0 ? 1 : d.length);
            continue;
        }
        switch (d.code_point) {
        case U'<': out += "&lt;"; break;
        case U'>': out += "&gt;"; break;
        case U'&': out += "&amp;"; break;
        default: out += text.substr(0, d.length); break;
        }
        text.remove_prefix(d.length);
    }
}

}  // namespace format

std::string_view format_title(std::string_view file_name) {
    // The directories go first, or the dot in "v1.2/menu" would be taken for the extension's. The
    // result points into the caller's characters and lives no longer than they do.
    const std::size_t slash = file_name.rfind('/');
    if (slash != std::string_view::npos) file_name.remove_prefix(slash + 1);
    const std::size_t dot = file_name.rfind('.');
    if (dot != std::string_view::npos && dot > 0) file_name = file_name.substr(0, dot);
    return file_name;
}

std::string_view procedure_name_of_file(std::string_view file_name) {
    const std::size_t slash = file_name.rfind('/');
    if (slash != std::string_view::npos) file_name.remove_prefix(slash + 1);
    // Without a dot find gives npos, and substr then keeps the whole name.
    return file_name.substr(0, file_name.find('.'));
}
