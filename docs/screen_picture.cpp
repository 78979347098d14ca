// Paints a form in the painter on the headless machine, with the keys a user
// would press, and writes the 80 x 25 cells it shows as an SVG picture with
// the code page 437 glyphs and the PC's sixteen colours.
//
//   screen_picture [OUTPUT.svg]      (standard output without an argument)
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "machine/headless.h"
#include "machine/cp437.h"

namespace {

constexpr int ROWS = 25;
constexpr int COLS = 80;
constexpr int CELL_W = 10;
constexpr int CELL_H = 20;
constexpr int FONT_SIZE = 16;
constexpr double GLYPH_INSET = 0.2;   // a 16-pixel monospace glyph is 9.6 pixels wide
constexpr int BASELINE = 15;   // from the cell's top
constexpr int GAP = 2;         // half the distance of a double line's two strokes

constexpr const char* pc_colours[16] = {
    "#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500", "#aaaaaa",
    "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff", "#ffff55", "#ffffff",
};

// ---------------------------------------------------------------------------
// The session

void go_to(int row, int col) {
    headless_push_keys({keys::pgup, keys::home});
    for (int r = 0; r < row; ++r) headless_push_key(keys::down);
    for (int c = 0; c < col; ++c) headless_push_key(keys::right);
}

void type_at(int row, int col, const std::string& text) {
    go_to(row, col);
    headless_type(text);
}

void box(int top, int left, int bottom, int right) {
    headless_push_key(keys::f(5));
    go_to(top, left);
    headless_push_key(keys::f(5));
    go_to(bottom, right);
    headless_push_key(keys::f(5));
}

// A line of `character` from (row, from) up to, not including, column `to`.
void row_line(int row, int from, int to, uint16_t character_key) {
    headless_push_key(keys::shift_f(4));
    go_to(row, from);
    headless_push_key(keys::shift_f(4));
    go_to(row, to);
    headless_push_key(keys::shift_f(4));
    headless_push_key(character_key);
}

void paint_form() {
    box(1, 4, 17, 62);
    row_line(3, 5, 62, keys::alt_key(3));            // ═
    type_at(3, 4, "\xCC");                            // ╠
    type_at(3, 62, "\xB9");                           // ╣
    type_at(2, 24, "CUSTOMER  ACCOUNT");
    type_at(5, 8, "Account no. : ______");
    type_at(7, 8, "Name        : ______________________________");
    type_at(8, 8, "Street      : ______________________________");
    type_at(9, 8, "Town        : ____________________  Code : _____");
    type_at(11, 8, "Credit limit: ______.__    Status : [ ] open");
    box(13, 10, 15, 23);
    type_at(14, 12, "F9  Save");
    box(13, 27, 15, 40);
    type_at(14, 29, "F8  Load");
    box(13, 44, 15, 57);
    type_at(14, 46, "F10 Quit");
    // A shadow along the right and bottom edges.
    for (int row = 2; row <= 18; ++row) type_at(row, 63, "\xB1");
    type_at(18, 5, std::string(58, '\xB1'));
    type_at(20, 4, "Alt-1 \xC9  Alt-2 \xBB  Alt-3 \xBA  Alt-4 \xCD  Alt-= \xDB   F1 lists every key");
    type_at(7, 22, "");
}

// Runs the program until it waits for a key the script does not have: the
// editor, with its status line, is then on the screen.
void run_session() {
    headless_boot();
    headless_set_stdout_console(false);
    paint_form();
    try {
        program_main();
    } catch (const KeysExhausted&) {
    }
}

// ---------------------------------------------------------------------------
// The picture

// Arms of a box-drawing glyph: 0 none, 1 single, 2 double.
struct Arms {
    int up, down, left, right;
};

bool box_arms(char32_t glyph, Arms& arms) {
    struct Entry {
        char32_t glyph;
        Arms arms;
    };
    static constexpr Entry table[] = {
        {U'─', {0, 0, 1, 1}}, {U'│', {1, 1, 0, 0}}, {U'┌', {0, 1, 0, 1}}, {U'┐', {0, 1, 1, 0}},
        {U'└', {1, 0, 0, 1}}, {U'┘', {1, 0, 1, 0}}, {U'├', {1, 1, 0, 1}}, {U'┤', {1, 1, 1, 0}},
        {U'┬', {0, 1, 1, 1}}, {U'┴', {1, 0, 1, 1}}, {U'┼', {1, 1, 1, 1}}, {U'═', {0, 0, 2, 2}},
        {U'║', {2, 2, 0, 0}}, {U'╒', {0, 1, 0, 2}}, {U'╓', {0, 2, 0, 1}}, {U'╔', {0, 2, 0, 2}},
        {U'╕', {0, 1, 2, 0}}, {U'╖', {0, 2, 1, 0}}, {U'╗', {0, 2, 2, 0}}, {U'╘', {1, 0, 0, 2}},
        {U'╙', {2, 0, 0, 1}}, {U'╚', {2, 0, 0, 2}}, {U'╛', {1, 0, 2, 0}}, {U'╜', {2, 0, 1, 0}},
        {U'╝', {2, 0, 2, 0}}, {U'╞', {1, 1, 0, 2}}, {U'╟', {2, 2, 0, 1}}, {U'╠', {2, 2, 0, 2}},
        {U'╡', {1, 1, 2, 0}}, {U'╢', {2, 2, 1, 0}}, {U'╣', {2, 2, 2, 0}}, {U'╤', {0, 1, 2, 2}},
        {U'╥', {0, 2, 1, 1}}, {U'╦', {0, 2, 2, 2}}, {U'╧', {1, 0, 2, 2}}, {U'╨', {2, 0, 1, 1}},
        {U'╩', {2, 0, 2, 2}}, {U'╪', {1, 1, 2, 2}}, {U'╫', {2, 2, 1, 1}}, {U'╬', {2, 2, 2, 2}},
    };
    for (const Entry& e : table) {
        if (e.glyph == glyph) {
            arms = e.arms;
            return true;
        }
    }
    return false;
}

std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

std::string line(double x1, double y1, double x2, double y2) {
    return "M" + number(x1) + " " + number(y1) + "L" + number(x2) + " " + number(y2);
}

// Strokes of a box-drawing glyph in the cell at (x, y). A double arm's two
// strokes run from the edge to where they meet the strokes of a double arm
// at right angles: the near stroke of that arm on its own side, the far one
// on the other, the centre when there is none.
std::string box_path(const Arms& a, double x, double y) {
    const double cx = x + CELL_W / 2.0;
    const double cy = y + CELL_H / 2.0;
    const double right = x + CELL_W;
    const double bottom = y + CELL_H;
    std::string d;
    // Horizontal arms: the strokes at cy - GAP (upper side) and cy + GAP.
    const bool up2 = a.up == 2;
    const bool down2 = a.down == 2;
    const bool left2 = a.left == 2;
    const bool right2 = a.right == 2;
    auto stop_h = [&](bool upper, double sign) {
        // sign -1 for the left arm, +1 for the right arm: `near` lies toward the arm.
        const bool own = upper ? up2 : down2;
        const bool other = upper ? down2 : up2;
        if (own) return cx + sign * GAP;
        if (other) return cx - sign * GAP;
        return cx;
    };
    auto stop_v = [&](bool left_side, double sign) {
        const bool own = left_side ? left2 : right2;
        const bool other = left_side ? right2 : left2;
        if (own) return cy + sign * GAP;
        if (other) return cy - sign * GAP;
        return cy;
    };
    const bool any_h2 = left2 || right2;
    const bool any_v2 = up2 || down2;
    if (a.left == 1) d += line(x, cy, any_v2 ? cx - GAP : cx + 0.5, cy);
    if (a.right == 1) d += line(any_v2 ? cx + GAP : cx - 0.5, cy, right, cy);
    if (a.up == 1) d += line(cx, y, cx, any_h2 ? cy - GAP : cy + 0.5);
    if (a.down == 1) d += line(cx, any_h2 ? cy + GAP : cy - 0.5, cx, bottom);
    if (left2) {
        d += line(x, cy - GAP, stop_h(true, -1), cy - GAP);
        d += line(x, cy + GAP, stop_h(false, -1), cy + GAP);
    }
    if (right2) {
        d += line(stop_h(true, 1), cy - GAP, right, cy - GAP);
        d += line(stop_h(false, 1), cy + GAP, right, cy + GAP);
    }
    if (up2) {
        d += line(cx - GAP, y, cx - GAP, stop_v(true, -1));
        d += line(cx + GAP, y, cx + GAP, stop_v(false, -1));
    }
    if (down2) {
        d += line(cx - GAP, stop_v(true, 1), cx - GAP, bottom);
        d += line(cx + GAP, stop_v(false, 1), cx + GAP, bottom);
    }
    return d;
}

// Block and shade glyphs as rectangles; false for any other glyph.
bool block_rect(char32_t glyph, double x, double y, const char* colour, std::string& out) {
    double left = 0, top = 0, w = 1, h = 1, opacity = 1;
    switch (glyph) {
    case U'█': break;
    case U'▀': h = 0.5; break;
    case U'▄': top = 0.5; h = 0.5; break;
    case U'▌': w = 0.5; break;
    case U'▐': left = 0.5; w = 0.5; break;
    case U'░': opacity = 0.25; break;
    case U'▒': opacity = 0.5; break;
    case U'▓': opacity = 0.75; break;
    default: return false;
    }
    out += "<rect x=\"" + number(x + left * CELL_W) + "\" y=\"" + number(y + top * CELL_H) + "\" width=\"" +
           number(w * CELL_W) + "\" height=\"" + number(h * CELL_H) + "\" fill=\"" + colour + "\"";
    if (opacity < 1) out += " fill-opacity=\"" + number(opacity) + "\"";
    out += "/>\n";
    return true;
}

void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void append_escaped(std::string& out, char32_t c) {
    switch (c) {
    case U'<': out += "&lt;"; break;
    case U'>': out += "&gt;"; break;
    case U'&': out += "&amp;"; break;
    default: append_utf8(out, c); break;
    }
}

std::string render() {
    std::string backgrounds, shapes, texts;
    for (int row = 0; row < ROWS; ++row) {
        const double y = row * CELL_H;
        // Backgrounds in runs of one colour.
        for (int col = 0; col < COLS;) {
            const int bg = screen_attr(row, col) >> 4 & 7;
            int end = col + 1;
            while (end < COLS && (screen_attr(row, end) >> 4 & 7) == bg) ++end;
            if (bg != 0)
                backgrounds += "<rect x=\"" + number(col * CELL_W) + "\" y=\"" + number(y) + "\" width=\"" +
                               number((end - col) * CELL_W) + "\" height=\"" + number(CELL_H) + "\" fill=\"" +
                               pc_colours[bg] + "\"/>\n";
            col = end;
        }
        // Glyphs: box lines and blocks drawn, the rest as text in runs of one colour.
        std::string path[16];
        for (int col = 0; col < COLS;) {
            const int fg = screen_attr(row, col) & 15;
            const double x = col * CELL_W;
            const char32_t glyph = cp437_glyphs[screen_char(row, col)];
            Arms arms{};
            if (box_arms(glyph, arms)) {
                path[fg] += box_path(arms, x, y);
                ++col;
                continue;
            }
            if (block_rect(glyph, x, y, pc_colours[fg], shapes) || glyph == U' ') {
                ++col;
                continue;
            }
            std::string xs, chars;
            int end = col;
            for (; end < COLS; ++end) {
                const char32_t g = cp437_glyphs[screen_char(row, end)];
                Arms unused{};
                std::string ignored;
                if ((screen_attr(row, end) & 15) != fg || g == U' ' || box_arms(g, unused) ||
                    block_rect(g, 0, 0, "", ignored))
                    break;
                if (!xs.empty()) xs += ' ';
                xs += number(end * CELL_W + GLYPH_INSET);
                append_escaped(chars, g);
            }
            texts += "<text x=\"" + xs + "\" y=\"" + number(y + BASELINE) + "\" fill=\"" + pc_colours[fg] +
                     "\">" + chars + "</text>\n";
            col = end;
        }
        for (int fg = 0; fg < 16; ++fg)
            if (!path[fg].empty())
                shapes += "<path d=\"" + path[fg] + "\" stroke=\"" + pc_colours[fg] + "\"/>\n";
    }
    // The PC's underline cursor.
    const HardwareCursor cursor = hardware_cursor();
    if (cursor.row >= 0 && cursor.row < ROWS && cursor.col >= 0 && cursor.col < COLS) {
        const int fg = screen_attr(cursor.row, cursor.col) & 15;
        shapes += "<rect x=\"" + number(cursor.col * CELL_W) + "\" y=\"" + number(cursor.row * CELL_H + CELL_H - 4) +
                  "\" width=\"" + number(CELL_W) + "\" height=\"2\" fill=\"" + pc_colours[fg == 0 ? 7 : fg] + "\"/>\n";
    }
    const std::string width = number(COLS * CELL_W);
    const std::string height = number(ROWS * CELL_H);
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + width + "\" height=\"" + height +
           "\" viewBox=\"0 0 " + width + " " + height + "\">\n" +
           "<rect width=\"100%\" height=\"100%\" fill=\"#000000\"/>\n" + backgrounds +
           "<g fill=\"none\" stroke-width=\"1.5\" stroke-linecap=\"square\">\n" + shapes + "</g>\n" +
           "<g font-family=\"DejaVu Sans Mono, Menlo, Consolas, monospace\" font-size=\"" + number(FONT_SIZE) +
           "\" xml:space=\"preserve\">\n" + texts + "</g>\n</svg>\n";
}

}  // namespace

int main(int argc, char** argv) {
    run_session();
    const std::string svg = render();
    FILE* out = argc > 1 ? std::fopen(argv[1], "w") : stdout;
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    const bool ok = std::fwrite(svg.data(), 1, svg.size(), out) == svg.size();
    if ((out != stdout ? std::fclose(out) : std::fflush(out)) != 0 || !ok) {
        std::fprintf(stderr, "screen_picture: cannot write the picture\n");
        return 1;
    }
    return 0;
}
