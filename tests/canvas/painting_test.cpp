// The painting read from and written to the screen.
#include <gtest/gtest.h>

#include "canvas/canvas.h"
#include "editor/editor.h"
#include "machine/headless.h"
#include "support/screen.h"

namespace {

// Writes straight to video memory, so a read is checked against cells that write_painting did not
// place. A cell is two bytes, character first: at 80 columns, row 2, column 5 lies at (2 * 80 + 5)
// * 2 = 330, its attribute at 331. The offset follows the current screen_cols, so the mode must be
// set first.
void poke_cell(int row, int col, uint8_t character, uint8_t attribute) {
    const auto offset = static_cast<uint16_t>((row * screen_cols + col) * 2);
    poke(Address{visible_segment(), offset}, character);
    poke(Address{visible_segment(), static_cast<uint16_t>(offset + 1)}, attribute);
}

// Characters run from 33 to 122 and attributes from 0x10 to 0x6F, so no cell is zero or a space.
// Variants 0 and 5 differ in every cell: row 3, column 17 gives 33 + 38 = 'G' for variant 0 and 33
// + 43 = 'L' for variant 5.
PaintedCell pattern(int row, int col, int variant) {
    return {static_cast<uint8_t>('!' + (row * 7 + col + variant) % 90),
            static_cast<uint8_t>(0x10 + (row * 3 + col + variant) % 0x60)};
}

class PaintingTest : public ::testing::Test {
protected:
    void SetUp() override { boot(); }
    // SetUp has already booted the default configuration when a test calls this with its own,
    // hence the program_reset before the second boot.
    void boot(MachineConfig config = {}) {
        program_reset();
        headless_boot(config);
        init_display();
        clear_screen();
    }
    // Every cell of rows 0 to 24 different from its neighbours.
    void fill_screen(int variant) {
        for (int r = 0; r < 25; ++r)
            for (int c = 0; c < screen_cols; ++c) {
                const PaintedCell cell = pattern(r, c, variant);
                poke_cell(r, c, cell.character, cell.attribute);
            }
    }
};

TEST_F(PaintingTest, ReadsAndWritesRows0To23CellByCell) {
    fill_screen(0);
    const Painting read = read_painting();
    for (int r = 0; r < PAINTING_ROWS; ++r)
        for (int c = 0; c < PAINTING_COLS; ++c) {
            ASSERT_EQ(read.cells[r][c].character, pattern(r, c, 0).character) << r << "," << c;
            ASSERT_EQ(read.cells[r][c].attribute, pattern(r, c, 0).attribute) << r << "," << c;
        }

    Painting other;
    for (int r = 0; r < PAINTING_ROWS; ++r)
        for (int c = 0; c < PAINTING_COLS; ++c) other.cells[r][c] = pattern(r, c, 5);
    // Taken while the screen still holds variant 0, so row 24 keeps that pattern in the expected
    // screen and a stray write there shows up.
    const Snapshot before = Snapshot::take();
    write_painting(other);
    Snapshot expected = before;
    for (int r = 0; r < PAINTING_ROWS; ++r)
        for (int c = 0; c < PAINTING_COLS; ++c) expected.set(r, c, pattern(r, c, 5).character, pattern(r, c, 5).attribute);
    EXPECT_TRUE(same_screen(expected, Snapshot::take())) << "row 24, the status line's, is never written";

    // A row range touches only its rows, on the screen and in the record.
    Painting partial = other;
    // Both bounds are inclusive. The screen and `partial` hold variant 5 here and `read` holds
    // variant 0, so exactly rows 3 and 4 must turn back to variant 0 in both.
    write_painting_rows(read, 3, 4);
    read_painting_rows(partial, 3, 4);
    for (int r = 0; r < PAINTING_ROWS; ++r) {
        const int variant = r == 3 || r == 4 ? 0 : 5;
        EXPECT_EQ(partial.cells[r][17].character, pattern(r, 17, variant).character) << "row " << r;
        EXPECT_EQ(screen_char(r, 17), pattern(r, 17, variant).character) << "row " << r;
    }
}

// A status line moved to the top row covers row 0: the painting's row 0 is
// then the one it holds beneath, which comes back when it closes.
TEST_F(PaintingTest, Row0UnderTheStatusLineIsTheRowBeneathIt) {
    fill_screen(0);
    open_status_line(1);
    ASSERT_TRUE(status_line_open());
    const Snapshot with_status_line = Snapshot::take();
    Painting painting = read_painting();
    for (int c = 0; c < PAINTING_COLS; ++c) ASSERT_EQ(painting.cells[0][c].character, pattern(0, c, 0).character);

    for (int c = 0; c < PAINTING_COLS; ++c) painting.cells[0][c] = {'x', 0x07};
    painting.cells[1][0] = {'y', 0x07};
    write_painting_rows(painting, 0, 1);
    // The write to row 0 went to the row held beneath, so the status line still shows; row 1 is
    // not covered and changes on the screen at once.
    for (int c = 0; c < PAINTING_COLS; ++c) ASSERT_EQ(screen_char(0, c), with_status_line.ch(0, c)) << c;
    EXPECT_EQ(screen_char(1, 0), 'y');
    EXPECT_EQ(read_painting().cells[0][40].character, 'x');

    close_status_line();
    EXPECT_EQ(cells_text(0, 0, 80), std::string(80, 'x'));
}

TEST_F(PaintingTest, CellsPastANarrowerScreenAreZeroAndNeverWritten) {
    MachineConfig config;
    config.video_mode = 1;   // 40 columns
    boot(config);
    ASSERT_EQ(screen_cols, 40);
    fill_screen(0);
    Painting painting = read_painting();
    EXPECT_EQ(painting.cells[2][39].character, pattern(2, 39, 0).character);
    EXPECT_EQ(painting.cells[2][40].character, 0);
    EXPECT_EQ(painting.cells[2][79].attribute, 0);
    // At 40 columns this cell's offset would be (2 * 40 + 40) * 2 = 240, the same as row 3, column
    // 0, so an unclipped write would land there.
    painting.cells[2][40] = {'z', 0x07};
    write_painting(painting);
    EXPECT_EQ(screen_char(3, 0), pattern(3, 0, 0).character) << "column 40 of row 2 is not row 3's first cell";
}

TEST(LastUsedRow, TheLastRowOf0To22HoldingAnythingButBlanks) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> cells;   // (row, col) holding 'x'
        uint8_t character;
        int16_t last;
    };
    const Case cases[] = {
        {"all blank", {}, 'x', -1},
        {"row 0", {{0, 0}}, 'x', 0},
        {"column 79 alone", {{5, 79}}, 'x', 5},
        {"row 22 and row 3", {{3, 4}, {22, 10}}, 'x', 22},
        {"row 23 is not written", {{23, 0}}, 'x', -1},
        {"a cell holding 0 is not a blank", {{7, 7}}, 0, 7},
        {"a cell holding 255 is not a blank", {{8, 0}}, 255, 8},
    };
    for (const Case& c : cases) {
        Painting painting = blank_painting();
        // Only the character is changed; the attribute stays as blank_painting set it, so the
        // character alone makes the cell count as used.
        for (auto [r, col] : c.cells) painting.cells[r][col].character = c.character;
        EXPECT_EQ(last_used_row(painting), c.last) << c.name;
    }
}

}  // namespace
