// The C formats for programs of today: c-curses draws with ncursesw's
// wide-character calls, c-ansi writes UTF-8 and cursor-position sequences.
// Both are LF text.
#include "formats/formats.h"
#include "machine/cp437.h"

namespace {

// The cells of rows 0 to `last`, each as the inside of a C string literal of
// 80 characters in UTF-8: blanks included, so that a row paints over what
// was there. A backslash and a quote are escaped, and a ? after a ? too, so
// that no trigraph forms under C99; no glyph is a control code.
std::string literal(const PaintedCell* row) {
    std::string out;
    for (int c = 0; c < PAINTING_COLS; ++c) {
        const char32_t glyph = cp437_glyphs[row[c].character];
        if (glyph == U'\\' || glyph == U'"' || (glyph == U'?' && c > 0 && cp437_glyphs[row[c - 1].character] == U'?'))
            out += '\\';
        out += cp437_utf8[row[c].character].view();
    }
    return out;
}

// The comment at the top of a file, the size constants and the prototype.
std::string opening(std::string_view name, int16_t rows, std::string_view what, std::string_view build) {
    const std::string n(name);
    std::string out = "/* " + n + ": a screen painted with screenwright, " + std::string(what) + "\n" + std::string(build) +
                      " */\n";
    return out + "\n" + "enum { " + n + "_ROWS = " + std::to_string(rows) + ", " + n + "_COLS = " +
           std::to_string(PAINTING_COLS) + " };\n";
}

// The rows as a static array named `rows` of `type` strings with `prefix`
// before each literal; nothing when there are none.
std::string row_table(const Painting& painting, int16_t last, std::string_view name, std::string_view type,
                      std::string_view prefix) {
    std::string out = "    static const " + std::string(type) + " *const rows[" + std::string(name) + "_ROWS] = {\n";
    for (int16_t r = 0; r <= last; ++r)
        out += "        " + std::string(prefix) + "\"" + literal(painting.cells[r]) + "\",\n";
    return out + "    };\n";
}

}  // namespace

std::string format_c_curses(const Screen& screen, const FormatNames& names) {
    const Painting& painting = screen.cells;
    const std::string_view name = names.procedure;
    const int16_t last = last_used_row(painting);
    const std::string n(name);
    std::string out = opening(
        name, static_cast<int16_t>(last + 1),
        "drawn with ncursesw.",
        " *\n"
        " * " + n + "(win, y, x) draws rows 0 to " + n + "_ROWS - 1 of the screen, " + n + "_COLS\n"
        " * cells each, blanks included, with their top-left corner at (y, x) of\n"
        " * win. The caller has called setlocale(LC_ALL, \"\") and then initscr().\n"
        " * The file compiles on its own or #included into the caller's file:\n"
        " *\n"
        " *   cc -c " + n + ".c $(pkg-config --cflags ncursesw)\n"
        " *   cc -c main.c $(pkg-config --cflags ncursesw)\n"
        " *   cc -o main main.o " + n + ".o $(pkg-config --libs ncursesw)\n");
    out = "#ifndef NCURSES_WIDECHAR\n#define NCURSES_WIDECHAR 1\n#endif\n#include <curses.h>\n\n" + out;
    out += "\nvoid " + n + "(WINDOW *win, int y, int x);\n\nvoid " + n + "(WINDOW *win, int y, int x)\n{\n";
    if (last < 0) {
        out += "    (void)win;\n    (void)y;\n    (void)x;\n";
    } else {
        out += row_table(painting, last, name, "wchar_t", "L");
        out += "    int row;\n    for (row = 0; row < " + n + "_ROWS; ++row)\n        mvwaddnwstr(win, y + row, x, rows[row], " +
               n + "_COLS);\n";
    }
    return out + "}\n" + format_c_fields(screen.fields, name, "\n");
}

std::string format_c_ansi(const Screen& screen, const FormatNames& names) {
    const Painting& painting = screen.cells;
    const std::string_view name = names.procedure;
    const int16_t last = last_used_row(painting);
    const std::string n(name);
    std::string out = opening(
        name, static_cast<int16_t>(last + 1),
        "written as UTF-8 text.",
        " *\n"
        " * " + n + "(out, row, col) writes rows 0 to " + n + "_ROWS - 1 of the screen, " + n + "_COLS\n"
        " * cells each, blanks included, to `out`, each row placed with a cursor\n"
        " * position sequence so that the screen's top-left corner is at the\n"
        " * 1-based terminal position (row, col). It needs only the C library\n"
        " * and a terminal that shows UTF-8:\n"
        " *\n"
        " *   cc -c " + n + ".c\n"
        " *   cc -c main.c\n"
        " *   cc -o main main.o " + n + ".o\n");
    out = "#include <stdio.h>\n\n" + out;
    out += "\nvoid " + n + "(FILE *out, int row, int col);\n\nvoid " + n + "(FILE *out, int row, int col)\n{\n";
    if (last < 0) {
        out += "    (void)out;\n    (void)row;\n    (void)col;\n";
    } else {
        out += row_table(painting, last, name, "char", "");
        out += "    int i;\n    for (i = 0; i < " + n + "_ROWS; ++i)\n        fprintf(out, \"\\033[%d;%dH%s\", row + i, col, rows[i]);\n";
    }
    return out + "}\n" + format_c_fields(screen.fields, name, "\n");
}
