// The C formats for programs of today: c-curses draws with ncursesw's
// wide-character calls, c-ansi writes UTF-8 and cursor-position sequences.
// Both are LF text. A painting in light grey on black alone gives the code
// the formats gave before they drew colours; with colours, c-curses
// recolours the runs of other attributes with colour pairs and c-ansi puts
// SGR sequences into its rows.
#include <algorithm>
#include <cstdio>
#include <set>

#include "formats/format_common.h"
#include "formats/formats.h"
#include "machine/cp437.h"

namespace {

// A run of cells of one attribute within a row.
struct Run {
    int row;
    int col;
    int length;
    uint8_t attribute;
};

// The runs of rows 0 to `last` in attributes other than PLAIN_ATTRIBUTE.
std::vector<Run> coloured_runs(const Painting& painting, int16_t last) {
    std::vector<Run> runs;
    for (int r = 0; r <= last; ++r)
        for (int c = 0; c < PAINTING_COLS;) {
            const uint8_t attribute = painting.cells[r][c].attribute;
            int end = c + 1;
            while (end < PAINTING_COLS && painting.cells[r][end].attribute == attribute) ++end;
            if (attribute != PLAIN_ATTRIBUTE) runs.push_back({r, c, end - c, attribute});
            c = end;
        }
    return runs;
}

// The last row a C format draws: the last used one, or in a painting with
// colours the last whose colours show too.
int16_t last_drawn_row(const Painting& painting) {
    return painting_has_colours(painting) ? last_shown_row(painting) : last_used_row(painting);
}

std::string hex_byte(uint8_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", value);
    return text;
}

// A PC colour number (blue in bit 0, red in bit 2) as an ANSI one (red in
// bit 0, blue in bit 2).
constexpr int ansi_colour(int pc) { return (pc & 2) | (pc >> 2 & 1) | (pc << 2 & 4); }

// The SGR sequence that gives `attribute`, as the inside of a C string:
// bright foregrounds as 90-97, blink as 5; light grey on black as a reset.
std::string sgr_literal(uint8_t attribute) {
    if (attribute == PLAIN_ATTRIBUTE) return "\\033[0m";
    const int fg = format::foreground(attribute);
    std::string out = "\\033[0;";
    if (format::blinks(attribute)) out += "5;";
    out += static_cast<char>(fg & 8 ? '9' : '3');
    out += static_cast<char>('0' + ansi_colour(fg & 7));
    out += ";4";
    out += static_cast<char>('0' + ansi_colour(format::background(attribute)));
    return out + "m";
}

// The cells of a row as the inside of a C string literal of 80 characters
// in UTF-8: blanks included, so that a row paints over what was there. A
// backslash and a quote are escaped, and a ? after a ? too, so that no
// trigraph forms under C99; no glyph is a control code. With `sgr`, each
// cell of another attribute than the one before it (light grey on black at
// the row's start) is preceded by its SGR sequence, and the row ends in a
// reset when it does not end in light grey on black.
std::string literal(const PaintedCell* row, bool sgr = false) {
    std::string out;
    uint8_t current = PLAIN_ATTRIBUTE;
    for (int c = 0; c < PAINTING_COLS; ++c) {
        if (sgr && row[c].attribute != current) {
            current = row[c].attribute;
            out += sgr_literal(current);
        }
        const char32_t glyph = cp437_glyphs[row[c].character];
        if (glyph == U'\\' || glyph == U'"' || (glyph == U'?' && c > 0 && cp437_glyphs[row[c - 1].character] == U'?'))
            out += '\\';
        out += cp437_utf8[row[c].character].view();
    }
    if (sgr && current != PLAIN_ATTRIBUTE) out += sgr_literal(PLAIN_ATTRIBUTE);
    return out;
}

// The comment at top of a file, the size constants and the prototype.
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
                      std::string_view prefix, bool sgr = false) {
    std::string out = "    static const " + std::string(type) + " *const rows[" + std::string(name) + "_ROWS] = {\n";
    for (int16_t r = 0; r <= last; ++r)
        out += "        " + std::string(prefix) + "\"" + literal(painting.cells[r], sgr) + "\",\n";
    return out + "    };\n";
}

// The colours of c-curses: the base and count of its pairs, then the code
// that draws the runs of other attributes than light grey on black in
// their pairs, after the rows are drawn.
struct CursesColours {
    std::string declarations;   // after the size constants
    std::string drawing;        // the end of the function's body
};

CursesColours curses_colours(const Painting& painting, int16_t last, const std::string& n) {
    const std::vector<Run> runs = coloured_runs(painting, last);
    std::set<uint8_t> colours;   // foreground and background: bits 0 to 6
    for (const Run& run : runs)
        if ((run.attribute & 0x7F) != PLAIN_ATTRIBUTE) colours.insert(run.attribute & 0x7F);
    CursesColours out;
    out.declarations = "\n#ifndef " + n + "_PAIR_BASE\n#define " + n + "_PAIR_BASE 1\n#endif\n" +
                       "/* The colour pairs " + n + "() uses: " + n + "_PAIR_BASE to " + n + "_PAIR_BASE + " + n +
                       "_PAIRS - 1. */\nenum { " + n + "_PAIRS = " + std::to_string(colours.size()) + " };\n";
    std::string& d = out.drawing;
    d += "    /* The runs of cells in an attribute other than light grey on black\n"
         "       (0x07): row, first column, number of cells, PC attribute byte. */\n";
    d += "    static const unsigned char runs[][4] = {\n";
    for (const Run& run : runs)
        d += "        {" + std::to_string(run.row) + ", " + std::to_string(run.col) + ", " + std::to_string(run.length) +
             ", " + hex_byte(run.attribute) + "},\n";
    d += "    };\n";
    if (!colours.empty()) {
        d += "    /* The PC colours (foreground bits 0-3, background bits 4-6) the\n"
             "       pairs are made of. */\n";
        d += "    static const unsigned char colours[" + n + "_PAIRS] = {";
        std::string list;
        for (const uint8_t colour : colours) list += (list.empty() ? "" : ", ") + hex_byte(colour);
        d += list + "};\n";
    }
    d += "    /* The PC's colour numbers (blue 1, red 4) as curses numbers them. */\n"
         "    static const short curses_colour[8] = {COLOR_BLACK, COLOR_BLUE, COLOR_GREEN, COLOR_CYAN,\n"
         "                                           COLOR_RED, COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};\n"
         "    /* The pair of each PC colour; 0, the terminal's own colours, for\n"
         "       light grey on black. */\n"
         "    short pair_of[128] = {0};\n"
         "    int sixteen;\n"
         "    int pairs = 0;\n"
         "    int i;\n";
    d += "    for (row = 0; row < " + n + "_ROWS; ++row)\n        mvwaddnwstr(win, y + row, x, rows[row], " + n +
         "_COLS);\n";
    d += "    if (!has_colors() || COLORS < 8)\n        return;\n"
         "    /* With fewer than 16 colours a bright foreground is its dark colour\n"
         "       in bold: both share a pair. */\n"
         "    sixteen = COLORS >= 16;\n";
    if (!colours.empty())
        d += "    for (i = 0; i < " + n + "_PAIRS; ++i) {\n"
             "        int c = sixteen ? colours[i] : colours[i] & 0x77;\n"
             "        if (c != 0x07 && pair_of[c] == 0)\n"
             "            pair_of[c] = (short)(" + n + "_PAIR_BASE + pairs++);\n"
             "    }\n";
    d += "    if (" + n + "_PAIR_BASE < 1 || " + n + "_PAIR_BASE + pairs > COLOR_PAIRS)\n        return;\n"
         "    for (i = 0; i < 128; ++i)\n"
         "        if (pair_of[i] != 0)\n"
         "            init_pair(pair_of[i], (short)(curses_colour[i & 7] + (i & 8 ? 8 : 0)), curses_colour[i >> 4 & 7]);\n"
         "    for (i = 0; i < (int)(sizeof runs / sizeof runs[0]); ++i) {\n"
         "        const unsigned char *run = runs[i];\n"
         "        attr_t look = A_NORMAL;\n"
         "        if (run[3] & 0x80)\n"
         "            look |= A_BLINK;\n"
         "        if (!sixteen && (run[3] & 0x08))\n"
         "            look |= A_BOLD;\n"
         "        mvwchgat(win, y + run[0], x + run[1], run[2], look, pair_of[sixteen ? run[3] & 0x7F : run[3] & 0x77], NULL);\n"
         "    }\n";
    return out;
}

}  // namespace

std::string format_c_curses(const Screen& screen, const FormatNames& names) {
    const Painting& painting = screen.cells;
    const std::string_view name = names.procedure;
    const bool coloured = painting_has_colours(painting);
    const int16_t last = last_drawn_row(painting);
    const std::string n(name);
    std::string out = opening(
        name, static_cast<int16_t>(last + 1),
        "drawn with ncursesw.",
        " *\n"
        " * " + n + "(win, y, x) draws rows 0 to " + n + "_ROWS - 1 of the screen, " + n + "_COLS\n"
        " * cells each, blanks included, with their top-left corner at (y, x) of\n"
        " * win. The caller has called setlocale(LC_ALL, \"\"), then initscr() and,\n"
        " * for the colours, start_color(). Cells in light grey on black are drawn\n"
        " * in the terminal's own colours (use_default_colors() makes those the\n"
        " * terminal's defaults); the others in colour pairs from " + n + "_PAIR_BASE\n"
        " * (1 unless defined before), " + n + "_PAIRS of them, bright foregrounds in\n"
        " * bold where there are fewer than 16 colours. Without colours, or with\n"
        " * too few pairs, every cell is drawn in the normal attributes.\n"
        " * The file compiles on its own or #included into the caller's file:\n"
        " *\n"
        " *   cc -c " + n + ".c $(pkg-config --cflags ncursesw)\n"
        " *   cc -c main.c $(pkg-config --cflags ncursesw)\n"
        " *   cc -o main main.o " + n + ".o $(pkg-config --libs ncursesw)\n");
    out = "#ifndef NCURSES_WIDECHAR\n#define NCURSES_WIDECHAR 1\n#endif\n#include <curses.h>\n\n" + out;
    CursesColours colours;
    if (coloured) colours = curses_colours(painting, last, n);
    out += colours.declarations;
    out += "\nvoid " + n + "(WINDOW *win, int y, int x);\n\nvoid " + n + "(WINDOW *win, int y, int x)\n{\n";
    if (last < 0) {
        out += "    (void)win;\n    (void)y;\n    (void)x;\n";
    } else if (coloured) {
        out += row_table(painting, last, name, "wchar_t", "L");
        out += "    int row;\n" + colours.drawing;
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
    const bool coloured = painting_has_colours(painting);
    const int16_t last = last_drawn_row(painting);
    const std::string n(name);
    std::string out = opening(
        name, static_cast<int16_t>(last + 1),
        "written as UTF-8 text.",
        " *\n"
        " * " + n + "(out, row, col) writes rows 0 to " + n + "_ROWS - 1 of the screen, " + n + "_COLS\n"
        " * cells each, blanks included, to `out`, each row placed with a cursor\n"
        " * position sequence so that the screen's top-left corner is at the\n"
        " * 1-based terminal position (row, col). Cells of other colours than\n"
        " * light grey on black are drawn with SGR sequences, reset at each row's\n"
        " * end; light grey on black is the terminal's own colours. It needs only\n"
        " * the C library and a terminal that shows UTF-8:\n"
        " *\n"
        " *   cc -c " + n + ".c\n"
        " *   cc -c main.c\n"
        " *   cc -o main main.o " + n + ".o\n");
    out = "#include <stdio.h>\n\n" + out;
    out += "\nvoid " + n + "(FILE *out, int row, int col);\n\nvoid " + n + "(FILE *out, int row, int col)\n{\n";
    if (last < 0) {
        out += "    (void)out;\n    (void)row;\n    (void)col;\n";
    } else {
        out += row_table(painting, last, name, "char", "", coloured);
        out += "    int i;\n    for (i = 0; i < " + n + "_ROWS; ++i)\n        fprintf(out, \"\\033[%d;%dH%s\", row + i, col, rows[i]);\n";
    }
    return out + "}\n" + format_c_fields(screen.fields, name, "\n");
}
