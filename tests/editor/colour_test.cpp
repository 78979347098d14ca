// The pen's attribute in typing and character draw, the blanks the editor
// makes, the status line's pen, the F12 pen dialog and Shift-F12.
#include <string>
#include <vector>

#include "editor_fixture.h"
#include "window/window.h"

namespace {

// Must differ from 0x07, the attribute of the blanks, or a cell written with the pen would look
// the same as one blanked without it.
constexpr uint8_t PEN = 0x1E;   // yellow on blue

struct Written {
    int row;
    int col;
    uint8_t character;
    uint8_t attribute;
};

// The keys run from start, and a change in a cell that the list leaves out fails the comparison
// too.
struct PenCase {
    const char* name;
    Position start;
    std::vector<uint16_t> keys;   // before END_EDITOR
    std::vector<Written> cells;   // every cell that changes
};

std::ostream& operator<<(std::ostream& os, const PenCase& c) { return os << c.name; }

// Backspace at (4, 5) blanks the cell to its left, (4, 4), while Del blanks (4, 5) itself, both in
// 0x07 although the pen is PEN. A step in character draw before any typing also writes a blank,
// but in the pen's attribute. 0x1A is Ctrl-Z in ASCII; sent as a character it has to be written as
// a glyph and not taken for undo.
const PenCase pen_cases[] = {
    {"typing", {2, 10}, {keys::ch('H'), keys::ch('i')}, {{2, 10, 'H', PEN}, {2, 11, 'i', PEN}}},
    {"an Alt key", {3, 4}, {keys::alt_key(0)}, {{3, 4, 0xC9, PEN}}},
    {"a typed glyph below 32", {3, 4}, {keys::ch('\x1A')}, {{3, 4, 0x1A, PEN}}},
    {"Backspace blanks in 0x07", {4, 5}, {keys::backspace}, {{4, 4, ' ', 0x07}}},
    {"Del blanks in 0x07", {4, 5}, {keys::del}, {{4, 5, ' ', 0x07}}},
    {"character draw", {6, 6}, {keys::f(4), keys::ch('x'), keys::right, keys::down, keys::f(4)},
     {{6, 6, 'x', PEN}, {6, 7, 'x', PEN}, {7, 7, 'x', PEN}}},
    {"character draw's arrows before a character draw blanks in the pen", {6, 6}, {keys::f(4), keys::right, keys::f(4)},
     {{6, 7, ' ', PEN}}},
};

class PenWriteTest : public EditorTest, public ::testing::WithParamInterface<PenCase> {};

TEST_P(PenWriteTest, WritesInThePensAttributeAndBlanksIn07) {
    const PenCase& c = GetParam();
    Snapshot expected = paint_pattern();
    current_pen().attribute = PEN;
    std::vector<uint16_t> keys = c.keys;
    // Added here so that the cases list only the keys under test; without it overtype_editor would
    // not be told to end.
    keys.push_back(END_EDITOR);
    start_at(c.start, keys);
    overtype_editor();
    for (const Written& w : c.cells) expected.set(w.row, w.col, w.character, w.attribute);
    EXPECT_TRUE(same_screen(expected, Snapshot::take(), 0, 23));
}

INSTANTIATE_TEST_SUITE_P(Keys, PenWriteTest, ::testing::ValuesIn(pen_cases), CaseName());

TEST_F(EditorTest, APasteTypesInThePensAttribute) {
    Snapshot expected = paint_pattern();
    current_pen().attribute = PEN;
    at_next_wait([] {
        place_cursor(5, 5, current_window);
        headless_paste("ab");
    });
    // END_EDITOR is pushed at a later wait than the paste, so that it cannot reach the editor
    // ahead of the pasted text.
    at_next_wait([] { headless_push_key(END_EDITOR); });
    overtype_editor();
    expected.set(5, 5, 'a', PEN);
    expected.set(5, 6, 'b', PEN);
    EXPECT_TRUE(same_screen(expected, Snapshot::take(), 0, 23));
}

TEST_F(EditorTest, CtrlCClearsIn07WhateverThePen) {
    paint_pattern();
    current_pen().attribute = PEN;
    // In the editor proper this key clears the painting, whereas in character draw it leaves the
    // screen as it is.
    start_at({3, 3}, {keys::ctrl_break, END_EDITOR});
    overtype_editor();
    for (int r = 0; r < 24; ++r)
        for (int c = 0; c < SCREEN_COLS; ++c) {
            // ASSERT ends the test at the first wrong cell, where EXPECT would report each cell of
            // a screen that was not cleared.
            ASSERT_EQ(screen_char(r, c), ' ') << r << ", " << c;
            ASSERT_EQ(screen_attr(r, c), 0x07) << r << ", " << c;
        }
}

TEST_F(EditorTest, TheStatusLineDrawsItsCharacterInThePensAttribute) {
    for (const uint8_t pen : {uint8_t{0x07}, uint8_t{0x1E}, uint8_t{0xC5}}) {
        SCOPED_TRACE("pen " + std::to_string(pen));
        current_pen().attribute = pen;
        open_status_line(2);
        show_status("OVERTYPE", "F1 FOR HELP", 'q');
        EXPECT_EQ(screen_char(24, STATUS_CHAR_COL), 'q');
        // Only the character's cell takes the pen; the rest of the line is expected in
        // COLOUR_ATTR_2 whatever the pen is.
        EXPECT_TRUE(status_line_attrs(24, COLOUR_ATTR_2, pen));
        // Closed in each pass, so that the next pen is tested on a line opened afresh.
        close_status_line();
    }
}

// ---------------------------------------------------------------------------
// F12

// Where the dialog shows the swatch of (fg, bg): its sample character.
constexpr int SWATCH_TOP = 5;
constexpr int SAMPLE_LEFT = 18;
int sample_row(int bg) { return SWATCH_TOP + bg; }
// Each swatch is three cells wide: the sample and one cell on either side for the marks.
// Foreground 14 on background 1 has its sample at column 18 + 3 * 14 = 60 of row 5 + 1 = 6.
int sample_col(int fg) { return SAMPLE_LEFT + 3 * fg; }

// The keys have to close the dialog themselves, with Enter to take the choice or Esc to drop it,
// because the test sends END_EDITOR right after them.
struct DialogCase {
    const char* name;
    uint8_t pen_before;
    std::vector<uint16_t> keys;   // after F12, ending the dialog
    uint8_t pen_after;
};

std::ostream& operator<<(std::ostream& os, const DialogCase& c) { return os << c.name; }

uint16_t typed(char c) { return keys::ch(c); }

std::vector<uint16_t> times(int n, uint16_t key) { return std::vector<uint16_t>(static_cast<std::size_t>(n), key); }

// Appends the parts in the order given; an empty part adds nothing.
std::vector<uint16_t> join(std::initializer_list<std::vector<uint16_t>> parts) {
    std::vector<uint16_t> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// An attribute is blink in bit 7, background in bits 4 to 6 and foreground in bits 0 to 3. From
// 0x07, two Rights give foreground 9 and one Down background 1, so 0x19. From 0x9E, Left gives D
// and Up background 0 while blink stays: 0x8D. Typed digits count as a pair: in 1, Right, E, 2 the
// arrow drops the 1, so E and 2 make 0xE2.
const DialogCase dialog_cases[] = {
    {"two hex digits", 0x07, {typed('1'), typed('E'), keys::enter}, 0x1E},
    {"lower case, the first digit with blink", 0x07, {typed('9'), typed('e'), keys::enter}, 0x9E},
    {"Esc keeps the pen", 0x2A, {typed('1'), typed('E'), keys::esc}, 0x2A},
    {"Enter at once keeps the pen", 0x4C, {keys::enter}, 0x4C},
    {"arrows from the pen's swatch", 0x07, {keys::right, keys::right, keys::down, keys::enter}, 0x19},
    {"left and up stop at 0", 0x35, join({times(6, keys::left), times(4, keys::up), {keys::enter}}), 0x00},
    {"right and down stop at 15 and 7", 0x00, join({times(17, keys::right), times(8, keys::down), {keys::enter}}),
     0x7F},
    {"K turns blink on", 0x07, {typed('K'), keys::enter}, 0x87},
    {"K then k", 0x07, {typed('K'), typed('k'), keys::enter}, 0x07},
    {"arrows keep blink", 0x9E, {keys::left, keys::up, keys::enter}, 0x8D},
    {"another key between the digits drops the first", 0x07,
     {typed('1'), keys::right, typed('E'), typed('2'), keys::enter}, 0xE2},
    {"keys of no use change nothing", 0x07, {typed('z'), keys::f(5), keys::tab, keys::enter}, 0x07},
};

class PenDialogTest : public EditorTest, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(PenDialogTest, ChoosesThePenAndGivesTheCellsBack) {
    const DialogCase& c = GetParam();
    const Snapshot before = paint_pattern();
    current_pen().attribute = c.pen_before;
    const std::vector<uint16_t> script = join({{keys::f12}, c.keys, {END_EDITOR}});
    start_at({10, 40}, script);
    overtype_editor();
    EXPECT_EQ(current_pen().attribute, c.pen_after);
    EXPECT_TRUE(same_screen(before, Snapshot::take(), 0, 23));
    // Opening the dialog and choosing a pen must not count as a change to the painting, even
    // though the dialog covered cells for a while.
    EXPECT_FALSE(painting_changed());
}

INSTANTIATE_TEST_SUITE_P(Keys, PenDialogTest, ::testing::ValuesIn(dialog_cases), CaseName());

TEST_F(EditorTest, PenDialogShowsEverySwatchAndMarksThePenAndTheCursor) {
    paint_pattern();
    current_pen().attribute = 0x1E;
    at_next_wait([] {
        place_cursor(0, 0, current_window);
        headless_push_keys({keys::f12});
    });
    at_next_wait([] {
        for (int bg = 0; bg < 8; ++bg)
            for (int fg = 0; fg < 16; ++fg) {
                SCOPED_TRACE(testing::Message() << "fg " << fg << ", bg " << bg);
                EXPECT_EQ(screen_char(sample_row(bg), sample_col(fg)), 'A');
                // The largest value here is 7 << 4 | 15 = 0x7F, so bit 7 stays clear and no swatch
                // is shown with blink.
                EXPECT_EQ(screen_attr(sample_row(bg), sample_col(fg)), bg << 4 | fg);
            }
        // The cursor starts on the pen's swatch.
        EXPECT_EQ(screen_char(sample_row(1), sample_col(14) - 1), 0x10);
        // Pen and cursor share this swatch at first, and the cursor's marks 0x10 and 0x11 are the
        // ones shown; the pen's brackets appear when the cursor moves off.
        EXPECT_EQ(screen_char(sample_row(1), sample_col(14) + 1), 0x11);
        EXPECT_EQ(hardware_position(), (Position{sample_row(1), sample_col(14)}));
        headless_push_keys({keys::left, keys::ch('k')});
    });
    at_next_wait([] {
        // The brackets stay on 0x1E because nothing has been accepted yet.
        EXPECT_EQ(screen_char(sample_row(1), sample_col(14) - 1), '[');
        EXPECT_EQ(screen_char(sample_row(1), sample_col(14) + 1), ']');
        EXPECT_EQ(screen_char(sample_row(1), sample_col(13) - 1), 0x10);
        EXPECT_NE(cells_text(14, 14, 40).find("Blink: on"), std::string::npos) << cells_text(14, 14, 40);
        // Left turned foreground 14 into 13 and k set blink: 0x80 + 0x10 + 0x0D = 0x9D.
        EXPECT_NE(cells_text(15, 14, 40).find("Attribute 9D"), std::string::npos) << cells_text(15, 14, 40);
        headless_push_keys({keys::esc, END_EDITOR});
    });
    overtype_editor();
    EXPECT_EQ(current_pen().attribute, 0x1E);
}

TEST_F(EditorTest, PenDialogPTakesTheAttributeUnderTheCursorAndAClickMovesToASwatch) {
    const Snapshot painted = paint_pattern();
    at_next_wait([] {
        place_cursor(9, 33, current_window);
        headless_push_keys({keys::f12, keys::ch('p'), keys::enter});
    });
    at_next_wait([&] {
        // P takes the attribute of the painting at (9, 33), where the editor's cursor stood when
        // F12 was pressed, not that of a dialog cell.
        EXPECT_EQ(current_pen().attribute, painted.attr(9, 33));
        headless_push_key(keys::f12);
    });
    at_next_wait([] {
        // Either side cell of a swatch counts as the swatch.
        headless_push_mouse(MouseButton::left, MouseAction::press, sample_row(4), sample_col(11) - 1);
        // The swatch for background 4 and foreground 11 has its sample at (9, 51), so this click
        // at (9, 50) hits its left side cell and must put the cursor on the sample.
        headless_push_mouse(MouseButton::left, MouseAction::release, sample_row(4), sample_col(11) - 1);
    });
    at_next_wait([] {
        EXPECT_EQ(hardware_position(), (Position{sample_row(4), sample_col(11)}));
        // A click outside the swatches moves nothing.
        headless_push_mouse(MouseButton::left, MouseAction::press, 20, 5);
        // Enter takes the swatch of the first click, which gives 0x4B; had the click at (20, 5)
        // moved the cursor, the pen would differ.
        headless_push_key(keys::enter);
    });
    at_next_wait([] { headless_push_key(END_EDITOR); });
    overtype_editor();
    EXPECT_EQ(current_pen().attribute, 0x4B);
}

// A 40-column screen has no room for the dialog: it says so and changes nothing.
TEST_F(EditorTest, PenDialogOnANarrowScreenSaysItDoesNotFit) {
    // The narrow machine replaces the one the fixture set up. Program state is reset before the
    // boot, and the display is initialised after it, so that it finds the new video mode. Mode 1
    // has 40 columns, while the last sample would need column 18 + 3 * 15 = 63.
    program_reset();
    MachineConfig config;
    config.video_mode = 1;
    config.adapter = Adapter::ega_active;
    headless_boot(config);
    init_display();
    clear_screen();
    const Snapshot before = paint_pattern();
    at_next_wait([] { headless_push_key(keys::f12); });
    at_next_wait([&] {
        EXPECT_NE(screen_row(24).find("does not fit"), std::string::npos) << screen_row(24);
        EXPECT_TRUE(same_screen(before, Snapshot::take(), 0, 23));
        headless_push_key(END_EDITOR);
    });
    overtype_editor();
    // The test never sets a pen after program_reset, so 0x07 is the starting value, left as it
    // was.
    EXPECT_EQ(current_pen().attribute, 0x07);
}

// Choosing a pen is no step: Ctrl-Z after it takes back the typing before.
TEST_F(EditorTest, ChoosingAPenIsNoUndoStep) {
    start_at({1, 1}, {keys::ch('a'), keys::f12, keys::ch('4'), keys::ch('F'), keys::enter, keys::ctrl('z'),
                      END_EDITOR});
    overtype_editor();
    // Ctrl-Z took back the a. Had the pen been a step of its own, the a would still be here and
    // the pen would no longer be 0x4F.
    EXPECT_EQ(screen_char(1, 1), ' ');
    EXPECT_EQ(current_pen().attribute, 0x4F);
    EXPECT_FALSE(painting_changed());
}

// ---------------------------------------------------------------------------
// Shift-F12

struct BlockColourCase {
    const char* name;
    std::vector<uint16_t> keys;   // from the cursor at (3, 4)
    bool coloured;                // rows 3 to 5, columns 4 to 9 take the pen
};

std::ostream& operator<<(std::ostream& os, const BlockColourCase& c) { return os << c.name; }

// Moves down first and then right, and ends with the key that marks or abandons the second corner.
// With 2 and 5 the cursor goes from (3, 4) to (5, 9).
std::vector<uint16_t> with(std::vector<uint16_t> keys, int downs, int rights, uint16_t last) {
    keys.insert(keys.end(), static_cast<std::size_t>(downs), keys::down);
    keys.insert(keys.end(), static_cast<std::size_t>(rights), keys::right);
    keys.push_back(last);
    return keys;
}

// The first Shift-F12 starts the command, the next mark sets a corner at the cursor and the last
// one the opposite corner. Esc at either corner colours nothing. In the reversed case the first
// mark is at (4, 4) and the second at (2, 4), above it, which colours nothing either.
const BlockColourCase block_colour_cases[] = {
    {"two corners", with({keys::shift_f12, keys::shift_f12}, 2, 5, keys::shift_f12), true},
    {"Enter marks too", with({keys::shift_f12, keys::enter}, 2, 5, keys::enter), true},
    {"Esc at the second corner", with({keys::shift_f12, keys::shift_f12}, 2, 5, keys::esc), false},
    {"Esc at the first corner", {keys::shift_f12, keys::down, keys::esc}, false},
    {"reversed marks", {keys::shift_f12, keys::down, keys::shift_f12, keys::up, keys::up, keys::shift_f12}, false},
};

class ColourBlockTest : public EditorTest, public ::testing::WithParamInterface<BlockColourCase> {};

TEST_P(ColourBlockTest, GivesTheBlockThePenAndKeepsEveryCharacter) {
    const BlockColourCase& c = GetParam();
    Snapshot expected = paint_pattern();
    current_pen().attribute = PEN;
    std::vector<uint16_t> keys = c.keys;
    keys.push_back(END_EDITOR);
    start_at({3, 4}, keys);
    overtype_editor();
    // Both corners belong to the block: 3 rows of 6 columns, 18 cells, each keeping its character
    // and changing only its attribute.
    if (c.coloured)
        for (int r = 3; r <= 5; ++r)
            for (int col = 4; col <= 9; ++col) expected.set(r, col, expected.ch(r, col), PEN);
    EXPECT_TRUE(same_screen(expected, Snapshot::take(), 0, 23));
}

INSTANTIATE_TEST_SUITE_P(Marks, ColourBlockTest, ::testing::ValuesIn(block_colour_cases), CaseName());

}  // namespace
