// The table of export formats.
#include "screenfile/screenfile.h"

namespace {

// The C formats write the painting's fields after their drawing code, and
// the JSON screen holds them: these read data_fields beside the cells.
std::string c_conio_with_fields(const Painting& painting, std::string_view name) {
    return format_c_conio(painting, name) + format_c_fields(data_fields, name, "\r\n");
}

// The ncursesw and C-library files are LF text.
std::string c_curses_with_fields(const Painting& painting, std::string_view name) {
    return format_c_curses(painting, name) + format_c_fields(data_fields, name, "\n");
}

std::string c_ansi_with_fields(const Painting& painting, std::string_view name) {
    return format_c_ansi(painting, name) + format_c_fields(data_fields, name, "\n");
}

std::string json_with_fields(const Painting& painting, std::string_view) {
    return format_json_screen(painting, data_fields);
}

// One row per format. A new format is a formatter (a pure function of the
// painting, declared in screenfile.h) and a row here; the menu and the
// command line list the rows in this order.
const ExportFormat format_table[] = {
    {"c-conio", ".c", true, true, c_conio_with_fields, "C procedure, one cprintf per row (F7)"},
    {"c-curses", ".c", true, true, c_curses_with_fields, "C for ncursesw: void NAME(WINDOW *win, int y, int x)"},
    {"c-ansi", ".c", true, true, c_ansi_with_fields, "C for the C library: void NAME(FILE *out, int row, int col)"},
    {"cp437-text", ".txt", true, false, format_cp437_text, "code page 437 text, CR LF (F9)"},
    // Text lines follow each other; art ends in its SAUCE record, a picture and
    // a page are one document each: those three are never appended to.
    {"text", ".utf8.txt", true, false, format_utf8_text, "UTF-8 text, LF, as cat shows the painting"},
    {"ansi", ".ans", false, false, format_ansi, "ANSI art: colours and a SAUCE record"},
    {"svg", ".svg", false, false, format_svg, "SVG picture in the PC's colours"},
    {"html", ".html", false, false, format_html, "web page in the PC's colours"},
    {"json", ".json", false, false, json_with_fields, "the screen, its attributes and its fields as JSON"},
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
