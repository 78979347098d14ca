#include "editor_fixture.h"
#include "window/window.h"

namespace {

class StatusLineTest : public EditorTest {};

struct StatusCase {
    const char* name;
    const char* mode;
    const char* instruction;
    Position cursor;
    int16_t character;
    const char* expected;   // all 80 columns of the status row
};

std::ostream& operator<<(std::ostream& os, const StatusCase& c) { return os << c.name; }

const StatusCase status_cases[] = {
    {"editor texts", "OVERTYPE", "F1 FOR HELP", {5, 12}, 'A',
     " MODE:   OVERTYPE  INSTRUCT:    F1 FOR HELP   ROW:  5   COL: 12   CHAR: A       "},
    {"data mode", "DATA    ", "F1 FOR HELP", {22, 78}, 'z',
     " MODE:   DATA      INSTRUCT:    F1 FOR HELP   ROW: 22   COL: 78   CHAR: z       "},
    {"long texts are cut", "ABCDEFGHIJKLMN", "SF6 MARK UL AND MORE", {0, 0}, '#',
     " MODE: ABCDEFGHIJ  INSTRUCT: SF6 MARK UL AN   ROW:  0   COL:  0   CHAR: #       "},
    {"empty texts", "", "", {10, 3}, ' ',
     " MODE:             INSTRUCT:                  ROW: 10   COL:  3   CHAR:         "},
    {"character 30 is a blank", "M", "I", {1, 1}, 30,
     " MODE:          M  INSTRUCT:              I   ROW:  1   COL:  1   CHAR:         "},
    {"a negative key code is a blank", "M", "I", {1, 1}, -83,
     " MODE:          M  INSTRUCT:              I   ROW:  1   COL:  1   CHAR:         "},
    {"character 31 is shown", "M", "I", {1, 1}, 31,
     " MODE:          M  INSTRUCT:              I   ROW:  1   COL:  1   CHAR: \x1F       "},
    {"character 201 is shown", "M", "I", {1, 1}, 201,
     " MODE:          M  INSTRUCT:              I   ROW:  1   COL:  1   CHAR: \xC9       "},
    {"a typed glyph of code 26 is shown", "M", "I", {1, 1}, KEY_GLYPH + 26,
     " MODE:          M  INSTRUCT:              I   ROW:  1   COL:  1   CHAR: \x1A       "},
};

class StatusTextTest : public StatusLineTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(StatusTextTest, WritesTheFormattedLineInAttribute2AndTheCharacterInThePens) {
    const StatusCase& c = GetParam();
    paint_pattern();
    place_cursor(static_cast<int16_t>(c.cursor.row), static_cast<int16_t>(c.cursor.col), current_window);
    open_status_line(2);
    show_status(c.mode, c.instruction, c.character);
    EXPECT_EQ(screen_row(24), c.expected);
    EXPECT_TRUE(status_line_attrs(24, COLOUR_ATTR_2, 0x07));
    EXPECT_EQ(hardware_position(), c.cursor);
    close_window(&status_window);
}

INSTANTIATE_TEST_SUITE_P(Fields, StatusTextTest, ::testing::ValuesIn(status_cases), CaseName());

TEST_F(StatusLineTest, ClosingPutsBackTheCoveredRow) {
    for (const int16_t position : {int16_t{1}, int16_t{2}}) {
        SCOPED_TRACE("position " + std::to_string(position));
        const Snapshot before = paint_pattern();
        const int row = position == 1 ? 0 : 24;
        open_status_line(position);
        show_status("OVERTYPE", "F1 FOR HELP", 'q');
        EXPECT_EQ(status_row(), row);
        for (int r = 0; r < SCREEN_ROWS; ++r) {
            if (r == row) continue;
            for (int c = 0; c < SCREEN_COLS; ++c) ASSERT_EQ(screen_char(r, c), before.ch(r, c));
        }
        EXPECT_EQ(close_window(&status_window), 0);
        EXPECT_TRUE(same_screen(before, Snapshot::take()));
    }
}

// Without the memory to keep the 80 cells beneath, the status line cannot
// open; it must then not write over the painted row it would have covered,
// although the formatting buffer (133 bytes) can still be had.
TEST_F(StatusLineTest, ALineThatCouldNotOpenWritesNothing) {
    const Snapshot before = paint_pattern();
    set_heap_limit(heap_in_use() + 140);
    open_status_line(1);
    EXPECT_EQ(window_error, 1);
    show_status("CHAR DRAW", "", 'x');
    EXPECT_EQ(close_window(&status_window), -1);
    EXPECT_TRUE(same_screen(before, Snapshot::take()));
}

// A message stands in the status line's place, over all 78 columns of its
// text area (a longer one shows its end), for as long as no key has been read: the status text the
// editor writes after every command gives way to it until then, and comes
// back whole (no letters of the message past its end) after the key.
TEST_F(StatusLineTest, AMessageStandsUntilTheNextKey) {
    place_cursor(3, 4, current_window);
    open_status_line(2);
    show_status("OVERTYPE", "F1 FOR HELP", 'a');
    // Longer than the line: its end shows, where a message gives its reason.
    const std::string message = std::string(50, 's') + std::string(40, 'e');
    show_message(message.c_str());
    const std::string shown = " ..." + message.substr(90 - 75) + " ";
    EXPECT_EQ(screen_row(24), shown);
    EXPECT_EQ(hardware_position(), (Position{3, 4}));
    show_status("OVERTYPE", "F1 FOR HELP", 'b');
    EXPECT_EQ(screen_row(24), shown);
    EXPECT_TRUE(message_showing());

    headless_push_key(keys::ch('x'));
    read_key();
    EXPECT_FALSE(message_showing());
    show_status("OVERTYPE", "F1 FOR HELP", 'x');
    EXPECT_EQ(screen_row(24), " MODE:   OVERTYPE  INSTRUCT:    F1 FOR HELP   ROW:  3   COL:  4   CHAR: x       ");
    EXPECT_TRUE(status_line_attrs(24, COLOUR_ATTR_2, 0x07));

    show_message("short");
    EXPECT_EQ(screen_row(24), " short" + std::string(74, ' '));
    close_status_line();
}

// A command run while the status line is closed (F7 between two runs of the
// editor) leaves its message for the line's next opening; a key read first
// drops it.
TEST_F(StatusLineTest, AMessageGivenWhileClosedShowsAtTheNextOpening) {
    struct Case {
        const char* name;
        bool key_between;
        const char* row_24_starts;
    };
    for (const Case c : {Case{"no key between", false, " Saved 3 rows"}, Case{"a key between", true, " MODE:"}}) {
        SCOPED_TRACE(c.name);
        show_message("Saved 3 rows to a.c");
        if (c.key_between) {
            headless_push_key(keys::ch('x'));
            read_key();
        }
        open_status_line(2);
        show_status("OVERTYPE", "F1 FOR HELP", ' ');
        EXPECT_EQ(screen_row(24).rfind(c.row_24_starts, 0), 0u) << screen_row(24);
        close_status_line();
    }
}

}  // namespace
