/*
 * Checks line_draw by queueing a whole dialogue of keys, letting the command run through it, and
 * comparing what it leaves with a picture built in the test. The keys go in first, in the order
 * start mark, end mark, character, since the command reads them while it runs. A table covers
 * lengths, directions, cancelling keys and refused ends; two further tests cover the character
 * table and the window drawn in.
 */
#include "drawing_fixture.h"

namespace {

// In the cases that draw, count is the distance between the marks, since the end mark's cell is
// not drawn: from column 10 to column 15 makes 5 cells, columns 10 to 14.
struct LineCase {
    const char* name;
    Cell start;
    Cell end;
    std::vector<uint16_t> char_keys;   // what is typed after the end mark
    uint8_t character;                 // 0: nothing is drawn
    int count;
    bool vertical;
    size_t keys_left;                  // keys the command must not read
};

std::ostream& operator<<(std::ostream& os, const LineCase& c) { return os << c.name; }

const uint16_t sf4 = keys::shift_f(4);

// The last four cases differ in where the command gives up. With both marks on one cell or on a
// diagonal it still reads the 'o', so no key is left; with the end left of or above the start it
// returns before reading it, so one key is left.
const LineCase line_cases[] = {
    {"horizontal stops before the end mark", {3, 10}, {3, 15}, {keys::alt_key(3)}, 0xCD, 5, false, 0},
    {"vertical stops before the end mark", {3, 10}, {8, 10}, {keys::alt_key(2)}, 0xBA, 5, true, 0},
    {"marks one cell apart draw one cell", {3, 10}, {3, 11}, {keys::ch('o')}, 'o', 1, false, 0},
    {"across the painted area", {7, 0}, {7, 78}, {keys::ch('o')}, 'o', 78, false, 0},
    {"down the painted area", {0, 40}, {22, 40}, {keys::alt_key(11)}, 0xDB, 22, true, 0},
    {"a typed arrow of code 27 draws", {3, 10}, {3, 13}, {keys::ch('\x1b')}, 27, 3, false, 0},
    {"a typed glyph of code 11 draws", {3, 10}, {6, 10}, {keys::ch('\x0b')}, 11, 3, true, 0},
    {"Enter is a glyph", {3, 10}, {6, 10}, {keys::enter}, 13, 3, true, 0},
    {"F1 shows the table, then the next key draws", {3, 10}, {3, 13},
     {keys::f(1), keys::ch('q'), keys::alt_key(0)}, 0xC9, 3, false, 0},
    {"F1 closing the table does not reopen it", {3, 10}, {5, 10},
     {keys::f(1), keys::f(1), keys::alt_key(9)}, 0xBC, 2, true, 0},
    {"Up shows the table as F1 does", {3, 10}, {3, 13}, {keys::up, keys::ch('q'), keys::alt_key(0)}, 0xC9, 3, false, 0},
    {"Up closing the table does not reopen it", {3, 10}, {5, 10}, {keys::up, keys::up, keys::ch('o')}, 'o', 2, true,
     0},
    {"Down cancels", {3, 10}, {3, 15}, {keys::down}, 0, 0, false, 0},
    {"Shift-F4 cancels", {3, 10}, {3, 15}, {sf4}, 0, 0, false, 0},
    {"F10 cancels", {3, 10}, {3, 15}, {keys::f(10)}, 0, 0, false, 0},
    {"Del cancels", {3, 10}, {8, 10}, {keys::del}, 0, 0, false, 0},
    {"Ctrl-Break cancels", {3, 10}, {8, 10}, {keys::ctrl_break}, 0, 0, false, 0},
    {"Ctrl-K cancels", {3, 10}, {3, 15}, {keys::ctrl('k')}, 0, 0, false, 0},
    {"same cell draws nothing", {3, 10}, {3, 10}, {keys::ch('o')}, 0, 0, false, 0},
    {"diagonal draws nothing", {3, 10}, {5, 12}, {keys::ch('o')}, 0, 0, false, 0},
    {"end left of the start: no character prompt", {3, 10}, {3, 5}, {keys::ch('o')}, 0, 0, false, 1},
    {"end above the start: no character prompt", {5, 10}, {2, 10}, {keys::ch('o')}, 0, 0, false, 1},
};

class LineDrawTest : public DrawingTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LineDrawTest, DrawsFromTheStartUpToTheEndMark) {
    const LineCase& c = GetParam();
    paint(Picture::filled('x'));
    colour(Colours::pattern());
    current_pen().attribute = 0x9A;
    push(mark_at(c.start.row, c.start.col, sf4));
    push(mark_at(c.end.row, c.end.col, sf4));
    push(c.char_keys);

    line_draw();

    Picture expected = Picture::filled('x');
    Colours expected_colours = Colours::pattern();
    // With count 0 the loop does nothing, and the painted screen must come back whole.
    for (int i = 0; i < c.count; ++i) {
        const int row = c.vertical ? c.start.row + i : c.start.row;
        const int col = c.vertical ? c.start.col : c.start.col + i;
        expected.rows[static_cast<size_t>(row)][static_cast<size_t>(col)] = static_cast<char>(c.character);
        expected_colours.at(row, col) = 0x9A;
    }
    expect_screen(expected);
    // The line in the pen's attribute; the marks give back the cells' own.
    expect_colours(expected_colours);
    EXPECT_EQ(headless_keys_pending(), c.keys_left);
    // A command that returned before asking for a character leaves it unread, so keys_left also
    // tells whether the prompt's text must stand in row 24 afterwards.
    const bool asked = c.keys_left == 0;
    EXPECT_EQ(screen_row(24).find("CHAR, UP: HELP") != std::string::npos, asked) << screen_row(24);

    // After a line the cursor is on the end mark, one cell past the last one drawn; otherwise it
    // is back at the start.
    if (c.character != 0) {
        expect_cursor(c.end.row, c.end.col);
    } else {
        expect_cursor(c.start.row, c.start.col);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LineDrawTest, ::testing::ValuesIn(line_cases));

using LineDrawScreenTest = DrawingTest;

TEST_F(LineDrawScreenTest, AltTableLeavesScreenAndStatusLineAsTheyWere) {
    paint(Picture::pattern());
    push(mark_at(3, 10, sf4));
    push(mark_at(3, 12, sf4));
    // F1 opens the table, Esc closes it and Shift-F4 then cancels the line, so no character is
    // drawn over the pattern.
    push({keys::f(1), keys::esc, sf4});

    line_draw();

    expect_screen(Picture::pattern());
    expect_attrs(COLOUR_ATTR_0, 15, 23);
    EXPECT_NE(screen_row(24).find("CHAR, UP: HELP"), std::string::npos) << screen_row(24);
    EXPECT_TRUE(status_line_attrs(24, COLOUR_ATTR_2, 0x07));
    expect_no_keys_left();
}

TEST_F(LineDrawScreenTest, WorksOnMainWindowWhateverCurrentWindowWas) {
    paint(Picture::filled('x'));
    // line_draw must switch current_window to main_window itself and leave it there.
    current_window = &full_window;
    push(mark_at(4, 2, sf4));
    push(mark_at(4, 5, sf4));
    push({keys::ch('o')});

    line_draw();

    EXPECT_EQ(current_window, &main_window);
    expect_screen(Picture::filled('x').put(4, 2, "ooo"));
}

}  // namespace
