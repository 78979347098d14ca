// Scrolling a window up and down with its cursor following the text.
#include <array>
#include <ostream>

#include "window_fixture.h"

using ScrollTest = WindowTest;

namespace {

struct ScrollCase {
    const char* name;
    int16_t rows;   // of the window, at screen row 2 and columns 10 to 29
    int16_t count;
    int16_t direction;
    int16_t row, col;   // cursor before
    // Indexed by window row, and only the first `rows` entries are read; the 5s in the one-row
    // case are padding.
    std::array<int, 5> source;   // old row shown on each window row afterwards, -1 blank
    int16_t want_row, want_col;
};

std::ostream& operator<<(std::ostream& out, const ScrollCase& c) { return out << c.name; }

// Scrolling up by 3 brings old rows 3 and 4 to the top and moves the cursor from row 4 to 1; it
// stops at row 0. Scrolling down can park it on row 5, just below the window. A count of 0, or of
// the full height, blanks every row and resets the column to 0.
const ScrollCase scroll_cases[] = {
    {"up 1", 5, 1, SCROLL_UP, 4, 7, {1, 2, 3, 4, -1}, 3, 7},
    {"up 1 from parked", 5, 1, SCROLL_UP, 5, 0, {1, 2, 3, 4, -1}, 4, 0},
    {"up 3", 5, 3, SCROLL_UP, 4, 7, {3, 4, -1, -1, -1}, 1, 7},
    {"up with the cursor on row 0", 5, 2, SCROLL_UP, 0, 6, {2, 3, 4, -1, -1}, 0, 6},
    {"up by H - 1", 5, 4, SCROLL_UP, 4, 2, {4, -1, -1, -1, -1}, 0, 2},
    {"up by H", 5, 5, SCROLL_UP, 3, 2, {-1, -1, -1, -1, -1}, 0, 0},
    {"down 2", 5, 2, SCROLL_DOWN, 1, 7, {-1, -1, 0, 1, 2}, 3, 7},
    {"down 1 off the bottom", 5, 1, SCROLL_DOWN, 4, 7, {-1, 0, 1, 2, 3}, 5, 7},
    {"down by H", 5, 5, SCROLL_DOWN, 1, 7, {-1, -1, -1, -1, -1}, 5, 0},
    {"count 0 up", 5, 0, SCROLL_UP, 3, 3, {-1, -1, -1, -1, -1}, 0, 0},
    {"count 0 down", 5, 0, SCROLL_DOWN, 3, 3, {-1, -1, -1, -1, -1}, 0, 0},
    {"one-row window", 1, 1, SCROLL_UP, 0, 4, {-1, 5, 5, 5, 5}, 0, 0},
};

}  // namespace

TEST_F(ScrollTest, RowsMoveBlankAndTheCursorFollows) {
    for (const ScrollCase& c : scroll_cases) {
        SCOPED_TRACE(::testing::Message() << c);
        fill_screen_pattern();
        Window w = plain_window(2, static_cast<int16_t>(2 + c.rows - 1), 10, 29);
        set_cursor(c.row, c.col, &w);
        EXPECT_EQ(scroll_window(c.count, c.direction, &w), 1);
        EXPECT_EQ(w.row, c.want_row);
        EXPECT_EQ(w.col, c.want_col);
        ScreenModel model;
        for (int i = 0; i < c.rows; ++i) {
            for (int col = 10; col <= 29; ++col) {
                // Blanked rows take the window's attribute, while moved rows keep the attribute
                // they had.
                if (c.source[i] < 0) {
                    model.set(2 + i, col, ' ', COLOUR_ATTR_1);
                } else {
                    model.set(2 + i, col, pattern_char(2 + c.source[i], col), PATTERN_ATTR);
                }
            }
        }
        EXPECT_TRUE(model.matches_screen());   // nothing outside the window changes
    }
}

TEST_F(ScrollTest, FullScreenWindowScrollsTheLastRowIn) {
    // A copy, so the attribute and cursor changes do not reach the global window.
    Window w = main_window;
    w.attr = 1;
    // Row 25 is one below the last row, so the first character forces a scroll by one before it
    // lands on row 24.
    set_cursor(25, 0, &w);
    const char* rest = write_string("new last row\n", &w);
    EXPECT_EQ(rest, nullptr);
    ScreenModel model;
    for (int row = 0; row < 24; ++row)
        for (int col = 0; col < 80; ++col) model.set(row, col, pattern_char(row + 1, col), PATTERN_ATTR);
    model.fill(24, 0, 80, ' ', COLOUR_ATTR_1);
    model.put(24, 0, "new last row", COLOUR_ATTR_1);
    EXPECT_TRUE(model.matches_screen());
    // The newline parks the cursor again without another scroll, which would have lifted the text
    // to row 23.
    EXPECT_EQ(w.row, 25);
}
