/*
 * Drives the prompt that marks a cell, through mark_corner and prompt_mark, with keys queued
 * beforehand. The first tests follow the cursor: where the keys take it, which key ends the prompt
 * and what the status line shows. The later ones follow the highlight: prompt_mark changes the
 * attribute of the marked cell and returns a Mark, which clear_mark or clear_marks uses to give
 * the cell its own attribute back.
 */
#include "drawing_fixture.h"
#include "drawing/marking.h"

namespace {

struct PromptCase {
    const char* name;
    Cell start;
    std::vector<uint16_t> keys;   // before the initiating key
    Cell mark;
};

std::ostream& operator<<(std::ostream& os, const PromptCase& c) { return os << c.name; }

// Moves stop at row 22 and column 78, but a cursor that starts on row 23 or column 79 stays there
// until a key moves it back inside. The arrows case starts at row 5, column 5: two downs and an up
// give row 6, one right and two lefts give column 4.
const PromptCase prompt_cases[] = {
    {"initiating key at once marks the cursor cell", {4, 4}, {}, {4, 4}},
    // Enter marks as the initiating key does: the F5 queued after it is left.
    {"enter marks", {6, 3}, {keys::down, keys::enter}, {7, 3}},
    {"arrows move one cell", {5, 5}, {keys::down, keys::down, keys::right, keys::up, keys::left, keys::left}, {6, 4}},
    {"down stops at row 22", {22, 5}, {keys::down}, {22, 5}},
    {"right stops at column 78", {5, 78}, {keys::right}, {5, 78}},
    {"up stops at row 0", {0, 5}, {keys::up}, {0, 5}},
    {"left stops at column 0", {5, 0}, {keys::left}, {5, 0}},
    {"pgdn and end go to row 22 and column 78", {3, 4}, {keys::pgdn, keys::end, keys::down, keys::right}, {22, 78}},
    {"pgup and home go to row 0 and column 0", {9, 9}, {keys::pgup, keys::home}, {0, 0}},
    {"down on row 23 stays", {23, 5}, {keys::down}, {23, 5}},
    {"up on row 23 goes to 22", {23, 5}, {keys::up}, {22, 5}},
    {"pgup and pgdn from row 23", {23, 5}, {keys::pgup, keys::pgdn}, {22, 5}},
    {"right on column 79 stays", {5, 79}, {keys::right}, {5, 79}},
    {"other keys are ignored",
     {7, 7},
     {keys::ch('a'), keys::ch('\x1b'), keys::ch(' '), keys::backspace, keys::tab, keys::f(1), keys::f(6),
      keys::f(10), keys::shift_f(5), keys::alt_key(0), keys::alt_key(11), keys::del, keys::ins, keys::ctrl_break},
     {7, 7}},
};

class MarkCornerTest : public DrawingTest, public ::testing::WithParamInterface<PromptCase> {};

TEST_P(MarkCornerTest, MovesOnlyTheCursorUntilTheInitiatingKey) {
    const PromptCase& c = GetParam();
    paint(Picture::pattern());
    const Picture before = Picture::of_screen();
    cursor_to(c.start.row, c.start.col);
    push(c.keys);
    push({keys::f(5)});
    // The size test comes first because back() on an empty vector is undefined, and the first case
    // has no keys.
    const bool by_enter = c.keys.size() > 0 && c.keys.back() == keys::enter;

    mark_corner("BOX DRAW", "F5 MARK UL", KEY_F5);

    expect_cursor(c.mark.row, c.mark.col);
    if (by_enter) {
        // Takes the F5 left behind out of the queue, so the check for leftover keys holds in this
        // case too.
        EXPECT_EQ(read_key(), KEY_F5) << "Enter ended the prompt";
    }
    expect_no_keys_left();
    expect_screen(before);
    expect_attrs(COLOUR_ATTR_0);
}

INSTANTIATE_TEST_SUITE_P(Keys, MarkCornerTest, ::testing::ValuesIn(prompt_cases));

using MarkPromptTest = DrawingTest;

TEST_F(MarkPromptTest, StatusLineShowsTextsAndPositionOfTheLastPass) {
    cursor_to(3, 10);
    // One down and two rights from row 3, column 10 end at row 4, column 12; the hardware cursor
    // must agree with the status line.
    push({keys::down, keys::right, keys::right, keys::shift_f(6)});

    mark_corner("COPY FROM", "SF6 MARK LR", KEY_SHIFT_F6);

    const std::string status = screen_row(24);
    EXPECT_NE(status.find("MODE:  COPY FROM"), std::string::npos) << status;
    EXPECT_NE(status.find("INSTRUCT:    SF6 MARK LR"), std::string::npos) << status;
    EXPECT_NE(status.find("ROW:  4   COL: 12"), std::string::npos) << status;
    EXPECT_NE(status.find("CHAR:  "), std::string::npos) << status;
    const HardwareCursor hw = hardware_cursor();
    EXPECT_EQ(hw.row, 4);
    EXPECT_EQ(hw.col, 12);
}

TEST_F(MarkPromptTest, AnotherCommandsKeyDoesNotEndThePrompt) {
    // If one of the first three keys ended the prompt, the keys after it would still be queued.
    push({keys::f(5), keys::shift_f(5), keys::f(6), keys::shift_f(4)});
    mark_corner("LINE DRAW", "SF4 MARK START", KEY_SHIFT_F4);
    expect_no_keys_left();
}

struct PaletteCase {
    uint8_t video_mode;
    uint8_t window;      // main_window's attribute
    uint8_t highlight;
};

std::ostream& operator<<(std::ostream& os, const PaletteCase& c) {
    // A uint8_t would be printed as a character, so it is widened to int.
    return os << "mode " << int{c.video_mode};
}

class MarkAttributeTest : public DrawingTest, public ::testing::WithParamInterface<PaletteCase> {};

// A cleared mark gives its cell back its own attribute, whatever it is;
// never the window's or a fixed one.
TEST_P(MarkAttributeTest, HighlightChangesOnlyTheAttributeAndClearingGivesItsOwnBack) {
    const PaletteCase& c = GetParam();
    for (const uint8_t own : {uint8_t{0x07}, uint8_t{0x1E}, uint8_t{0x9C}, uint8_t{0x00}, uint8_t{0x17}}) {
        SCOPED_TRACE("attribute " + std::to_string(own));
        boot(c.video_mode);
        cursor_to(6, 9);
        put_char_in(0xC9, own, &main_window);
        cursor_to(6, 9);
        push({keys::f(5)});

        const std::optional<Mark> mark = prompt_mark("BOX DRAW", "F5 MARK UL", KEY_F5, true);
        // Ends the test when no mark came back, before the empty optional is dereferenced.
        ASSERT_TRUE(mark.has_value());
        EXPECT_EQ(screen_char(6, 9), 0xC9);
        EXPECT_EQ(screen_attr(6, 9), c.highlight);
        EXPECT_EQ(screen_attr(6, 8), c.window);
        EXPECT_EQ(screen_attr(6, 10), c.window);

        // Moves the cursor off the mark, so that the last check shows clear_mark itself bringing
        // it back to row 6, column 9.
        cursor_to(1, 1);
        clear_mark(*mark);
        EXPECT_EQ(screen_char(6, 9), 0xC9);
        EXPECT_EQ(screen_attr(6, 9), own);
        expect_cursor(6, 9);
    }
}

// Two marks on one cell: the second saw the first's highlight, and clearing
// both (the second first) still leaves the cell's own attribute.
TEST_P(MarkAttributeTest, TwoMarksOnOneCellLeaveItsOwnAttribute) {
    const PaletteCase& c = GetParam();
    boot(c.video_mode);
    cursor_to(4, 4);
    put_char_in('x', 0x4E, &main_window);
    cursor_to(4, 4);
    push({keys::f(5), keys::f(5)});
    const std::optional<Mark> first = prompt_mark("BOX DRAW", "F5 MARK UL", KEY_F5, true);
    const std::optional<Mark> second = prompt_mark("BOX DRAW", "F5 MARK LR", KEY_F5, true);
    ASSERT_TRUE(first && second);

    // The second mark holds the highlight as its cell's attribute and the first holds 0x4E.
    // Clearing the second puts the highlight back and clearing the first then puts back 0x4E; the
    // other way round, the cell would end highlighted.
    clear_marks(*first, *second);
    EXPECT_EQ(screen_char(4, 4), 'x');
    EXPECT_EQ(screen_attr(4, 4), 0x4E);
}

INSTANTIATE_TEST_SUITE_P(Palettes, MarkAttributeTest,
                         ::testing::Values(PaletteCase{7, MONO_ATTR_0, MONO_ATTR_2},
                                           PaletteCase{3, COLOUR_ATTR_0, COLOUR_ATTR_2}));

}  // namespace
