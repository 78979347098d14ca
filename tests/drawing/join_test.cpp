// Box draw and line draw over cells that hold box-drawing characters: the
// joined junctions, joining off, and the four box styles.
#include "drawing/box_chars.h"
#include "drawing_fixture.h"
#include "unicode_box_names.h"

namespace {

// A row written with the Unicode glyphs, as the code page 437 bytes.
std::string cp437(std::u32string_view row) {
    std::string bytes;
    for (char32_t c : row) {
        uint8_t byte = static_cast<uint8_t>(c);
        for (const UnicodeBoxName& n : unicode_box_names)
            if (n.glyph == c) byte = n.cp437;
        EXPECT_TRUE(c < 0x80 || byte >= 0x80) << "no box-drawing character U+" << std::hex << uint32_t{c};
        bytes.push_back(static_cast<char>(byte));
    }
    return bytes;
}

// The rows 0 to rows.size() - 1 of the screen, columns 0 to the rows' width,
// the rest of the screen blank.
void expect_rows(const std::vector<std::u32string_view>& rows) {
    Picture expected = Picture::filled(' ');
    for (size_t r = 0; r < rows.size(); ++r) {
        const std::string bytes = cp437(rows[r]);
        expected.rows[r].replace(0, bytes.size(), bytes);
    }
    expect_screen(expected);
}

constexpr uint16_t F5 = keys::f(5);
constexpr uint16_t SF4 = keys::shift_f(4);
constexpr uint16_t SINGLE_HORIZONTAL = key_word(0, 0xC4);   // ─ typed as a glyph
constexpr uint16_t SINGLE_VERTICAL = key_word(0, 0xB3);     // │
constexpr uint16_t DOUBLE_HORIZONTAL = keys::alt_key(3);    // Alt-4: ═

class JoinTest : public DrawingTest {
protected:
    void box(int16_t style, Cell ul, Cell lr) {
        current_pen().box_style = style;
        push(mark_at(ul.row, ul.col, F5));
        push(mark_at(lr.row, lr.col, F5));
        box_draw();
        expect_no_keys_left();
    }
    void line(Cell start, Cell end, uint16_t character) {
        push(mark_at(start.row, start.col, SF4));
        push(mark_at(end.row, end.col, SF4));
        push({character});
        line_draw();
        expect_no_keys_left();
    }
    // A double box, a single one over its lower-right corner, a double line
    // across both, a double box sharing the first one's bottom edge, then a
    // single line from the first box's left edge to its right edge and one
    // down from its top edge to its bottom edge.
    void draw_the_form() {
        box(1, {1, 2}, {5, 12});
        box(2, {3, 8}, {7, 18});
        line({4, 0}, {4, 22}, DOUBLE_HORIZONTAL);
        box(1, {5, 2}, {8, 6});
        line({2, 2}, {2, 13}, SINGLE_HORIZONTAL);
        line({1, 5}, {6, 5}, SINGLE_VERTICAL);
    }
};

TEST_F(JoinTest, EveryMeetingCellGetsTheJunctionOfBoth) {
    box(1, {1, 2}, {5, 12});
    box(2, {3, 8}, {7, 18});
    expect_rows({
        U"",
        U"  ╔═════════╗",
        U"  ║         ║",
        U"  ║     ┌───╫─────┐",
        U"  ║     │   ║     │",
        U"  ╚═════╪═══╝     │",
        U"        │         │",
        U"        └─────────┘",
    });
    line({4, 0}, {4, 22}, DOUBLE_HORIZONTAL);
    box(1, {5, 2}, {8, 6});
    expect_rows({
        U"",
        U"  ╔═════════╗",
        U"  ║         ║",
        U"  ║     ┌───╫─────┐",
        U"══╬═════╪═══╬═════╪═══",
        U"  ╠═══╦═╪═══╝     │",
        U"  ║   ║ │         │",
        U"  ║   ║ └─────────┘",
        U"  ╚═══╝",
    });
    // A line's first and last cells on an edge meet it in a T.
    line({2, 2}, {2, 13}, SINGLE_HORIZONTAL);
    line({1, 5}, {6, 5}, SINGLE_VERTICAL);
    expect_rows({
        U"",
        U"  ╔══╤══════╗",
        U"  ╟──┼──────╢",
        U"  ║  │  ┌───╫─────┐",
        U"══╬══╪══╪═══╬═════╪═══",
        U"  ╠══╧╦═╪═══╝     │",
        U"  ║   ║ │         │",
        U"  ║   ║ └─────────┘",
        U"  ╚═══╝",
    });
    expect_attrs(COLOUR_ATTR_0);
}

TEST_F(JoinTest, JoiningOffWritesEveryCharacterAsItIs) {
    current_pen().joining = false;
    draw_the_form();
    expect_rows({
        U"",
        U"  ╔══│══════╗",
        U"  ───│───────",
        U"  ║  │  ┌─────────┐",
        U"═════│════════════════",
        U"  ╔══│╗═│═══╝     │",
        U"  ║   ║ │         │",
        U"  ║   ║ └─────────┘",
        U"  ╚═══╝",
    });
}

TEST_F(JoinTest, EachStyleDrawsItsCharacters) {
    for (int16_t style = 1; style <= BOX_STYLE_COUNT; ++style)
        box(style, {1, 1 + 6 * (style - 1)}, {3, 4 + 6 * (style - 1)});
    expect_rows({
        U"",
        U" ╔══╗  ┌──┐  ╒══╕  ╓──╖",
        U" ║  ║  │  │  │  │  ║  ║",
        U" ╚══╝  └──┘  ╘══╛  ╙──╜",
    });
}

TEST_F(JoinTest, AOneCellLineCrossesWhatItMeets) {
    box(1, {1, 2}, {3, 6});
    line({2, 2}, {2, 3}, SINGLE_HORIZONTAL);
    line({1, 4}, {2, 4}, SINGLE_VERTICAL);
    expect_rows({
        U"",
        U"  ╔═╪═╗",
        U"  ╫   ║",
        U"  ╚═══╝",
    });
}

// Characters that are no box-drawing ones neither join nor are joined: a
// line of x over a box edge, and a box over text, write as they always did.
TEST_F(JoinTest, OtherCharactersAreWrittenAsTheyAre) {
    paint(Picture::filled(' ').put(2, 0, "ab"));
    box(1, {1, 1}, {3, 4});
    line({2, 4}, {2, 6}, keys::ch('x'));
    expect_rows({
        U"",
        U" ╔══╗",
        U"a║  xx",
        U" ╚══╝",
    });
}

}  // namespace
