// Reading the painted rows back as text.
#include <cstring>

#include "screenfile_fixture.h"

namespace {

using CaptureTest = ScreenfileTest;

struct Paint {
    int row;
    int col;
    std::string text;
};

// One screen and what both captures must make of it. The last field is their return value, -1 when
// no row is used, and rows must then hold last + 1 entries, because the test indexes it up to
// last.
struct CaptureCase {
    const char* name;
    std::vector<Paint> paint;
    int16_t last;
    std::vector<std::string> rows;   // rows 0..last, without line ends
};

std::ostream& operator<<(std::ostream& out, const CaptureCase& c) {
    return out << c.name;
}

// One cell short of a full row, so column 79 stays blank. The full row below ends in a different
// letter, so a lost or doubled last cell shows up.
const std::string row_0_to_78(79, 'm');
const std::string full_row = std::string(79, 'f') + "F";

const CaptureCase capture_cases[] = {
    {"nothing painted", {}, -1, {}},
    {"only row 5", {{5, 0, "AB"}}, 5, {"", "", "", "", "", "AB"}},
    {"blank row between painted rows", {{0, 0, "x"}, {2, 4, "y"}}, 2, {"x", "", "    y"}},
    {"leading blanks stay", {{0, 0, "   X"}}, 0, {"   X"}},
    {"blanks between words stay, trailing ones go", {{0, 0, "a  b"}, {0, 20, "c"}}, 0,
     {"a  b                c"}},
    {"column 79 alone makes the row used", {{3, 0, "a"}, {5, 79, "Z"}}, 5,
     {"", "", "", "a", "", std::string(79, ' ') + "Z"}},
    {"column 79 above the last used row stays", {{0, 79, "Z"}, {1, 0, "b"}}, 1,
     {std::string(79, ' ') + "Z", "b"}},
    {"columns 0 to 78", {{0, 0, row_0_to_78}}, 0, {row_0_to_78}},
    {"all 80 columns", {{22, 0, full_row}}, 22,
     {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", full_row}},
    {"box characters at the end are kept", {{1, 2, "\xC9\xCD\xBB"}}, 1, {"", "  \xC9\xCD\xBB"}},
    {"character 255 is not a blank", {{4, 3, "\xFF"}}, 4, {"", "", "", "", "   \xFF"}},
};

class CaptureCases : public CaptureTest, public ::testing::WithParamInterface<CaptureCase> {};

// Both captures write into screen_text, so the results of capture_rows are checked before
// capture_lines reads the same screen again.
TEST_P(CaptureCases, RowsAreTrimmedUpToTheLastUsedRow) {
    const CaptureCase& c = GetParam();
    for (const Paint& p : c.paint) paint(p.row, p.col, p.text);

    ASSERT_EQ(capture_rows(), c.last);
    for (int16_t r = 0; r <= c.last; ++r)
        EXPECT_EQ(readable(screen_text[r]), readable(c.rows[static_cast<size_t>(r)])) << "capture_rows, row " << r;

    // The second capture gives the same rows, each closed by a line feed: a blank row in between
    // is "\n", not an empty string.
    ASSERT_EQ(capture_lines(), c.last);
    for (int16_t r = 0; r <= c.last; ++r)
        EXPECT_EQ(readable(screen_text[r]), readable(c.rows[static_cast<size_t>(r)] + "\n"))
            << "capture_lines, row " << r;
    // Rows after the last used one are left as read: all 80 cells.
    for (int16_t r = static_cast<int16_t>(c.last + 1); r <= 22; ++r)
        EXPECT_EQ(std::strlen(screen_text[r]), 80u) << "row " << r;
}

INSTANTIATE_TEST_SUITE_P(Screens, CaptureCases, ::testing::ValuesIn(capture_cases));

TEST_F(CaptureTest, ACellHoldingZeroMakesTheRowUsed) {
    paint(6, 0, "ab");
    paint(6, 20, "cd");
    // Puts a zero in column 10, between "ab" in columns 0 and 1 and "cd" from column 20, so text
    // stands on both sides of it.
    set_cursor(6, 10, &main_window);
    put_char(0, &main_window);
    ASSERT_EQ(capture_rows(), 6);
    // The zero ends the row's text, and the blanks before it are trailing.
    EXPECT_STREQ(screen_text[6], "ab");
}

TEST_F(CaptureTest, CellsHoldingALineFeedAreBlanksInTheLinesOnly) {
    auto put_line_feed = [](int16_t row, int16_t col) {
        set_cursor(row, col, &main_window);
        put_char('\n', &main_window);
    };
    paint(2, 0, "a b");
    put_line_feed(2, 1);
    put_line_feed(4, 6);   // alone in its row: an empty line
    put_line_feed(5, 79);
    paint(20, 0, "below");
    // capture_rows keeps a line feed as a character: row 4 has six blanks and then the line feed
    // in column 6.
    ASSERT_EQ(capture_rows(), 20);
    EXPECT_STREQ(screen_text[2], "a\nb");
    EXPECT_STREQ(screen_text[4], "      \n");

    // capture_lines turns those cells into blanks before it trims, so row 4 shrinks to its line
    // end alone. The three cells are counted in line_feed_cells.
    ASSERT_EQ(capture_lines(), 20);
    EXPECT_STREQ(screen_text[2], "a b\n");
    EXPECT_STREQ(screen_text[4], "\n");
    EXPECT_STREQ(screen_text[5], "\n");
    EXPECT_EQ(line_feed_cells, 3);

    // A line feed alone in row 0 still makes the row used, hence 0 and not -1.
    clear_window(&main_window);
    put_line_feed(0, 0);
    ASSERT_EQ(capture_lines(), 0);
    EXPECT_EQ(line_feed_cells, 1) << "counted afresh";
    clear_window(&main_window);
    ASSERT_EQ(capture_lines(), -1);
    EXPECT_EQ(line_feed_cells, 0);
}

// Both positions are compared: the one the window keeps and the one of the hardware cursor.
TEST_F(CaptureTest, TheCursorStaysWhereItWas) {
    paint(3, 3, "x");
    place_cursor(5, 7, &main_window);
    capture_lines();
    EXPECT_EQ(main_window.row, 5);
    EXPECT_EQ(main_window.col, 7);
    EXPECT_EQ(hardware_cursor().row, 5);
    EXPECT_EQ(hardware_cursor().col, 7);
}

// The screen is cleared, yet the result is 22, where an empty 80-column screen gives -1. The row
// texts are still empty.
TEST_F(CaptureTest, OnA40ColumnScreenEveryRowCountsAsUsed) {
    program_reset();
    MachineConfig config;
    config.video_mode = 1;
    headless_boot(config);
    init_display();
    clear_screen();
    ASSERT_EQ(capture_rows(), 22);
    EXPECT_STREQ(screen_text[0], "");
    EXPECT_STREQ(screen_text[22], "");
}

}  // namespace
