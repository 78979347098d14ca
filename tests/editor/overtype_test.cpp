/*
 * Runs the overtype editor on queued keys and checks the cells, the cursor, the output and the key
 * it returns. The tests paint a pattern over the screen first, so a cell written by mistake shows
 * up as a difference. Those that expect a change enter it by hand in the snapshot of the pattern
 * and compare that with the screen after overtype_editor() has returned. The editor returns only
 * on an ending key, so each run must have one queued. What can be seen only while it runs, such as
 * the status line, is checked in at_next_wait steps, which run in the order they were registered.
 */
#include <cstdio>

#include "editor_fixture.h"
#include "window/window.h"

namespace {

using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStdout;

class OvertypeTest : public EditorTest {};

// One key pressed with the cursor at `start`; `expected` is where it must stand when the editor
// has ended.
struct MoveCase {
    const char* name;
    Position start;
    uint16_t key;
    Position expected;
};

// googletest prints a parameter through this operator, so a failure names the case instead of
// dumping its bytes.
std::ostream& operator<<(std::ostream& os, const MoveCase& c) { return os << c.name; }

// The cursor moves within rows 0 to 22 and columns 0 to 78. It may start outside, on row 23 or
// column 79: a key leading further out leaves it there, one leading inwards moves it a single
// step. Tab goes five columns or not at all: 73 + 5 = 78 is allowed, 74 + 5 = 79 is not. Enter
// goes to column 0 of the next row, but on row 22 it keeps the row.
const MoveCase move_cases[] = {
    {"Right inside the area", {4, 10}, keys::right, {4, 11}},
    {"Right at column 78", {4, 78}, keys::right, {4, 78}},
    {"Left inside the area", {4, 10}, keys::left, {4, 9}},
    {"Left at column 0", {4, 0}, keys::left, {4, 0}},
    {"Up inside the area", {4, 10}, keys::up, {3, 10}},
    {"Up at row 0", {0, 10}, keys::up, {0, 10}},
    {"Down inside the area", {21, 10}, keys::down, {22, 10}},
    {"Down at row 22", {22, 10}, keys::down, {22, 10}},
    {"Home keeps the row", {7, 40}, keys::home, {7, 0}},
    {"End stops at column 78", {7, 40}, keys::end, {7, 78}},
    {"PgUp keeps the column", {7, 40}, keys::pgup, {0, 40}},
    {"PgDn stops at row 22", {7, 40}, keys::pgdn, {22, 40}},
    {"Down below row 22 stays", {23, 3}, keys::down, {23, 3}},
    {"Right past column 78 stays", {3, 79}, keys::right, {3, 79}},
    {"Up from below row 22", {23, 3}, keys::up, {22, 3}},
    {"Left from past column 78", {3, 79}, keys::left, {3, 78}},
    {"Tab at column 73", {2, 73}, keys::tab, {2, 78}},
    {"Tab at column 74", {2, 74}, keys::tab, {2, 74}},
    {"Tab at column 0", {2, 0}, keys::tab, {2, 5}},
    {"Enter on row 10", {10, 33}, keys::enter, {11, 0}},
    {"Enter on row 22", {22, 33}, keys::enter, {22, 0}},
    {"Ins", {5, 5}, keys::ins, {5, 5}},
    {"Esc", {5, 5}, keys::esc, {5, 5}},
    {"Ctrl-A", {5, 5}, keys::ctrl('a'), {5, 5}},
    // The list of fields: with none, only a message in the status line's place.
    {"Shift-F9 with no fields", {5, 5}, keys::shift_f(9), {5, 5}},
};

class OvertypeMoveTest : public OvertypeTest, public ::testing::WithParamInterface<MoveCase> {};

// Keys that only move the cursor, show a message or do nothing at all leave
// every cell as it was and print nothing.
TEST_P(OvertypeMoveTest, MovesTheCursorAndWritesNothing) {
    const MoveCase& c = GetParam();
    const Snapshot before = paint_pattern();
    // With standard output taken as redirected, a key without a command would print its number
    // there. The empty capture below therefore proves that none of these keys is treated as one.
    headless_set_stdout_console(false);
    start_at(c.start, {c.key, END_EDITOR});
    CaptureStdout();
    const KeyCode result = overtype_editor();
    // Text still in the C library's buffer would be missing from the capture without this flush.
    std::fflush(stdout);
    EXPECT_EQ(GetCapturedStdout(), "");
    EXPECT_EQ(result, KEY_SHIFT_F10);
    EXPECT_EQ(cursor_of(main_window), c.expected);
    // The window's cursor and the hardware cursor are separate positions, and both have to arrive.
    EXPECT_EQ(hardware_position(), c.expected);
    EXPECT_TRUE(same_screen(before, Snapshot::take()));
}

INSTANTIATE_TEST_SUITE_P(Keys, OvertypeMoveTest, ::testing::ValuesIn(move_cases), CaseName());

// The typed cells lose the pattern's attribute as well as its character. 0xB0 checks that a
// character above 0x7F, negative where char is signed, arrives unchanged.
TEST_F(OvertypeTest, TypingReplacesCellsInTheWindowAttribute) {
    Snapshot expected = paint_pattern();
    start_at({2, 10}, {keys::ch('H'), keys::ch('i'), keys::ch('\xB0'), END_EDITOR});
    overtype_editor();
    expected.set(2, 10, 'H', COLOUR_ATTR_0);
    expected.set(2, 11, 'i', COLOUR_ATTR_0);
    expected.set(2, 12, 0xB0, COLOUR_ATTR_0);
    EXPECT_TRUE(same_screen(expected, Snapshot::take()));
    EXPECT_EQ(cursor_of(main_window), (Position{2, 13}));
}

// All three characters land on (3,78), so only the last remains. Nothing reaches column 79 or
// wraps to row 4.
TEST_F(OvertypeTest, TypingAtColumn78KeepsReplacingThatCell) {
    Snapshot expected = paint_pattern();
    start_at({3, 78}, {keys::ch('a'), keys::ch('b'), keys::ch('c'), END_EDITOR});
    overtype_editor();
    expected.set(3, 78, 'c', COLOUR_ATTR_0);
    EXPECT_TRUE(same_screen(expected, Snapshot::take()));
    EXPECT_EQ(cursor_of(main_window), (Position{3, 78}));
}

// The cursor steps back first and the cell it reaches, (4,4), is blanked. The rest of the row is
// not pulled to the left.
TEST_F(OvertypeTest, BackspaceBlanksTheCellToTheLeft) {
    Snapshot expected = paint_pattern();
    start_at({4, 5}, {keys::backspace, END_EDITOR});
    overtype_editor();
    expected.set(4, 4, ' ', COLOUR_ATTR_0);
    EXPECT_TRUE(same_screen(expected, Snapshot::take()));
    EXPECT_EQ(cursor_of(main_window), (Position{4, 4}));
}

// There is no step back to the end of row 3 either, as the unchanged screen and cursor show.
TEST_F(OvertypeTest, BackspaceAtColumn0DoesNothing) {
    const Snapshot before = paint_pattern();
    start_at({4, 0}, {keys::backspace, END_EDITOR});
    overtype_editor();
    EXPECT_TRUE(same_screen(before, Snapshot::take()));
    EXPECT_EQ(cursor_of(main_window), (Position{4, 0}));
}

// The twelve Alt keys, in the order Alt-1 .. Alt-9, Alt-0, Alt-minus, Alt-equals.
const uint8_t alt_characters[12] = {0xC9, 0xBB, 0xBA, 0xCD, 0xCA, 0xCB,
                                    0xB9, 0xCC, 0xC8, 0xBC, 0xCE, 0xDB};

TEST_F(OvertypeTest, AltKeysTypeTheirBoxCharacterAndShowIt) {
    Snapshot expected = paint_pattern();
    start_at({6, 20}, {});
    for (int i = 0; i < 12; ++i) {
        // Each key gets a step of its own, so the step after it sees the effect of exactly that
        // key. `i` is captured by value because the steps run inside overtype_editor(), when the
        // loop is long over.
        at_next_wait([i] { headless_push_key(keys::alt_key(i)); });
        at_next_wait([i] {
            SCOPED_TRACE("Alt key " + std::to_string(i));
            EXPECT_EQ(screen_char(6, 20 + i), alt_characters[i]);
            EXPECT_EQ(screen_char(24, 72), alt_characters[i]) << "status line CHAR field";
            EXPECT_EQ(cursor_of(main_window), (Position{6, 21 + i}));
        });
    }
    at_next_wait([] { headless_push_key(END_EDITOR); });
    overtype_editor();
    for (int i = 0; i < 12; ++i) expected.set(6, 20 + i, alt_characters[i], COLOUR_ATTR_0);
    EXPECT_TRUE(same_screen(expected, Snapshot::take()));
}

TEST_F(OvertypeTest, CtrlBreakBlanksTheWholeWindowAndRewritesTheStatusLine) {
    const Snapshot before = paint_pattern();
    start_at({9, 30}, {keys::ctrl_break});
    at_next_wait([] {
        for (int r = 0; r < 24; ++r) {
            SCOPED_TRACE("row " + std::to_string(r));
            EXPECT_EQ(screen_row(r), std::string(80, ' '));
            // ASSERT leaves the step at the first wrong cell; EXPECT could report up to 24 * 80 =
            // 1920 of them.
            for (int c = 0; c < SCREEN_COLS; ++c) ASSERT_EQ(screen_attr(r, c), COLOUR_ATTR_0);
        }
        // The pattern is gone: the painting has changed, as the mark says.
        EXPECT_EQ(cells_text(24, 0, 80),
                  " MODE:   OVERTYPE  INSTRUCT:    F1 FOR HELP   ROW:  0   COL:  0   CHAR:   *MOD* ");
        // The cursor started at (9,30), so blanking the window also sends it home.
        EXPECT_EQ(cursor_of(main_window), (Position{0, 0}));
        EXPECT_EQ(hardware_position(), (Position{0, 0}));
        headless_push_key(END_EDITOR);
    });
    overtype_editor();
    // Closing the status line gives row 24 back as it was when the line opened.
    for (int c = 0; c < SCREEN_COLS; ++c) EXPECT_EQ(screen_char(24, c), before.ch(24, c));
}

TEST_F(OvertypeTest, DelBlanksTheCellUnderTheCursorInTheWindowAttribute) {
    Snapshot expected = paint_pattern();
    start_at({3, 10}, {keys::del});
    at_next_wait([] {
        EXPECT_EQ(cursor_of(main_window), (Position{3, 10}));
        EXPECT_EQ(hardware_position(), (Position{3, 10}));
        // The last blank of this text is column 72, the CHAR field: Del shows no character there,
        // unlike the Alt keys.
        EXPECT_EQ(cells_text(24, 46, 27), "ROW:  3   COL: 10   CHAR:  ");
        headless_push_key(END_EDITOR);
    });
    overtype_editor();
    expected.set(3, 10, ' ', COLOUR_ATTR_0);
    EXPECT_TRUE(same_screen(expected, Snapshot::take()));
}

// Each such key prints a minus sign and its scan code, with nothing in between: 30, 104, 133 and
// 115 give "-30-104-133-115". Cells and cursor stay untouched.
TEST_F(OvertypeTest, KeysWithoutCommandGoToRedirectedStandardOutput) {
    const Snapshot before = paint_pattern();
    headless_set_stdout_console(false);
    start_at({3, 10}, {key_word(30, 0) /* Alt-A */, key_word(104, 0) /* Alt-F1 */,
                       key_word(133, 0) /* F11 */, key_word(115, 0) /* Ctrl-Left */, END_EDITOR});
    CaptureStdout();
    overtype_editor();
    std::fflush(stdout);
    EXPECT_EQ(GetCapturedStdout(), "-30-104-133-115");
    EXPECT_TRUE(same_screen(before, Snapshot::take()));
    EXPECT_EQ(cursor_of(main_window), (Position{3, 10}));
}

// The result is the ending key's scan code made negative: F7 has scan code 65 and returns -65.
struct EndCase {
    const char* name;
    uint16_t key;
    KeyCode result;
};

std::ostream& operator<<(std::ostream& os, const EndCase& c) { return os << c.name; }

class OvertypeEndTest : public OvertypeTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(OvertypeEndTest, ReturnsTheKeyWithTheStatusLineClosed) {
    const Snapshot before = paint_pattern();
    // A cursor key first: with nothing changed F10 asks nothing either.
    const KeyCode result = run_editor({keys::right, GetParam().key, keys::ch('y')});
    EXPECT_EQ(result, GetParam().result);
    EXPECT_EQ(current_window, &main_window);
    EXPECT_EQ(status_window.saved_by_open, nullptr);
    EXPECT_EQ(headless_keys_pending(), 1u) << "the key after the ending key is left alone";
    EXPECT_TRUE(same_screen(before, Snapshot::take()));
}

INSTANTIATE_TEST_SUITE_P(Keys, OvertypeEndTest,
                         ::testing::Values(EndCase{"F7", keys::f(7), -65},
                                           EndCase{"F10", keys::f(10), -68},
                                           EndCase{"Shift-F10", keys::shift_f(10), -93}),
                         CaseName());

// The status line shows the cursor from the first frame on, whatever the
// window's cursor was before; the cursor starts where the caller says.
TEST_F(OvertypeTest, StartsAtTheGivenCellAndShowsIt) {
    for (const Position start : {Position{0, 0}, Position{12, 40}}) {
        SCOPED_TRACE(testing::Message() << "start (" << start.row << ", " << start.col << ")");
        paint_pattern();
        // A cursor position matching neither start, so an editor that went on from the window's
        // old cursor would be caught.
        main_window.row = 7;
        main_window.col = 9;
        at_next_wait([start] {
            // Room for the 80 columns of the line and the terminating null. %2d keeps every field
            // in its place for one digit and for two, as with row 0 and row 12.
            char status[81];
            std::snprintf(status, sizeof status,
                          " MODE:   OVERTYPE  INSTRUCT:    F1 FOR HELP   ROW: %2d   COL: %2d   CHAR:         ",
                          start.row, start.col);
            EXPECT_EQ(cells_text(24, 0, 80), status);
            EXPECT_EQ(cursor_of(main_window), start);
            EXPECT_EQ(hardware_position(), start);
            EXPECT_TRUE(status_line_attrs(24, COLOUR_ATTR_2, 0x07));
            headless_push_key(END_EDITOR);
        });
        overtype_editor(static_cast<int16_t>(start.row), static_cast<int16_t>(start.col));
    }
}

}  // namespace
