// The painting as a web page: one <pre> of 24 rows, each run of one colour
// one <span>, the glyphs as UTF-8 text in the PC's colours.
#include <string>

#include "formats/format_common.h"
#include "formats/formats.h"

namespace {

// Classes fN (foreground N), bN (background N) and k (blinks).
std::string style_sheet() {
    std::string css =
        "body{margin:0;background:#000000}\n"
        "pre{display:inline-block;width:80ch;margin:0;padding:0;background:#000000;"
        "font:16px/1 \"DejaVu Sans Mono\",Menlo,Consolas,monospace}\n";
    for (int i = 0; i < 16; ++i) css += ".f" + std::to_string(i) + "{color:" + format::pc_colours[i] + "}";
    css += '\n';
    for (int i = 0; i < 8; ++i) css += ".b" + std::to_string(i) + "{background:" + format::pc_colours[i] + "}";
    css += "\n.k{animation:k 1s step-end infinite}@keyframes k{50%{color:transparent}}\n";
    return css;
}

// Whether `cell` may join a run of `attribute`: the same colours, or a blank
// on the same background (its foreground does not show).
bool same_look(PaintedCell cell, uint8_t attribute) {
    if (format::looks_blank(cell)) return format::background(cell.attribute) == format::background(attribute);
    return cell.attribute == attribute;
}

void append_row(std::string& out, const PaintedCell (&cells)[PAINTING_COLS]) {
    const int length = format::shown_length(cells);
    for (int col = 0; col < length;) {
        const uint8_t attribute = cells[col].attribute;
        int end = col + 1;
        while (end < length && same_look(cells[end], attribute)) ++end;
        out += "<span class=\"f" + std::to_string(format::foreground(attribute)) + " b" +
               std::to_string(format::background(attribute)) + (format::blinks(attribute) ? " k" : "") + "\">";
        for (int c = col; c < end; ++c) format::append_glyph_xml(out, cells[c].character);
        out += "</span>";
        col = end;
    }
    out += '\n';
}

}  // namespace

std::string format_html(const Screen& screen, const FormatNames& names) {
    std::string out = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>";
    format::append_xml_text(out, names.title);
    out += "</title>\n<style>\n" + style_sheet() + "</style>\n</head>\n<body>\n<pre>\n";
    // The line end after <pre> is dropped by every reader: an empty first row stays.
    for (const auto& row : screen.cells.cells) append_row(out, row);
    out += "</pre>\n</body>\n</html>\n";
    return out;
}
