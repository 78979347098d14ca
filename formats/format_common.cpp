// Pieces the formats share.
#include "formats/format_common.h"

#include "formats/formats.h"

namespace format {

int shown_length(const PaintedCell (&row)[PAINTING_COLS]) {
    int length = PAINTING_COLS;
    while (length > 0 && looks_blank(row[length - 1]) && background(row[length - 1].attribute) == 0) --length;
    return length;
}

void append_glyph_xml(std::string& out, uint8_t character) {
    switch (cp437_glyphs[character]) {
    case U'<': out += "&lt;"; break;
    case U'>': out += "&gt;"; break;
    case U'&': out += "&amp;"; break;
    default: out += cp437_utf8[character].view(); break;
    }
}

Decoded decode_utf8(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(0);
    if (first < 0x80) return {first, 1};
    std::size_t length;
    char32_t c;
    char32_t least;
    if ((first & 0xE0) == 0xC0) {
        length = 2, c = first & 0x1F, least = 0x80;
    } else if ((first & 0xF0) == 0xE0) {
        length = 3, c = first & 0x0F, least = 0x800;
    } else if ((first & 0xF8) == 0xF0) {
        length = 4, c = first & 0x07, least = 0x10000;
    } else {
        return {0, 0};
    }
    if (text.size() < length) return {0, 0};
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return {0, 0};
        c = c << 6 | (byte(i) & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return {0, 0};
    return {c, length};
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
        const Decoded d = decode_utf8(text);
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
    const std::size_t slash = file_name.rfind('/');
    if (slash != std::string_view::npos) file_name.remove_prefix(slash + 1);
    const std::size_t dot = file_name.rfind('.');
    if (dot != std::string_view::npos && dot > 0) file_name = file_name.substr(0, dot);
    return file_name;
}
