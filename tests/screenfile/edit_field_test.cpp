// The entry field: typing over, appending, the selected initial text,
// Backspace and Del, Left, Right, Home and End.
#include <cstring>

#include "screenfile_fixture.h"

namespace {

// The field starts at column 10, not at the screen edge, so a test can see writes that stray to
// either side of it. Expected cursor columns are given as COL plus a cell index, so the cases
// still hold if COL changes.
constexpr int ROW = 5;
constexpr int COL = 10;

struct FieldCase {
    const char* name;
    // A text that is not empty starts out selected with the position at 0. The first accepted
    // character, Del or Backspace then acts on the whole text, while a move key ends the selection
    // and keeps the text.
    const char* initial;
    // Both the number of cells and the greatest text length. At the limit a typed character takes
    // the place of the last one: with 12 cells, "abcdefghijklm" ends as "abcdefghijkm".
    int16_t max;
    // Ends with Enter or Esc in each case, because edit_field returns only on one of them.
    std::vector<uint16_t> keys;
    // 13 after Enter and -27 after Esc. The text typed so far stays in the buffer either way.
    int16_t result;
    const char* text;
    // Ranges from 0 to max. On a full text of 12 the position is 12 while the cursor stands on
    // cell 11, the last one. Left from there goes to 10, the cell before the visible cursor, and
    // Right from 10 goes back to 12.
    int16_t position;
    int16_t length;
    int cursor_col;           // window column of the cursor at the end
    // Must be max characters long. A blank is a cell that was drawn and then cleared, which
    // differs from '#': Backspace after "abc" and Left gives "ac #########", with the third cell
    // blanked and the nine after it not drawn at all.
    std::string cells;        // the field's cells at the end; '#' is untouched background
};

// GoogleTest prints a parameter through this operator when a case fails. Without it the report
// would show the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const FieldCase& c) {
    return out << c.name;
}

// Lets a table entry give typed text and special keys in one expression: chars("ab", {left,
// enter}) yields four key words, the two characters first.
std::vector<uint16_t> chars(const std::string& text, std::vector<uint16_t> then) {
    std::vector<uint16_t> words;
    for (char c : text) words.push_back(keys::ch(c));
    words.insert(words.end(), then.begin(), then.end());
    return words;
}

using keys::backspace;
using keys::del;
using keys::end;
using keys::enter;
using keys::esc;
using keys::home;
using keys::left;
using keys::right;

// Away from the end, typing overwrites and does not insert. For "abcdefghijkl", Left, X, Y: Left
// goes from 12 to 10, X replaces k, Y replaces l, and the position is 12 again, giving
// "abcdefghijXY".
const FieldCase field_cases[] = {
    {"13 characters into 12 cells", "", 12, chars("abcdefghijklm", {enter}), 13, "abcdefghijkm", 12, 12, COL + 11,
     "abcdefghijkm"},
    {"Left from past a full text", "", 12, chars("abcdefghijkl", {left, enter}), 13, "abcdefghijkl", 10, 12, COL + 10,
     "abcdefghijkl"},
    {"Right from there goes back past the end", "", 12, chars("abcdefghijkl", {left, right, enter}), 13,
     "abcdefghijkl", 12, 12, COL + 11, "abcdefghijkl"},
    {"two characters typed after Left on a full text", "", 12, chars("abcdefghijkl", {left, keys::ch('X'), keys::ch('Y'), enter}),
     13, "abcdefghijXY", 12, 12, COL + 11, "abcdefghijXY"},
    {"Backspace inside the text removes the character before the cursor", "", 12,
     chars("abc", {left, backspace, enter}), 13, "ac", 1, 2, COL + 1, "ac #########"},
    {"Backspace at the first cell does nothing", "", 12, chars("ab", {home, backspace, enter}), 13, "ab", 0, 2, COL,
     "ab##########"},
    {"Del removes the character under the cursor", "", 12, chars("abcd", {home, right, del, del, enter}), 13, "ad", 1,
     2, COL + 1, "ad  ########"},
    {"Del after the end does nothing", "", 12, chars("ab", {del, enter}), 13, "ab", 2, 2, COL + 2, "ab##########"},
    {"Del on the last cell of a full text removes its character", "", 12, chars("abcdefghijkl", {del, enter}), 13,
     "abcdefghijk", 11, 11, COL + 11, "abcdefghijk "},
    {"Home and End", "", 12, chars("abcdef", {home, keys::ch('X'), end, keys::ch('Y'), enter}), 13, "XbcdefY", 7, 7,
     COL + 7, "XbcdefY#####"},
    {"End of a full text is past its last cell", "", 12, chars("abcdefghijkl", {home, end, keys::ch('Z'), enter}),
     13, "abcdefghijkZ", 12, 12, COL + 11, "abcdefghijkZ"},
    {"Backspace on an empty text does nothing", "", 12, {backspace, enter}, 13, "", 0, 0, COL, "############"},
    {"Backspace removes the last character of a full text", "", 12, chars("abcdefghijkl", {backspace, enter}), 13,
     "abcdefghijk", 11, 11, COL + 11, "abcdefghijk "},
    {"Backspace at the end, then typing appends again", "", 12, chars("abc", {backspace, keys::ch('Z'), enter}), 13,
     "abZ", 3, 3, COL + 3, "abZ#########"},
    {"Right at the end and Left at the start do nothing", "", 12, chars("ab", {right, left, left, left, enter}), 13,
     "ab", 0, 2, COL, "ab##########"},
    {"characters outside the set are ignored", "", 12,
     {keys::ch(' '), keys::ch('*'), keys::ch('?'), keys::ch('\\'), keys::ch(':'), keys::tab, key_word(0, 0x80),
      key_word(0, 0xC9), keys::f(1), keys::up, enter},
     13, "", 0, 0, COL, "############"},
    {"typed glyphs of Esc's, Enter's and Backspace's codes are refused, not keys", "", 12,
     chars("ab", {keys::ch('\x1b'), keys::ch('\x0d'), keys::ch('\x08'), keys::ch('\x01'), enter}), 13, "ab", 2, 2,
     COL + 2, "ab##########"},
    {"Esc keeps what was typed", "", 12, chars("ab", {esc}), -27, "ab", 2, 2, COL + 2, "ab##########"},
    {"Enter on an empty field", "", 12, {enter}, 13, "", 0, 0, COL, "############"},
    {"the initial text is shown and Enter accepts it", "old.txt", 12, {enter}, 13, "old.txt", 0, 7, COL,
     "old.txt#####"},
    {"the first character typed replaces the whole initial text", "longname.txt", 12, chars("b.txt", {enter}), 13,
     "b.txt", 5, 5, COL + 5, "b.txt       "},
    {"Del removes the whole initial text", "old.txt", 12, {del, keys::ch('n'), enter}, 13, "n", 1, 1,
     COL + 1, "n      #####"},
    {"Backspace removes the whole initial text", "old.txt", 12, {backspace, enter}, 13, "", 0, 0, COL,
     "       #####"},
    {"a key outside the set keeps the selection", "old", 12, {keys::ch('*'), keys::ch('n'), enter}, 13, "n", 1, 1,
     COL + 1, "n  #########"},
    {"Left at the first cell ends the selection: typing goes over", "old", 12, {left, keys::ch('x'), enter}, 13,
     "xld", 1, 3, COL + 1, "xld#########"},
    {"End ends the selection: typing appends", "old", 12, {end, keys::ch('x'), enter}, 13, "oldx", 4, 4, COL + 4, "oldx########"},
    {"Backspace inside the initial text after a move", "abcdef", 12, {right, right, backspace, enter}, 13, "acdef", 1,
     5, COL + 1, "acdef ######"},
    {"Right through the initial text, then Backspace", "abc", 12, {right, right, right, right, backspace, enter}, 13,
     "ab", 2, 2, COL + 2, "ab #########"},
    {"typing over the initial text runs on into appending", "ab", 12, chars("xyz", {enter}), 13, "xyz", 3, 3,
     COL + 3, "xyz#########"},
    {"a full initial text and a character typed past Right", "abcdefghijkl", 12,
     {right, right, right, right, right, right, right, right, right, right, right, keys::ch('Z'), enter}, 13,
     "abcdefghijkZ", 12, 12, COL + 11, "abcdefghijkZ"},
    {"Left from past a full text of two", "", 2, chars("ab", {left, keys::ch('Z'), enter}), 13, "Zb", 1, 2, COL + 1,
     "Zb"},
};

// ScreenfileTest is already a GoogleTest fixture, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class FieldCases : public ScreenfileTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(FieldCases, TheEntryEndsWithTextPositionAndCursor) {
    const FieldCase& c = GetParam();
    // The background is a visible character, so that a blank written by the field can be told from
    // a cell it left alone.
    paint(ROW, 0, std::string(80, '#'));
    // The buffer carries the initial text in and the result out. 40 bytes exceed the 13 that the
    // longest case needs, 12 characters and the terminating null.
    char text[40];
    std::strcpy(text, c.initial);
    for (uint16_t k : c.keys) headless_push_key(k);

    const int16_t result = edit_field(text, c.max, &main_window, ROW, COL, name_chars);

    EXPECT_EQ(result, c.result);
    EXPECT_STREQ(text, c.text);
    // edit_field leaves its final position and length in these globals, so they must be read
    // before another entry runs.
    EXPECT_EQ(field_position, c.position);
    EXPECT_EQ(field_length, c.length);
    // The window's own cursor and the hardware cursor are separate state and must agree when the
    // entry ends.
    EXPECT_EQ(main_window.row, ROW);
    EXPECT_EQ(main_window.col, c.cursor_col);
    EXPECT_EQ(hardware_cursor().row, ROW);
    EXPECT_EQ(hardware_cursor().col, c.cursor_col);
    EXPECT_EQ(cells_text(ROW, COL, c.max), c.cells);
    EXPECT_EQ(cells_text(ROW, 0, COL), std::string(COL, '#')) << "cells before the field";
    EXPECT_EQ(cells_text(ROW, COL + c.max, 80 - COL - c.max), std::string(static_cast<size_t>(80 - COL - c.max), '#'))
        << "cells after the field";
    expect_no_keys_left();
}

INSTANTIATE_TEST_SUITE_P(Keys, FieldCases, ::testing::ValuesIn(field_cases));

TEST_F(ScreenfileTest, AFieldOfNoCellsReadsNoKey) {
    char text[4] = "ab";
    // The call queues the keys, while keys::enter names a constant in the namespace keys. Lookup
    // before :: ignores functions, so the two uses do not clash.
    keys({keys::enter});
    EXPECT_EQ(edit_field(text, 0, &main_window, 3, 7, name_chars), 0);
    // The queued Enter is still there and the result is 0, not 13: a width of 0 returns before any
    // key is read, though the cursor is still set to the start of the field.
    EXPECT_EQ(headless_keys_pending(), 1u);
    EXPECT_STREQ(text, "ab");
    EXPECT_EQ(hardware_cursor().row, 3);
    EXPECT_EQ(hardware_cursor().col, 7);
}

TEST_F(ScreenfileTest, TypedCharactersTakeTheWindowAttribute) {
    paint(ROW, 0, std::string(80, '#'));
    main_window.attr = 3;
    char text[13] = "";
    keys({keys::ch('a'), keys::enter});
    edit_field(text, 12, &main_window, ROW, COL, name_chars);
    EXPECT_EQ(screen_attr(ROW, COL), screen_attribute(3, &main_window));
    // Guards the check above: if the whole row already had attribute 3, the typed cell would prove
    // nothing.
    EXPECT_NE(screen_attr(ROW, COL + 1), screen_attribute(3, &main_window)) << "an untouched cell";
}

TEST_F(ScreenfileTest, TheInitialTextIsHighlightedUntilAKeyMovesOrEdits) {
    const uint8_t normal = screen_attribute(main_window.attr, &main_window);
    const uint8_t selected = screen_attribute(2, &main_window);
    // If both attributes gave the same screen value, the cases below could not tell a selected
    // text from a normal one.
    ASSERT_NE(normal, selected);
    struct Case {
        const char* what;
        std::vector<uint16_t> keys;
        uint8_t attr;
    };
    const Case cases[] = {
        {"at the start", {}, selected},
        {"after a key outside the set", {keys::ch('*')}, selected},
        {"after Right", {keys::right}, normal},
        {"after Home", {keys::home}, normal},
        {"after Enter", {keys::enter}, normal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        char text[13] = "old";
        for (uint16_t k : c.keys) headless_push_key(k);
        // Four of the five cases queue neither Enter nor Esc, so the call goes through run, and
        // the checks see the screen as it stands after the last queued key.
        run([&] { edit_field(text, 12, &main_window, ROW, COL, name_chars); });
        for (int i = 0; i < 3; ++i) EXPECT_EQ(screen_attr(ROW, COL + i), c.attr) << "cell " << i;
        // Drawing the selection uses attribute 2, yet the window must show 0 again even where no
        // Enter ended the entry.
        EXPECT_EQ(main_window.attr, 0) << "the window attribute is put back";
    }
}

}  // namespace

namespace {

// A field of 6 cells for a text of up to 10: the cells from the one before
// the field to the one after it, '<' for the mark of text hidden on the
// left (0x11), '>' for the right one (0x10).
struct ScrollCase {
    const char* name;
    const char* initial;
    std::vector<uint16_t> keys;
    const char* text;
    // Here, unlike in edit_field, unused cells and unused marks are expected as blanks and not as
    // '#', so all eight cells get drawn.
    std::string shown;   // 8 cells: mark, 6 field cells, mark
    int cursor_cell;     // 0 to 5 within the field
};

std::ostream& operator<<(std::ostream& out, const ScrollCase& c) {
    return out << c.name;
}

// The first visible character follows from the cursor. After "abcdefgh" the position is 8 and the
// cursor sits on cell 5, so the view starts at 8 - 5 = 3, the 'd'. A full text of 10 keeps the
// cursor on its last character, index 9, so the view starts at 4, the 'e'. Three Backspaces from 8
// give position 5 and a view from 0, which also removes the left mark.
const ScrollCase scroll_cases[] = {
    {"a short text stays put", "", chars("abc", {enter}), "abc", " abc    ", 3},
    {"typing on scrolls one cell at a time", "", chars("abcdefgh", {enter}), "abcdefgh", "<defgh  ", 5},
    {"a full text: the cursor stays on the last cell", "", chars("abcdefghijkl", {enter}), "abcdefghil",
     "<efghil ", 5},
    {"Home shows the start and marks the rest", "", chars("abcdefgh", {home, enter}), "abcdefgh", " abcdef>", 0},
    {"Left back into hidden text scrolls back", "", chars("abcdefgh", {left, left, left, left, left, left, left, enter}),
     "abcdefgh", "<bcdefg>", 0},
    {"End after Home shows the end again", "", chars("abcdefgh", {home, end, enter}), "abcdefgh", "<defgh  ", 5},
    {"Backspace at the end pulls the text back in view", "", chars("abcdefgh", {backspace, backspace, backspace,
     enter}), "abcde", " abcde  ", 5},
    {"a long initial text is shown from its start, selected", "abcdefghij", {enter}, "abcdefghij", " abcdef>", 0},
    {"typing over a long initial text replaces it", "abcdefghij", chars("xy", {enter}), "xy", " xy     ", 2},
};

class ScrollCases : public ScreenfileTest, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(ScrollCases, TheFieldKeepsTheCursorInViewAndMarksTheHiddenText) {
    const ScrollCase& c = GetParam();
    paint(ROW, 0, std::string(80, '#'));
    char text[11];
    std::strcpy(text, c.initial);
    for (uint16_t k : c.keys) headless_push_key(k);

    // The text limit of 10 comes before the width of 6 cells. Swapping them would still compile.
    EXPECT_EQ(edit_scrolling_field(text, 10, 6, &main_window, ROW, COL, name_chars), ENTRY_ENTERED);

    EXPECT_STREQ(text, c.text);
    std::string shown = cells_text(ROW, COL - 1, 8);
    // The mark glyphs are control codes, so they are turned into printable characters to match the
    // table and to keep failure messages readable.
    for (char& ch : shown) {
        if (ch == '\x11') ch = '<';
        if (ch == '\x10') ch = '>';
    }
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(hardware_cursor().row, ROW);
    EXPECT_EQ(hardware_cursor().col, COL + c.cursor_cell);
    EXPECT_EQ(cells_text(ROW, 0, COL - 1), std::string(COL - 1, '#')) << "cells before the mark";
    // The marks take columns COL - 1 and COL + 6, so the untouched background resumes at COL + 7,
    // column 17, and runs for 63 cells.
    EXPECT_EQ(cells_text(ROW, COL + 7, 80 - COL - 7), std::string(static_cast<size_t>(80 - COL - 7), '#'))
        << "cells after the mark";
    expect_no_keys_left();
}

// The prefix Keys is used for both suites; the full names stay distinct because the suite name
// follows it, as in Keys/ScrollCases.
INSTANTIATE_TEST_SUITE_P(Keys, ScrollCases, ::testing::ValuesIn(scroll_cases));

}  // namespace
