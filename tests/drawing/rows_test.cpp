/*
 * Runs insert_row and delete_row on a patterned screen and compares the result with the same shift
 * worked out on a copy. after_shift does this for the characters and colours_after_shift for the
 * attributes, so a command that moved one without the other would fail. A last test inserts and
 * deletes at the same row and expects the screen it began with.
 */
#include "drawing_fixture.h"

namespace {

struct RowCommand {
    const char* name;
    void (*run)();
    bool insert;
};

std::ostream& operator<<(std::ostream& os, const RowCommand& c) { return os << c.name; }

const RowCommand row_commands[] = {
    {"insert_row", insert_row, true},
    {"delete_row", delete_row, false},
};

// Rows 0 to 23 shift; row 24 is left alone.
Picture after_shift(const Picture& before, int row, bool insert) {
    // Rows are copied from before, not from after, so a row already overwritten is never the
    // source. Inserting at row 22 moves row 22 to row 23, blanks row 22 and loses the old row 23;
    // at row 23 neither loop runs and both commands just blank that row.
    Picture after = before;
    const std::string blank(SCREEN_COLS, ' ');
    if (insert) {
        for (int r = LAST_CHECKED_ROW; r > row; --r) after.rows[static_cast<size_t>(r)] = before.rows[static_cast<size_t>(r - 1)];
        after.rows[static_cast<size_t>(row)] = blank;
    } else {
        for (int r = row; r < LAST_CHECKED_ROW; ++r) after.rows[static_cast<size_t>(r)] = before.rows[static_cast<size_t>(r + 1)];
        after.rows[LAST_CHECKED_ROW] = blank;
    }
    return after;
}

// The attributes move with their rows; the blank row is in 0x07.
Colours colours_after_shift(const Colours& before, int row, bool insert) {
    Colours after = before;
    const auto blank = [&](int r) { after.cells[static_cast<size_t>(r)].fill(0x07); };
    if (insert) {
        for (int r = LAST_CHECKED_ROW; r > row; --r) after.cells[static_cast<size_t>(r)] = before.cells[static_cast<size_t>(r - 1)];
        blank(row);
    } else {
        for (int r = row; r < LAST_CHECKED_ROW; ++r) after.cells[static_cast<size_t>(r)] = before.cells[static_cast<size_t>(r + 1)];
        blank(LAST_CHECKED_ROW);
    }
    return after;
}

class RowShiftTest : public DrawingTest, public ::testing::WithParamInterface<std::tuple<RowCommand, int>> {};

TEST_P(RowShiftTest, ShiftsRowsZeroToTwentyThreeAndPutsTheCursorBack) {
    const auto& [command, row] = GetParam();
    paint(Picture::pattern());
    colour(Colours::pattern());
    const Picture before = Picture::of_screen();
    const Colours colours_before = Colours::of_screen();
    cursor_to(row, 17);

    command.run();

    expect_screen(after_shift(before, row, command.insert), 0, SCREEN_ROWS - 1);
    expect_colours(colours_after_shift(colours_before, row, command.insert), 0, SCREEN_ROWS - 1);
    expect_cursor(row, 17);
    const HardwareCursor hw = hardware_cursor();
    EXPECT_EQ(hw.row, row);
    EXPECT_EQ(hw.col, 17);
}

// Both commands run at all four rows, eight cases in all.
INSTANTIATE_TEST_SUITE_P(Rows, RowShiftTest,
                         ::testing::Combine(::testing::ValuesIn(row_commands), ::testing::Values(0, 5, 22, 23)));

using RowRoundTripTest = DrawingTest;

TEST_F(RowRoundTripTest, DeleteAfterInsertGivesTheScreenBack) {
    Picture painted = Picture::pattern();
    // insert_row pushes the bottom row off and delete_row brings in a blank one in 0x07, so row 23
    // can come back only if it is blank and in 0x07 from the start.
    painted.rows[LAST_CHECKED_ROW] = std::string(SCREEN_COLS, ' ');
    painted.put(5, 0, "[==]").put(6, 0, "{==}").put(22, 70, "  end  ");
    for (int row : {0, 5, 22}) {
        SCOPED_TRACE(testing::Message() << "row " << row);
        paint(painted);
        Colours colours = Colours::pattern();
        colours.cells[LAST_CHECKED_ROW].fill(0x07);
        colour(colours);
        const Picture before = Picture::of_screen();
        cursor_to(row, 3);
        insert_row();
        delete_row();
        expect_screen(before, 0, SCREEN_ROWS - 1);
        expect_colours(colours);
        expect_cursor(row, 3);
    }
}

}  // namespace
