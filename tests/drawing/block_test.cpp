/*
 * Drives copy_block and move_block through queued keys on the headless machine. A test paints
 * letters and attributes that depend on position, queues the marks, runs the command and compares
 * the screen with a picture that plain loops compute from the state before it. The marks have to
 * be queued before the command is called, since it reads them from that queue. Further tests cover
 * reversed marks and the character codes 0 and 10.
 */
#include "drawing_fixture.h"

namespace {

struct BlockCommand {
    const char* name;
    void (*run)();
    uint16_t key;
    bool move;
};

// GoogleTest prints a parameter through this operator, so a failing case shows its name rather
// than raw bytes.
std::ostream& operator<<(std::ostream& os, const BlockCommand& c) { return os << c.name; }

const BlockCommand block_commands[] = {
    {"copy_block", copy_block, keys::shift_f(6), false},
    {"move_block", move_block, keys::f(6), true},
};

struct BlockCase {
    const char* name;
    Cell ul;
    Cell lr;
    Cell to;
    Cell cursor;
};

std::ostream& operator<<(std::ostream& os, const BlockCase& c) { return os << c.name; }

// Both corners are inclusive, and the cursor is expected on the block's last row, one column past
// its right edge: {2, 3} to {4, 10} is 3 rows by 8 columns, so at {10, 20} it ends at (12, 28).
// With 20 columns placed at column 70 that would lie beyond column 79, so column 0 of the next row
// is expected, (13, 0).
const BlockCase block_cases[] = {
    {"apart from the source", {2, 3}, {4, 10}, {10, 20}, {12, 28}},
    {"overlap, one column right", {2, 3}, {4, 10}, {2, 4}, {4, 12}},
    {"overlap, one column left", {2, 3}, {4, 10}, {2, 2}, {4, 10}},
    {"overlap, one row down", {2, 3}, {4, 10}, {3, 3}, {5, 11}},
    {"overlap, one row up", {2, 3}, {4, 10}, {1, 3}, {3, 11}},
    {"overlap, down and right", {2, 3}, {4, 10}, {3, 5}, {5, 13}},
    {"overlap, up and left", {2, 3}, {4, 10}, {1, 1}, {3, 9}},
    {"one cell", {6, 6}, {6, 6}, {0, 0}, {0, 1}},
    {"whole painted width", {0, 0}, {2, 78}, {10, 0}, {12, 79}},
    {"wider than the room right of the destination", {2, 3}, {4, 22}, {10, 70}, {13, 0}},
    // The cursor is put back on row 22, where typing is seen and saved.
    {"reaching below the painting", {2, 3}, {11, 10}, {20, 30}, {22, 38}},
    {"ending at the last cell of row 23", {2, 3}, {4, 10}, {21, 72}, {22, 0}},
    {"empty: second mark one column left", {2, 5}, {4, 4}, {10, 20}, {12, 20}},
    {"empty: second mark one row above", {5, 3}, {4, 10}, {10, 20}, {10, 20}},
};

// What the screen holds after the command: the source as it was lands on
// the destination cell for cell, cut at column 79 and at row 23, the
// painting's last row.
Picture after_block(const Picture& before, const BlockCase& c, bool move) {
    // A second mark one row above or one column left gives a count of 0; the loops then touch no
    // cell and the picture stays as it was.
    const int nrows = c.lr.row - c.ul.row + 1;
    const int ncols = c.lr.col - c.ul.col + 1;
    Picture after = before;
    // Blanking comes first and the copy reads from `before`, so overlapped cells end with source
    // characters. Moving columns 3..10 one column right leaves only column 3 blank.
    if (move)
        for (int i = 0; i < nrows; ++i)
            for (int j = 0; j < ncols; ++j)
                after.rows[static_cast<size_t>(c.ul.row + i)][static_cast<size_t>(c.ul.col + j)] = ' ';
    for (int i = 0; i < nrows; ++i)
        for (int j = 0; j < ncols; ++j) {
            const int row = c.to.row + i;
            const int col = c.to.col + j;
            if (row <= LAST_CHECKED_ROW && col < SCREEN_COLS)
                after.rows[static_cast<size_t>(row)][static_cast<size_t>(col)] = before.at(c.ul.row + i, c.ul.col + j);
        }
    return after;
}

// The attributes after the command: they travel with the characters, and
// a moved block's old cells are blanks in 0x07. The marks gave every cell
// back its own attribute.
Colours colours_after_block(const Colours& before, const BlockCase& c, bool move) {
    // Sizes, order and clipping must match after_block, or characters and attributes would be
    // expected in different cells.
    const int nrows = c.lr.row - c.ul.row + 1;
    const int ncols = c.lr.col - c.ul.col + 1;
    Colours after = before;
    if (move)
        for (int i = 0; i < nrows; ++i)
            for (int j = 0; j < ncols; ++j) after.at(c.ul.row + i, c.ul.col + j) = 0x07;
    for (int i = 0; i < nrows; ++i)
        for (int j = 0; j < ncols; ++j) {
            const int row = c.to.row + i;
            const int col = c.to.col + j;
            if (row <= LAST_CHECKED_ROW && col < SCREEN_COLS) after.at(row, col) = before.at(c.ul.row + i, c.ul.col + j);
        }
    return after;
}

class BlockTest : public DrawingTest,
                  public ::testing::WithParamInterface<std::tuple<BlockCommand, BlockCase>> {};

TEST_P(BlockTest, DestinationShowsTheSourceAsItWas) {
    const auto& [command, c] = GetParam();
    paint(Picture::pattern());
    // paint writes in the window attribute, so colouring has to follow it.
    colour(Colours::pattern());
    const Picture before = Picture::of_screen();
    const Colours colours_before = Colours::of_screen();
    push(mark_at(c.ul.row, c.ul.col, command.key));
    push(mark_at(c.lr.row, c.lr.col, command.key));
    push(mark_at(c.to.row, c.to.col, command.key));

    command.run();

    expect_screen(after_block(before, c, command.move));
    expect_colours(colours_after_block(colours_before, c, command.move));
    // Row 24 is the status line's: no cell of the block is written there.
    EXPECT_TRUE(status_line_attrs(24, COLOUR_ATTR_2, 0x07));
    EXPECT_EQ(screen_row(24).substr(0, 6), " MODE:");
    expect_cursor(c.cursor.row, c.cursor.col);
    expect_no_keys_left();
}

INSTANTIATE_TEST_SUITE_P(Cases, BlockTest,
                         ::testing::Combine(::testing::ValuesIn(block_commands), ::testing::ValuesIn(block_cases)));

class ReversedBlockTest : public DrawingTest, public ::testing::WithParamInterface<BlockCommand> {};

TEST_P(ReversedBlockTest, NoDestinationPromptAndBothMarksGivenBack) {
    const BlockCommand& command = GetParam();
    // The pairs give a width of 8 - 10 + 1 = -1 and a height of 3 - 5 + 1 = -1. Unlike the counts
    // of 0 in block_cases, these end the command after the second mark, so no third mark is
    // queued.
    for (const auto& [first, second] : {std::pair<Cell, Cell>{{2, 10}, {4, 8}}, {{5, 3}, {3, 10}}}) {
        SCOPED_TRACE(testing::Message() << "second mark (" << second.row << ", " << second.col << ")");
        paint(Picture::pattern());
        colour(Colours::pattern());
        push(mark_at(first.row, first.col, command.key));
        push(mark_at(second.row, second.col, command.key));

        command.run();

        expect_screen(Picture::pattern());
        expect_colours(Colours::pattern());
        expect_cursor(first.row, first.col);
        expect_no_keys_left();
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, ReversedBlockTest, ::testing::ValuesIn(block_commands));

using BlockContentTest = DrawingTest;

TEST_F(BlockContentTest, EveryCharacterTravelsAndTrailingBlanksOverwrite) {
    paint(Picture::pattern().put(2, 3, "ab    "));
    cursor_to(2, 5);
    put_cells(0, 1, &main_window);
    cursor_to(2, 6);
    put_cells(10, 1, &main_window);
    const Picture before = Picture::of_screen();
    push(mark_at(2, 3, keys::shift_f(6)));
    push(mark_at(2, 8, keys::shift_f(6)));
    push(mark_at(10, 20, keys::shift_f(6)));

    copy_block();

    Picture expected = before;
    // The explicit length keeps the text from ending at its 0. Columns 3..8 are six cells, so the
    // last two blanks must replace the letters at (10, 24) and (10, 25).
    expected.put(10, 20, std::string("ab\0\n  ", 6));
    expect_screen(expected);
}

}  // namespace
