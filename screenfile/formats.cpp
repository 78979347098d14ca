// The table of export formats.
#include "screenfile/screenfile.h"

namespace {

// One row per format. A new format is a formatter (a pure function of the
// painting, declared in screenfile.h) and a row here; the menu and the
// command line list the rows in this order.
const ExportFormat format_table[] = {
    {"c-conio", ".c", true, true, format_c_conio, "C procedure, one cprintf per row (F7)"},
    {"cp437-text", ".txt", true, false, format_cp437_text, "code page 437 text, CR LF (F9)"},
    // Text lines follow each other; art ends in its SAUCE record, a picture and
    // a page are one document each: those three are never appended to.
    {"text", ".utf8.txt", true, false, format_text, "UTF-8 text, LF, as cat shows the painting"},
    {"ansi", ".ans", false, false, format_ansi, "ANSI art: colours and a SAUCE record"},
    {"svg", ".svg", false, false, format_svg, "SVG picture in the PC's colours"},
    {"html", ".html", false, false, format_html, "web page in the PC's colours"},
};

}  // namespace

std::span<const ExportFormat> export_formats() {
    return format_table;
}

const ExportFormat* find_export_format(std::string_view name) {
    for (const ExportFormat& format : format_table)
        if (name == format.name) return &format;
    return nullptr;
}
