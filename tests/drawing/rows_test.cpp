/*
 * Checks that inserting or deleting a row shifts the characters below it, resets attributes and
 * returns the cursor. The expected picture is computed from one read off the screen before the
 * command, so the same body serves both commands. A second test runs the two in succession and
 * expects the starting screen.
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
    Picture after = before;
    const std::string blank(SCREEN_COLS, ' ');
    if (insert) {
        // Runs upwards from row 23, whose old content is lost. Inserting at 5 puts old row 22 in
        // 23 and old row 5 in 6, then blanks 5.
        for (int r = LAST_CHECKED_ROW; r > row; --r) after.rows[static_cast<size_t>(r)] = before.rows[static_cast<size_t>(r - 1)];
        after.rows[static_cast<size_t>(row)] = blank;
    } else {
        // Deleting at 5 puts old row 6 in 5 and old row 23 in 22. For row 23 the loop does nothing
        // and the row is just blanked.
        for (int r = row; r < LAST_CHECKED_ROW; ++r) after.rows[static_cast<size_t>(r)] = before.rows[static_cast<size_t>(r + 1)];
        after.rows[LAST_CHECKED_ROW] = blank;
    }
    return after;
}

class RowShiftTest : public DrawingTest, public ::testing::WithParamInterface<std::tuple<RowCommand, int>> {};

TEST_P(RowShiftTest, ShiftsRowsZeroToTwentyThreeAndPutsTheCursorBack) {
    const auto& [command, row] = GetParam();
    paint(Picture::pattern());
    // Attributes of moved rows are not kept.
    cursor_to(row == 23 ? 23 : row + 1, 4);
    set_region_attr(1, region_rest_of_row, &main_window);
    cursor_to(row, 0);
    set_region_attr(1, region_cell, &main_window);
    const Picture before = Picture::of_screen();
    cursor_to(row, 17);

    command.run();

    // Goes on to the last screen row, so a shift that reached row 24 would show.
    expect_screen(after_shift(before, row, command.insert), 0, SCREEN_ROWS - 1);
    expect_attrs(COLOUR_ATTR_0);
    expect_cursor(row, 17);
    const HardwareCursor hw = hardware_cursor();
    EXPECT_EQ(hw.row, row);
    EXPECT_EQ(hw.col, 17);
}

INSTANTIATE_TEST_SUITE_P(Rows, RowShiftTest,
                         ::testing::Combine(::testing::ValuesIn(row_commands), ::testing::Values(0, 5, 22, 23)));

using RowRoundTripTest = DrawingTest;

TEST_F(RowRoundTripTest, DeleteAfterInsertGivesTheScreenBack) {
    Picture painted = Picture::pattern();
    // Inserting pushes row 23 off and deleting brings in a blank one, so the round trip is exact
    // only if row 23 starts blank.
    painted.rows[LAST_CHECKED_ROW] = std::string(SCREEN_COLS, ' ');
    painted.put(5, 0, "[==]").put(6, 0, "{==}").put(22, 70, "  end  ");
    for (int row : {0, 5, 22}) {
        SCOPED_TRACE(testing::Message() << "row " << row);
        paint(painted);
        const Picture before = Picture::of_screen();
        cursor_to(row, 3);
        insert_row();
        delete_row();
        expect_screen(before, 0, SCREEN_ROWS - 1);
        expect_cursor(row, 3);
    }
}

}  // namespace
