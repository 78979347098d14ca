// Character and string output: runs, lines, strings, placed and formatted text.
#include <cstring>
#include <ostream>
#include <string>

#include "window_fixture.h"

using OutputTest = WindowTest;

namespace {

constexpr int TOP = 2;   // the output window: rows 2 to 10, all 80 columns

struct LineCase {
    const char* name;
    const char* text;
    int16_t col;
    // The cells the line may use from the cursor on. With 0 or less nothing is written and the
    // cursor goes to the next row.
    int16_t room;
    // Bits as the cases use them: 1 wraps words, 2 leaves out the blank fill, 4 keeps the cursor
    // in place and 8 moves the hardware cursor along. So 13 is 8 + 4 + 1.
    uint16_t options;
    const char* written;   // characters that appear at the cursor
    int blanks;            // blanks after them
    int16_t want_row, want_col;
    const char* want_rest;   // null, or the text the result points at
};

std::ostream& operator<<(std::ostream& out, const LineCase& c) { return out << c.name; }

// With wrapping, "hello world again" in 10 cells breaks after the first blank: 6 characters, 4
// blanks, and the rest starts at "world". A word longer than the room is cut at column 0 but moved
// down whole from column 3. Wrapping swallows white space at the break, a line feed included; a
// hard break keeps the line feed, so writing the rest would begin with an empty line. With the
// cursor kept in place the rest is null even when text was dropped.
const LineCase line_cases[] = {
    {"fits, blank fill", "abc", 0, 80, 1, "abc", 77, 0, 3, nullptr},
    {"fits, no fill", "abc", 0, 80, 3, "abc", 0, 0, 3, nullptr},
    {"line feed at the end", "abc\n", 0, 80, 1, "abc", 77, 1, 0, nullptr},
    {"line feed then more", "abc\ndef", 0, 80, 1, "abc", 77, 1, 0, "def"},
    {"wrap at the last blank", "hello world again", 0, 10, 1, "hello ", 4, 1, 0, "world again"},
    {"wrap on the blank after the room", "helloworld again", 0, 10, 1, "helloworld", 0, 1, 0, "again"},
    {"blanks after the room are skipped", "abcde   fgh", 0, 5, 1, "abcde", 0, 1, 0, "fgh"},
    {"long word at column 0 is cut", "abcdefgh", 0, 5, 1, "abcde", 0, 1, 0, "fgh"},
    {"long word elsewhere moves down", "abcdefgh", 3, 5, 1, "", 0, 1, 0, "abcdefgh"},
    {"wrap swallows the line feed", "0123456789\nxyz", 0, 10, 1, "0123456789", 0, 1, 0, "xyz"},
    {"hard break keeps the line feed", "0123456789\nxyz", 0, 10, 0, "0123456789", 0, 1, 0, "\nxyz"},
    {"hard break inside a word", "abc defgh", 0, 6, 0, "abc de", 0, 1, 0, "fgh"},
    {"exactly the room", "0123456789", 0, 10, 1, "0123456789", 0, 1, 0, nullptr},
    {"empty line blank-filled", "\nxyz", 4, 10, 1, "", 10, 1, 0, "xyz"},
    {"empty line left alone", "\nxyz", 4, 10, 3, "", 0, 1, 0, "xyz"},
    {"room 0", "abc", 7, 0, 1, "", 0, 1, 0, "abc"},
    {"room -3", "abc", 7, -3, 1, "", 0, 1, 0, "abc"},
    {"high bytes are no break points", "ab cd\xC4\xC4\xC4\xC4", 0, 8, 1, "ab ", 5, 1, 0,
     "cd\xC4\xC4\xC4\xC4"},
    {"high bytes are no white space", "abcdefgh\xA0xyz", 0, 8, 1, "abcdefgh", 0, 1, 0, "\xA0xyz"},
    {"control characters are cells", "a\tb", 0, 5, 1, "a\tb", 2, 0, 3, nullptr},
    {"cursor stays", "abc def", 0, 5, 5, "abc ", 1, 0, 0, nullptr},
    {"cursor stays, rest dropped", "abc\ndef", 2, 10, 4, "abc", 7, 0, 2, nullptr},
    {"hardware cursor follows", "abc\n", 0, 80, 9, "abc", 77, 1, 0, nullptr},
    {"hardware cursor, cursor stays", "abc", 5, 20, 13, "abc", 17, 0, 5, nullptr},
};

}  // namespace

TEST_F(OutputTest, WriteLine) {
    for (const LineCase& c : line_cases) {
        SCOPED_TRACE(::testing::Message() << c);
        fill_screen_pattern();
        Window w = plain_window(TOP, 10, 0, 79);
        w.options = c.options;
        set_cursor(0, c.col, &w);
        // Screen row 20 is outside the window, whose rows end at 10, so a hardware cursor moved by
        // mistake cannot pass for this one.
        place_cursor(20, 40, &main_window);   // a hardware cursor to compare against
        const char* rest = write_line(c.text, c.room, &w);

        ScreenModel model;
        model.put(TOP, c.col, c.written, COLOUR_ATTR_1);
        model.fill(TOP, c.col + static_cast<int>(std::strlen(c.written)), c.blanks, ' ', COLOUR_ATTR_1);
        EXPECT_TRUE(model.matches_screen());
        EXPECT_EQ(w.row, c.want_row);
        EXPECT_EQ(w.col, c.want_col);
        if (c.want_rest == nullptr) {
            EXPECT_EQ(rest, nullptr);
        } else {
            ASSERT_NE(rest, nullptr);
            EXPECT_STREQ(rest, c.want_rest);
            EXPECT_GE(rest, c.text);   // a pointer into the caller's text
        }
        const HardwareCursor hw = hardware_cursor();
        if ((c.options & OPT_MOVE_HARDWARE) != 0) {
            EXPECT_EQ(hw.row, TOP + c.want_row);
            EXPECT_EQ(hw.col, c.want_col);
        } else {
            EXPECT_EQ(hw.row, 20);
            EXPECT_EQ(hw.col, 40);
        }
    }
}

TEST_F(OutputTest, WriteLineTakesTheAttributeThroughTheWindowsOwnMap) {
    uint8_t map[32] = {};
    // Only entry 1 is set, so 0x4E on the screen shows that attribute 1 was looked up in this map
    // and not in the default one.
    map[1] = 0x4E;
    Window w = plain_window(TOP, 10, 0, 79);
    w.palette = map;
    w.options = 3;
    write_line("ab", 80, &w);
    EXPECT_EQ(screen_attr(TOP, 0), 0x4E);
    EXPECT_EQ(screen_attr(TOP, 1), 0x4E);
}

// The first call fills the three rows and parks at row 3. The second starts parked, so it first
// scrolls by w.scroll rows: with 1 there is room for "four" and "five" is handed back, with 2 both
// fit and the result is null, and with 0 nothing can be written and the same text comes back.
TEST_F(OutputTest, WriteStringScrollsOnlyWhenItStartsParked) {
    struct Case {
        int16_t scroll;
        const char* rows[3];   // window rows afterwards
        const char* want_rest;
    } cases[] = {
        {0, {"one", "two", "three"}, "four\nfive\n"},
        {1, {"two", "three", "four"}, "five\n"},
        {2, {"three", "four", "five"}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "scroll " << c.scroll);
        fill_screen_pattern();
        Window w = plain_window(5, 7, 0, 79);
        w.scroll = c.scroll;
        const char* first = write_string("one\ntwo\nthree\nfour\nfive\n", &w);
        ASSERT_NE(first, nullptr);
        EXPECT_STREQ(first, "four\nfive\n");   // running past the bottom mid-call never scrolls
        EXPECT_EQ(w.row, 3);
        EXPECT_EQ(w.col, 0);

        const char* second = write_string(first, &w);
        ScreenModel model;
        for (int i = 0; i < 3; ++i) {
            model.fill(5 + i, 0, 80, ' ', COLOUR_ATTR_1);
            model.put(5 + i, 0, c.rows[i], COLOUR_ATTR_1);
        }
        EXPECT_TRUE(model.matches_screen());
        if (c.want_rest == nullptr) {
            EXPECT_EQ(second, nullptr);
        } else {
            ASSERT_NE(second, nullptr);
            EXPECT_STREQ(second, c.want_rest);
        }
    }
}

TEST_F(OutputTest, WriteStringWrapsWordsAcrossRows) {
    Window w = plain_window(3, 4, 10, 19);   // 10 columns, 2 rows
    // The first row takes "alpha beta", exactly 10 characters, and the blank after it is
    // swallowed. "gamma delta" has 11, so the line breaks after "gamma", and "delta" is returned
    // because there is no third row.
    EXPECT_EQ(write_string("alpha beta gamma delta", &w), std::string("delta"));
    ScreenModel model;
    model.fill_rect(3, 4, 10, 19, ' ', COLOUR_ATTR_1);
    model.put(3, 10, "alpha beta", COLOUR_ATTR_1);
    model.put(4, 10, "gamma", COLOUR_ATTR_1);
    EXPECT_TRUE(model.matches_screen());
}

// Column -1 centres and -2 aligns right: in 80 columns, 10 characters start at (80 - 10) / 2 = 35
// or at 80 - 10 = 70. Column -5 has no such meaning and becomes 0, and a centred text wider than
// the window starts at 0 too.
TEST_F(OutputTest, WriteAtCentresAndAligns) {
    const std::string long_text(81, 'L');
    struct Case {
        int16_t left, right;
        int16_t col;
        std::string text;
        int want_col;   // window column of the first character
    } cases[] = {
        {0, 79, -1, "0123456789", 35}, {0, 79, -1, long_text, 0}, {0, 79, -2, "0123456789", 70},
        {0, 79, 12, "abc", 12},        {0, 79, -5, "abc", 0},      {10, 29, -1, "abcd", 8},
        {10, 29, -2, "abcd", 16},      {10, 29, -1, "abc", 8},   // (20 - 3) / 2 truncates
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "window " << c.left << ".." << c.right << ", col " << c.col
                                          << ", " << c.text.size() << " characters");
        fill_screen_pattern();
        Window w = plain_window(4, 8, c.left, c.right);
        w.options = 3;
        write_at(1, c.col, c.text.c_str(), &w);
        const int width = c.right - c.left + 1;
        ScreenModel model;
        model.put(5, c.left + c.want_col, c.text.substr(0, static_cast<std::size_t>(width - c.want_col)),
                  COLOUR_ATTR_1);
        // Only the text of 81 characters gets here. Its last one continues at column 0 of the next
        // row.
        if (c.text.size() > static_cast<std::size_t>(width))
            model.put(6, c.left, c.text.substr(static_cast<std::size_t>(width)), COLOUR_ATTR_1);
        EXPECT_TRUE(model.matches_screen());
    }
}

TEST_F(OutputTest, WriteAtNullTextChangesNothing) {
    Window w = plain_window(4, 8, 0, 79);
    set_cursor(2, 2, &w);
    // Null has to be noticed before the cursor is placed, or the cursor would end at 0,0.
    EXPECT_EQ(write_at(0, 0, nullptr, &w), nullptr);
    EXPECT_EQ(w.row, 2);
    EXPECT_EQ(w.col, 2);
    EXPECT_TRUE(ScreenModel().matches_screen());
}

namespace {

struct RepeatCase {
    const char* name;
    bool down;
    int16_t row, col;
    int16_t count;
    std::vector<std::pair<int, int>> cells;   // window cells written, in order
    int16_t want_row, want_col;
    int16_t want_result;
};

std::ostream& operator<<(std::ostream& out, const RepeatCase& c) { return out << c.name; }

}  // namespace

// Across, a run goes on in the next row: from 0,8 five cells fill columns 8 and 9, then 0 to 2 of
// row 1. Down, it goes on at the top of the next column: from 1,4 four cells take rows 1 and 2,
// then rows 0 and 1 of column 5. The cursor ends behind the last cell. When no cell is left there,
// it parks at 3,0 and the result is 0. A count of 0 writes nothing and returns 1.
TEST_F(OutputTest, RepeatAcrossAndDown) {
    // A window of 3 rows and 10 columns at screen rows 3 to 5, columns 10 to 19.
    const RepeatCase cases[] = {
        {"across within the row", false, 0, 2, 3, {{0, 2}, {0, 3}, {0, 4}}, 0, 5, 1},
        {"across into the next row", false, 0, 8, 5, {{0, 8}, {0, 9}, {1, 0}, {1, 1}, {1, 2}}, 1, 3, 1},
        {"across to the last cell", false, 2, 7, 3, {{2, 7}, {2, 8}, {2, 9}}, 3, 0, 0},
        {"across past the bottom", false, 2, 8, 9, {{2, 8}, {2, 9}}, 3, 0, 0},
        {"across from a parked cursor", false, 3, 0, 4, {}, 3, 0, 0},
        {"across, count 0", false, 1, 1, 0, {}, 1, 1, 1},
        {"across, negative count", false, 1, 1, -2, {}, 1, 1, 1},
        {"across, column carried first", false, 0, 12, 1, {{1, 2}}, 1, 3, 1},
        {"down within the column", true, 0, 4, 2, {{0, 4}, {1, 4}}, 2, 4, 1},
        {"down into the next column", true, 1, 4, 4, {{1, 4}, {2, 4}, {0, 5}, {1, 5}}, 2, 5, 1},
        {"down to the bottom", true, 0, 4, 3, {{0, 4}, {1, 4}, {2, 4}}, 0, 5, 1},
        {"down past the bottom of the last column", true, 1, 9, 5, {{1, 9}, {2, 9}}, 3, 0, 0},
        {"down from a parked cursor", true, 3, 0, 1, {}, 3, 0, 0},
        {"down, count 0", true, 1, 1, 0, {}, 1, 1, 1},
    };
    for (const RepeatCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c);
        fill_screen_pattern();
        Window w = plain_window(3, 5, 10, 19);
        set_cursor(c.row, c.col, &w);
        const int16_t result = c.down ? repeat_down('#', c.count, &w) : repeat_across('#', c.count, &w);
        EXPECT_EQ(result, c.want_result);
        EXPECT_EQ(w.row, c.want_row);
        EXPECT_EQ(w.col, c.want_col);
        ScreenModel model;
        for (auto [row, col] : c.cells) model.set(3 + row, 10 + col, '#', COLOUR_ATTR_1);
        EXPECT_TRUE(model.matches_screen());
    }
}

// Option bit 4 keeps the cursor, but at its normalised place: from 0,13 the character goes to 1,3
// and the cursor stays there. Column 10 of row 2 carries below the bottom, so nothing is written
// and the cursor parks in spite of the option.
TEST_F(OutputTest, PutChar) {
    struct Case {
        const char* name;
        uint16_t options;
        int16_t row, col;
        bool written;
        int16_t want_row, want_col, want_result;
    } cases[] = {
        {"advances", 1, 1, 3, true, 1, 4, 1},
        {"advances into the next row", 1, 1, 9, true, 2, 0, 1},
        {"last cell parks", 1, 2, 9, true, 3, 0, 0},
        {"parked writes nothing", 1, 3, 0, false, 3, 0, 0},
        {"cursor stays", 5, 1, 3, true, 1, 3, 1},
        {"cursor stays after normalising", 5, 0, 13, true, 1, 3, 1},
        {"cursor stays, parked", 5, 3, 0, false, 3, 0, 0},
        {"cursor stays, carried below the bottom", 5, 2, 10, false, 3, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fill_screen_pattern();
        Window w = plain_window(3, 5, 10, 19);
        w.options = c.options;
        set_cursor(c.row, c.col, &w);
        EXPECT_EQ(put_char('@', &w), c.want_result);
        EXPECT_EQ(w.row, c.want_row);
        EXPECT_EQ(w.col, c.want_col);
        ScreenModel model;
        if (c.written) {
            const int row = c.row + c.col / 10;
            model.set(3 + row, 10 + c.col % 10, '@', COLOUR_ATTR_1);
        }
        EXPECT_TRUE(model.matches_screen());
    }
}

// put_cells takes no notice of the right edge: from window column 8 its four cells are screen
// columns 18 to 21, while the window ends at 19. It does not move the cursor, so the calls with
// counts -1 and 0 start at the same cell, and they add nothing.
TEST_F(OutputTest, PutCellsRunsOnInScreenOrder) {
    Window w = plain_window(3, 5, 10, 19);
    set_cursor(0, 8, &w);
    EXPECT_EQ(put_cells('=', 4, &w), 1);
    EXPECT_EQ(put_cells('=', -1, &w), -1);
    EXPECT_EQ(put_cells('=', 0, &w), 1);
    EXPECT_EQ(w.col, 8);   // not moved
    ScreenModel model;
    model.fill(3, 18, 4, '=', COLOUR_ATTR_1);   // screen columns 18 to 21, past the window's edge
    EXPECT_TRUE(model.matches_screen());
}

TEST_F(OutputTest, WriteFormattedIsCutAtItsBuffer) {
    std::string digits;
    while (digits.size() < 200) digits += "0123456789";
    // The cut is silent: the result is 1 and window_error stays 0.
    EXPECT_EQ(write_formatted(&main_window, "%s", digits.c_str()), 1);
    EXPECT_EQ(window_error, 0);
    ScreenModel model;
    // One byte of the buffer goes to the terminating null. The 132 characters kept are 80 on row 0
    // and 52 on row 1, whose other 28 cells are blanked.
    const std::size_t kept = static_cast<std::size_t>(format_buffer_size - 1);   // 132
    model.put(0, 0, digits.substr(0, 80), COLOUR_ATTR_0);
    model.fill(1, 0, 80, ' ', COLOUR_ATTR_0);
    model.put(1, 0, digits.substr(80, kept - 80), COLOUR_ATTR_0);
    EXPECT_TRUE(model.matches_screen());
}

TEST_F(OutputTest, WriteFormattedFormatsAndFailsWithoutMemory) {
    Window w = plain_window(7, 8, 0, 79);
    w.options = 3;
    EXPECT_EQ(write_formatted(&w, "%-4s|%03d|%c", "ab", 7, 'z'), 1);
    // Without blank fill the eleventh cell must still show the pattern, which proves that output
    // stops after the z.
    EXPECT_EQ(screen_row(7).substr(0, 11), "ab  |007|z" + std::string(1, static_cast<char>(pattern_char(7, 10))));

    fill_screen_pattern();
    // Formatting needs memory from the heap. When there is none, the call returns 0 before it
    // writes a cell.
    exhaust_heap();
    EXPECT_EQ(write_formatted(&w, "%d", 5), 0);
    EXPECT_EQ(window_error, 1);
    EXPECT_TRUE(ScreenModel().matches_screen());
}
