// The table of export formats.
#include "formats/formats.h"

namespace {

// One row per format; the menu, the command line and --help list the rows
// in this order. Text lines follow each other, and so do C procedures; art
// ends in its SAUCE record, XBin and BIN hold one screen, a picture, a page,
// a JSON screen and a Python, Go or Rust module are one document each: those
// are never appended to.
const ExportFormat format_table[] = {
    {.name = "c-conio",
     .extension = ".c",
     .appendable = true,
     .name_fault = c_name_fault,
     .own_key = "F7",
     .format = format_c_conio,
     .description = "C procedure, one cprintf per row (F7)"},
    {.name = "c-curses",
     .extension = ".c",
     .appendable = true,
     .name_fault = c_name_fault,
     .format = format_c_curses,
     .description = "C for ncursesw: void NAME(WINDOW *win, int y, int x)"},
    {.name = "c-ansi",
     .extension = ".c",
     .appendable = true,
     .name_fault = c_name_fault,
     .format = format_c_ansi,
     .description = "C for stdio: void NAME(FILE *out, int row, int col)"},
    {.name = "cp437-text",
     .extension = ".txt",
     .appendable = true,
     .own_key = "F9",
     .format = format_cp437_text,
     .description = "code page 437 text, CR LF; keeps no colours (F9)"},
    {.name = "text",
     .extension = ".utf8.txt",
     .appendable = true,
     .format = format_utf8_text,
     .description = "UTF-8 text, LF, as cat shows it; keeps no colours"},
    {.name = "ansi", .extension = ".ans", .format = format_ansi, .description = "ANSI art: colours and a SAUCE record"},
    {.name = "xbin", .extension = ".xb", .format = format_xbin, .description = "XBin art: every cell and its colours"},
    {.name = "bin", .extension = ".bin", .format = format_bin, .description = "PC screen memory: 25 rows of cells"},
    {.name = "svg", .extension = ".svg", .format = format_svg, .description = "SVG picture in the PC's colours"},
    {.name = "html", .extension = ".html", .format = format_html, .description = "web page in the PC's colours"},
    {.name = "json",
     .extension = ".json",
     .format = format_json_screen,
     .description = "the screen, its attributes and its fields as JSON"},
    {.name = "python-curses",
     .extension = ".py",
     .name_fault = python_name_fault,
     .name_kind = "Module",
     .format = format_python_curses,
     .description = "Python module for curses: draw(win, y=0, x=0)"},
    {.name = "go-tcell",
     .extension = ".go",
     .name_fault = go_name_fault,
     .name_kind = "Package",
     .format = format_go_tcell,
     .description = "Go package for tcell: Draw(s tcell.Screen, x, y int)"},
    {.name = "rust-crossterm",
     .extension = ".rs",
     .name_fault = rust_name_fault,
     .name_kind = "Module",
     .format = format_rust_crossterm,
     .description = "Rust module for crossterm: draw(out, row, col)"},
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
