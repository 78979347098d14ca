/*
 * Runs the overtype editor on a headless screen with scripted keys and checks which cells
 * character draw writes, with which character, and where the status line sits. A test paints a
 * pattern, queues its first keys with start_at and registers callbacks with at_next_wait, and only
 * then calls overtype_editor, which returns after END_EDITOR. The callbacks run in the order
 * registered, each when the editor has used up its keys, and each pushes the keys that lead to the
 * next. Except where only the status line matters, the final screen is compared with the pattern
 * plus the expected changes.
 */
#include <cstring>

#include "editor_fixture.h"
#include "screenfile/screenfile.h"
#include "window/window.h"

namespace {

class CharDrawTest : public EditorTest {
protected:
    // The status line never covers the cell under the cursor.
    static void expect_cursor_visible() {
        // The status line fills a whole row, so comparing rows is enough.
        EXPECT_NE(status_row(), hardware_position().row) << "the status line hides the cursor";
        EXPECT_EQ(hardware_position(), cursor_of(main_window));
    }
};

// One key pressed in character draw. The cursor must end at expected, and draws says whether that
// cell, and no other, turns into a blank; the start cell keeps the pattern even when the cursor
// leaves it.
struct StepCase {
    const char* name;
    Position start;
    uint16_t key;
    Position expected;
    bool draws;
};

// GoogleTest prints a parameter with this operator, so a failure shows the case's name rather than
// the bytes of the struct.
std::ostream& operator<<(std::ostream& os, const StepCase& c) { return os << c.name; }

// Steps are held to rows 0 to 22 and columns 0 to 78, and a step that cannot move draws nothing:
// Right at (5, 78) leaves that cell as painted. A cursor already beyond a limit, as at (23, 4) or
// (4, 79), stays put and is not pulled back. The jump keys keep to the same limits but draw
// nothing, not even where they land.
const StepCase step_cases[] = {
    {"Right draws in the cell it reaches", {5, 10}, keys::right, {5, 11}, true},
    {"Left draws in the cell it reaches", {5, 10}, keys::left, {5, 9}, true},
    {"Up draws in the cell it reaches", {5, 10}, keys::up, {4, 10}, true},
    {"Down draws in the cell it reaches", {5, 10}, keys::down, {6, 10}, true},
    {"Up onto row 0", {1, 10}, keys::up, {0, 10}, true},
    {"Down onto row 22", {21, 10}, keys::down, {22, 10}, true},
    {"Right at column 78", {5, 78}, keys::right, {5, 78}, false},
    {"Left at column 0", {5, 0}, keys::left, {5, 0}, false},
    {"Up at row 0", {0, 10}, keys::up, {0, 10}, false},
    {"Down at row 22", {22, 10}, keys::down, {22, 10}, false},
    {"Down below row 22", {23, 4}, keys::down, {23, 4}, false},
    {"Right past column 78", {4, 79}, keys::right, {4, 79}, false},
    {"Home jumps", {5, 10}, keys::home, {5, 0}, false},
    {"End jumps", {5, 10}, keys::end, {5, 78}, false},
    {"PgUp jumps", {5, 10}, keys::pgup, {0, 10}, false},
    {"PgDn jumps", {5, 10}, keys::pgdn, {22, 10}, false},
    {"Tab", {5, 10}, keys::tab, {5, 10}, false},
    {"Backspace", {5, 10}, keys::backspace, {5, 10}, false},
    {"Ctrl-Break", {5, 10}, keys::ctrl_break, {5, 10}, false},
    {"Esc", {5, 10}, keys::esc, {5, 10}, false},
};

class CharDrawStepTest : public CharDrawTest, public ::testing::WithParamInterface<StepCase> {};

// Before any character is typed the pen is a blank, which the painted
// pattern never holds, so every drawn cell shows.
TEST_P(CharDrawStepTest, DrawsOnlyWhereAStepArrives) {
    const StepCase& c = GetParam();
    Snapshot expected = paint_pattern();
    start_at(c.start, {keys::f(4), c.key});
    at_next_wait([&c] {
        EXPECT_EQ(cursor_of(main_window), c.expected);
        expect_cursor_visible();
        // The first F4 turned character draw on, so this one turns it off, and END_EDITOR then
        // reaches the editor itself.
        headless_push_keys({keys::f(4), END_EDITOR});
    });
    overtype_editor();
    if (c.draws) expected.set(c.expected.row, c.expected.col, ' ', COLOUR_ATTR_0);
    EXPECT_TRUE(same_screen(expected, Snapshot::take()));
}

INSTANTIATE_TEST_SUITE_P(Keys, CharDrawStepTest, ::testing::ValuesIn(step_cases), CaseName());

TEST_F(CharDrawTest, TypedAndAltCharactersBecomeThePen) {
    Snapshot expected = paint_pattern();
    // No arrow is pressed yet, so the 0xCD found at (5, 9) can only come from the Alt key, which
    // writes under the cursor without moving it.
    start_at({5, 9}, {keys::f(4), keys::alt_key(3)});
    at_next_wait([] {
        EXPECT_EQ(screen_char(5, 9), 0xCD);
        EXPECT_EQ(cursor_of(main_window), (Position{5, 9}));
        EXPECT_EQ(cells_text(24, 1, 16), "MODE:  CHAR DRAW");
        EXPECT_EQ(screen_char(24, 72), ' ') << "the status line still shows the old pen";
        headless_push_key(keys::right);
    });
    at_next_wait([] {
        EXPECT_EQ(screen_char(5, 10), 0xCD);
        EXPECT_EQ(cursor_of(main_window), (Position{5, 10}));
        EXPECT_EQ(screen_char(24, 72), 0xCD);
        // From (5, 10): A replaces the 0xCD there, Right draws A at (5, 11), Alt-4 replaces that A
        // with 0xCA, and Right draws 0xCA at (5, 12). F1 then opens the help table.
        headless_push_keys({keys::ch('A'), keys::right, keys::alt_key(4), keys::right, keys::f(1)});
    });
    at_next_wait([] {
        EXPECT_EQ(cells_text(15, 1, 26), "Press any key to exit help");
        // The key that closes the table is used up by it: Z must neither be written nor become the
        // pen.
        headless_push_key(keys::ch('Z'));
    });
    at_next_wait([] {
        EXPECT_EQ(screen_char(24, 72), 0xCA) << "the key that closed the table left the pen alone";
        headless_push_keys({keys::right, keys::f(4), END_EDITOR});
    });
    overtype_editor();
    // Each typed character replaces the cell the last step drew.
    const uint8_t drawn[] = {0xCD, 'A', 0xCA, 0xCA, 0xCA};
    for (int i = 0; i < 5; ++i) expected.set(5, 9 + i, drawn[i], COLOUR_ATTR_0);
    EXPECT_TRUE(same_screen(expected, Snapshot::take()));
    EXPECT_EQ(cursor_of(main_window), (Position{5, 13}));
}

TEST_F(CharDrawTest, StatusLineGoesToTheTopOnRow22AndBackOnRow0) {
    Snapshot expected = paint_pattern();
    // Down from row 20 reaches row 21, one short of the row that sends the status line to the top.
    start_at({20, 7}, {keys::f(4), keys::down});
    at_next_wait([] {
        EXPECT_EQ(status_row(), 24);
        headless_push_key(keys::down);
    });
    at_next_wait([&] {
        EXPECT_EQ(screen_char(22, 7), ' ') << "drawn before the status line moves";
        EXPECT_EQ(status_row(), 0);
        EXPECT_EQ(cells_text(0, 46, 17), "ROW: 22   COL:  7");
        // Row 24 must get back the painted cells that the status line covered.
        for (int c = 0; c < SCREEN_COLS; ++c) EXPECT_EQ(screen_char(24, c), expected.ch(24, c));
        expect_cursor_visible();
        // Esc neither draws nor ends character draw, so the cursor is still on row 22 at the next
        // wait.
        headless_push_key(keys::esc);
    });
    at_next_wait([] {
        EXPECT_EQ(status_row(), 0) << "reopened at the same edge";
        headless_push_key(keys::up);
    });
    at_next_wait([] {
        // Leaving row 22 does not bring the status line down again. At row 21 it stays on top, and
        // it goes back to row 24 once the cursor reaches row 0, here with PgUp.
        EXPECT_EQ(status_row(), 0);
        headless_push_key(keys::pgup);
    });
    at_next_wait([&] {
        EXPECT_EQ(status_row(), 24);
        for (int c = 0; c < SCREEN_COLS; ++c) EXPECT_EQ(screen_char(0, c), expected.ch(0, c));
        expect_cursor_visible();
        headless_push_keys({keys::f(4), END_EDITOR});
    });
    overtype_editor();
    // Up drew (21, 7) a second time with the same blank and PgUp drew nothing, so only two cells
    // differ.
    expected.set(21, 7, ' ', COLOUR_ATTR_0);
    expected.set(22, 7, ' ', COLOUR_ATTR_0);
    EXPECT_TRUE(same_screen(expected, Snapshot::take()));
}

// The status line on the top row holds row 0 as it was when it moved there;
// a step onto row 0 must not be undone when the line moves back.
TEST_F(CharDrawTest, AStepOntoRow0UnderTheStatusLineKeepsThePen) {
    Snapshot expected = paint_pattern();
    start_at({22, 5}, {keys::f(4), keys::ch('X'), keys::esc});
    at_next_wait([] {
        EXPECT_EQ(status_row(), 0);
        // 22 - 21 = 1: these steps stop just below row 0, so that the last Up comes alone while
        // the status line still covers that row.
        for (int i = 0; i < 21; ++i) headless_push_key(keys::up);
    });
    at_next_wait([] {
        EXPECT_EQ(cursor_of(main_window), (Position{1, 5}));
        EXPECT_EQ(status_row(), 0);
        headless_push_key(keys::up);
    });
    at_next_wait([&] {
        EXPECT_EQ(screen_char(0, 5), 'X');
        EXPECT_EQ(status_row(), 24);
        expect_cursor_visible();
        headless_push_keys({keys::right, keys::right});
    });
    at_next_wait([&] {
        EXPECT_EQ(cells_text(0, 5, 3), "XXX");
        headless_push_keys({keys::f(4), END_EDITOR});
    });
    overtype_editor();
    // Row 22 was typed and the 22 steps up drew rows 21 to 0, which makes 23 cells in this column.
    for (int r = 0; r <= 22; ++r) expected.set(r, 5, 'X', COLOUR_ATTR_0);
    expected.set(0, 6, 'X', COLOUR_ATTR_0);
    expected.set(0, 7, 'X', COLOUR_ATTR_0);
    EXPECT_TRUE(same_screen(expected, Snapshot::take()));
}

// F4 on row 22 ends character draw just after the status line went to the
// top; the editor, the screen its outputs read and its typing must find row
// 0 uncovered.
TEST_F(CharDrawTest, EndingWithTheStatusLineOnTopHandsTheEditorAnUncoveredRow0) {
    Snapshot expected = paint_pattern();
    start_at({22, 5}, {keys::f(4), keys::esc, keys::f(4)});
    at_next_wait([&] {
        EXPECT_EQ(status_row(), 24);
        EXPECT_EQ(cells_text(24, 1, 16), "MODE:   OVERTYPE");
        for (int c = 0; c < SCREEN_COLS; ++c) EXPECT_EQ(screen_char(0, c), expected.ch(0, c));
        const Screen screen = read_screen();
        std::string rows[23];
        for (int r = 0; r < 23; ++r)
            for (const PaintedCell& cell : screen.cells.cells[r]) rows[r] += static_cast<char>(cell.character);
        // Row 0 as the outputs read it must equal row 0 as displayed; the loop after it looks for
        // status line text left in rows 0 to 22.
        EXPECT_EQ(rows[0], screen_row(0).substr(0, 80));
        for (int r = 0; r < 23; ++r) EXPECT_EQ(rows[r].find("MODE:"), std::string::npos) << r;
        // PgUp takes the cursor to (0, 5), so Q lands on the row the status line had covered.
        headless_push_keys({keys::pgup, keys::ch('Q')});
    });
    at_next_wait([] {
        EXPECT_EQ(screen_char(0, 5), 'Q');
        expect_cursor_visible();
        headless_push_key(END_EDITOR);
    });
    overtype_editor();
    expected.set(0, 5, 'Q', COLOUR_ATTR_0);
    EXPECT_TRUE(same_screen(expected, Snapshot::take()));
}

TEST_F(CharDrawTest, StatusLineShowsTheDrawMode) {
    paint_pattern();
    start_at({3, 4}, {keys::f(4)});
    at_next_wait([] {
        EXPECT_EQ(screen_row(24),
                  " MODE:  CHAR DRAW  INSTRUCT: F4/ENTER: EXIT   ROW:  3   COL:  4   CHAR:         ");
        headless_push_keys({keys::ch('#'), keys::end});
    });
    at_next_wait([] {
        // The text starts at column 46 and is 27 long, so its last character is at column 72,
        // where the line shows the pen.
        EXPECT_EQ(cells_text(24, 46, 27), "ROW:  3   COL: 78   CHAR: #");
        headless_push_keys({keys::f(4), END_EDITOR});
    });
    overtype_editor();
}

// Enter ends a session as F4 does: for one started from the command menu,
// on a keyboard or terminal without F4. What it drew is one undo step.
TEST_F(CharDrawTest, EnterEndsItAsF4Does) {
    const Snapshot before = paint_pattern();
    // The snapshot serves both passes: the second starts from the screen that the first pass's
    // undo restored.
    for (const uint16_t end_key : {keys::f(4), keys::enter}) {
        SCOPED_TRACE("key word " + std::to_string(end_key));
        start_at({5, 10}, {keys::f(4), keys::ch('#'), keys::right, keys::right, end_key});
        at_next_wait([] {
            EXPECT_EQ(cells_text(5, 10, 3), "###");
            EXPECT_EQ(cells_text(24, 1, 14), "MODE:   OVERTY");
            // The typed # and the two steps right changed three cells; a single Ctrl-Z has to take
            // them back together.
            headless_push_key(keys::ctrl('z'));
        });
        at_next_wait([] { headless_push_key(END_EDITOR); });
        overtype_editor();
        EXPECT_TRUE(same_screen(before, Snapshot::take(), 0, 23)) << "one undo took the session";
    }
}

}  // namespace
