// The painting as an SVG picture: backgrounds as rectangles, box-drawing
// characters as strokes, block and shade characters as rectangles, every
// other glyph as text; each row's characters, the drawn ones included, are
// also the text of its <text> elements, so that they can be searched and
// copied.
#include <optional>
#include <string>

#include "formats/box_arms.h"
#include "formats/format_common.h"
#include "formats/formats.h"

namespace {

// Every length and fraction is a whole number of hundredths (of a pixel,
// of a cell, of full opacity): the picture's numbers are formatted without
// floating point.
constexpr int PX = 100;
constexpr int CELL_W = 10 * PX;
constexpr int CELL_H = 20 * PX;
constexpr int FONT_SIZE = 16 * PX;
constexpr int GLYPH_WIDTH = 960;     // 9.6 px, of a 16-pixel monospace glyph
constexpr int GLYPH_INSET = (CELL_W - GLYPH_WIDTH) / 2;
constexpr int BASELINE = 15 * PX;    // from the cell's top
constexpr int GAP = 2 * PX;          // half the distance of a double line's two strokes
constexpr int HALF_PX = PX / 2;

// The part of the cell a block or shade glyph fills, in hundredths of the
// cell, and how densely in hundredths; false for any other glyph.
struct Block {
    int left, top, width, height, opacity;
};

bool block_of(char32_t glyph, Block& block) {
    block = {0, 0, 100, 100, 100};
    switch (glyph) {
    case U'█': return true;
    case U'▀': block.height = 50; return true;
    case U'▄': block.top = 50; block.height = 50; return true;
    case U'▌': block.width = 50; return true;
    case U'▐': block.left = 50; block.width = 50; return true;
    case U'░': block.opacity = 25; return true;
    case U'▒': block.opacity = 50; return true;
    case U'▓': block.opacity = 75; return true;
    default: return false;
    }
}

// Characters this picture draws itself rather than leaving to a font.
bool drawn(PaintedCell cell) {
    Block block{};
    return arms_of(cell.character).has_value() || block_of(format::glyph(cell), block);
}

// `hundredths` / 100 in the shortest decimal form ("790.2", "5", "0.25"):
// what printf's %g gives such a number of up to six digits.
std::string number(int hundredths) {
    // Built by appending: g++ 12 at -O3 warns of an overlap that cannot
    // happen in a literal + temporary string.
    std::string text;
    if (hundredths < 0) text += '-';
    const int magnitude = hundredths < 0 ? -hundredths : hundredths;
    text += std::to_string(magnitude / PX);
    const int fraction = magnitude % PX;
    if (fraction != 0) {
        text += '.';
        text += static_cast<char>('0' + fraction / 10);
        if (fraction % 10 != 0) text += static_cast<char>('0' + fraction % 10);
    }
    return text;
}

std::string line(int x1, int y1, int x2, int y2) {
    // Appended piece by piece: g++ 12 at -O3 warns of an overlap that cannot
    // happen in a literal + temporary string chain.
    std::string d = "M";
    d += number(x1);
    d += ' ';
    d += number(y1);
    d += 'L';
    d += number(x2);
    d += ' ';
    d += number(y2);
    return d;
}

// Strokes of a box-drawing glyph in the cell at (x, y). A double arm's two
// strokes run from the edge to where they meet the strokes of a double arm
// at right angles: the near stroke of that arm on its own side, the far one
// on the other, the centre when there is none.
std::string box_path(const Arms& a, int x, int y) {
    const int cx = x + CELL_W / 2;
    const int cy = y + CELL_H / 2;
    const int right = x + CELL_W;
    const int bottom = y + CELL_H;
    std::string d;
    const bool up2 = a.up == Weight::doubled;
    const bool down2 = a.down == Weight::doubled;
    const bool left2 = a.left == Weight::doubled;
    const bool right2 = a.right == Weight::doubled;
    auto stop_h = [&](bool upper, int sign) {
        // sign -1 for the left arm, +1 for the right arm: `near` lies toward the arm.
        const bool own = upper ? up2 : down2;
        const bool other = upper ? down2 : up2;
        if (own) return cx + sign * GAP;
        if (other) return cx - sign * GAP;
        return cx;
    };
    auto stop_v = [&](bool left_side, int sign) {
        const bool own = left_side ? left2 : right2;
        const bool other = left_side ? right2 : left2;
        if (own) return cy + sign * GAP;
        if (other) return cy - sign * GAP;
        return cy;
    };
    const bool any_h2 = left2 || right2;
    const bool any_v2 = up2 || down2;
    if (a.left == Weight::single) d += line(x, cy, any_v2 ? cx - GAP : cx + HALF_PX, cy);
    if (a.right == Weight::single) d += line(any_v2 ? cx + GAP : cx - HALF_PX, cy, right, cy);
    if (a.up == Weight::single) d += line(cx, y, cx, any_h2 ? cy - GAP : cy + HALF_PX);
    if (a.down == Weight::single) d += line(cx, any_h2 ? cy + GAP : cy - HALF_PX, cx, bottom);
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

// ` class="k"` for what blinks.
const char* blink_class(uint8_t attribute) { return format::blinks(attribute) ? " class=\"k\"" : ""; }

void append_backgrounds(std::string& out, const PaintedCell (&cells)[PAINTING_COLS], int y) {
    for (int col = 0; col < PAINTING_COLS;) {
        const int bg = format::background(cells[col].attribute);
        int end = col + 1;
        while (end < PAINTING_COLS && format::background(cells[end].attribute) == bg) ++end;
        if (bg != 0)
            out += "<rect x=\"" + number(col * CELL_W) + "\" y=\"" + number(y) + "\" width=\"" +
                   number((end - col) * CELL_W) + "\" height=\"" + number(CELL_H) + "\" fill=\"" +
                   format::pc_colours[bg] + "\"/>\n";
        col = end;
    }
}

// Box strokes, one path per colour and blinking, and block rectangles.
void append_shapes(std::string& out, const PaintedCell (&cells)[PAINTING_COLS], int y) {
    std::string paths[32];
    for (int col = 0; col < PAINTING_COLS; ++col) {
        const uint8_t attribute = cells[col].attribute;
        const int fg = format::foreground(attribute);
        const int x = col * CELL_W;
        Block block{};
        if (const std::optional<Arms> arms = arms_of(cells[col].character)) {
            paths[fg + (format::blinks(attribute) ? 16 : 0)] += box_path(*arms, x, y);
        } else if (block_of(format::glyph(cells[col]), block)) {
            out += "<rect x=\"" + number(x + block.left * CELL_W / 100) + "\" y=\"" +
                   number(y + block.top * CELL_H / 100) + "\" width=\"" + number(block.width * CELL_W / 100) +
                   "\" height=\"" + number(block.height * CELL_H / 100) + "\" fill=\"" + format::pc_colours[fg] + "\"";
            if (block.opacity < 100) out += " fill-opacity=\"" + number(block.opacity) + "\"";
            out += blink_class(attribute);
            out += "/>\n";
        }
    }
    for (int i = 0; i < 32; ++i)
        if (!paths[i].empty())
            out += "<path d=\"" + paths[i] + "\" stroke=\"" + format::pc_colours[i % 16] + "\"" +
                   (i >= 16 ? " class=\"k\"" : "") + "/>\n";
}

// The row's characters up to its last non-blank one as <text> elements, one
// for each run of one colour; the runs of drawn glyphs are transparent. A
// blank continues the run it stands in, so the runs follow each other without
// a gap. Each run lists its characters' places; for renderers that take only
// the first place, the letter spacing makes a glyph as wide as its cell.
void append_row_text(std::string& out, const PaintedCell (&cells)[PAINTING_COLS], int y) {
    int length = PAINTING_COLS;
    while (length > 0 && format::looks_blank(cells[length - 1])) --length;
    for (int col = 0; col < length;) {
        const uint8_t attribute = cells[col].attribute;
        const bool shape = drawn(cells[col]);
        int end = col + 1;
        while (end < length) {
            const PaintedCell cell = cells[end];
            if (!format::looks_blank(cell) &&
                (drawn(cell) != shape ||
                 (!shape && (format::foreground(cell.attribute) != format::foreground(attribute) ||
                             format::blinks(cell.attribute) != format::blinks(attribute)))))
                break;
            ++end;
        }
        out += "<text x=\"";
        for (int c = col; c < end; ++c) {
            if (c > col) out += ' ';
            out += number(c * CELL_W + GLYPH_INSET);
        }
        out += "\" y=\"" + number(y + BASELINE) + "\"";
        if (shape) out += " fill-opacity=\"0\"";
        else out += std::string(" fill=\"") + format::pc_colours[format::foreground(attribute)] + "\"" + blink_class(attribute);
        out += ">";
        for (int c = col; c < end; ++c) format::append_glyph_xml(out, cells[c].character);
        out += "</text>\n";
        col = end;
    }
}

}  // namespace

std::string svg_picture(std::span<const PaintedCell[PAINTING_COLS]> rows, std::string_view title, int cursor_row,
                        int cursor_col) {
    std::string backgrounds, shapes, texts;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const int y = static_cast<int>(row) * CELL_H;
        append_backgrounds(backgrounds, rows[row], y);
        append_shapes(shapes, rows[row], y);
        append_row_text(texts, rows[row], y);
    }
    // The PC's underline cursor.
    if (cursor_row >= 0 && static_cast<std::size_t>(cursor_row) < rows.size() && cursor_col >= 0 &&
        cursor_col < PAINTING_COLS) {
        const int fg = format::foreground(rows[static_cast<std::size_t>(cursor_row)][cursor_col].attribute);
        shapes += "<rect x=\"" + number(cursor_col * CELL_W) + "\" y=\"" + number(cursor_row * CELL_H + CELL_H - 4 * PX) +
                  "\" width=\"" + number(CELL_W) + "\" height=\"2\" fill=\"" + format::pc_colours[fg == 0 ? 7 : fg] +
                  "\"/>\n";
    }
    const std::string width = number(PAINTING_COLS * CELL_W);
    const std::string height = number(static_cast<int>(rows.size()) * CELL_H);
    std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + width + "\" height=\"" + height +
                      "\" viewBox=\"0 0 " + width + " " + height + "\">\n<title>";
    format::append_xml_text(out, title);
    out += "</title>\n"
           "<style>.k{animation:k 1s step-end infinite}@keyframes k{50%{fill-opacity:0;stroke-opacity:0}}</style>\n"
           "<rect width=\"100%\" height=\"100%\" fill=\"#000000\"/>\n";
    out += backgrounds;
    out += "<g fill=\"none\" stroke-width=\"1.5\" stroke-linecap=\"square\">\n" + shapes + "</g>\n";
    out += "<g font-family=\"DejaVu Sans Mono, Menlo, Consolas, monospace\" font-size=\"" + number(FONT_SIZE) +
           "\" letter-spacing=\"" + number(CELL_W - GLYPH_WIDTH) + "\" xml:space=\"preserve\">\n" + texts + "</g>\n</svg>\n";
    return out;
}

std::string format_svg(const Screen& screen, const FormatNames& names) {
    return svg_picture(screen.cells.cells, names.title);
}
