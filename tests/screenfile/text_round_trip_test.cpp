// Text written by the UTF-8 format and loaded back, by the command line's
// reading and by F8.
#include "screenfile_fixture.h"

namespace {

}  // namespace

namespace {

using TextRoundTripTest = ScreenfileTest;

// Every character but 0x00 (a blank in text), in rows of 79 and 80 cells with
// blank rows between them, and the glyphs whose bytes are line end, carriage
// return and end of file (0x0A, 0x0D, 0x1A) at the ends of rows and alone
// on the last one: loaded back, the text gives every cell again, both to the
// command line's reading and to F8's load over the screen.
TEST_F(TextRoundTripTest, TextLoadedBackGivesEveryCellUtf8Carries) {
    Painting painting = blank_painting();
    for (int i = 1; i < 256; ++i) painting.cells[(i - 1) / 64 * 2][(i - 1) % 64] = {static_cast<uint8_t>(i), 0x07};
    for (int col = 0; col < 80; ++col) painting.cells[9][col].character = static_cast<uint8_t>(0xB0 + col % 3);
    for (int col = 0; col < 79; ++col) painting.cells[11][col].character = static_cast<uint8_t>(0xC9 + col % 4);
    painting.cells[9][79].character = 0x0A;
    painting.cells[11][0].character = 0x1A;
    painting.cells[11][78].character = 0x0A;
    painting.cells[13][0].character = 0x0A;
    painting.cells[13][1].character = 0x0D;
    painting.cells[13][2].character = 0x0A;
    make_file("form.utf8.txt", format_utf8_text({painting, {}}, {}));

    const auto expect_painting = [&](const Painting& loaded, const char* how) {
        for (int r = 0; r <= 22; ++r)
            for (int c = 0; c < PAINTING_COLS; ++c) {
                ASSERT_EQ(static_cast<int>(loaded.cells[r][c].character), static_cast<int>(painting.cells[r][c].character))
                    << how << ": row " << r << ", col " << c;
                ASSERT_EQ(loaded.cells[r][c].attribute, painting.cells[r][c].attribute)
                    << how << ": row " << r << ", col " << c;
            }
    };

    DosFile* const file = dos_fopen("form.utf8.txt", "r");
    ASSERT_NE(file, nullptr);
    char rows[23][82];
    const ScreenRead read = read_screen_rows(file, rows);
    EXPECT_EQ(dos_fclose(file), 0);
    EXPECT_EQ(read.rows, 14);
    EXPECT_TRUE(read.utf8);
    EXPECT_EQ(read.unknown_characters, 0);
    EXPECT_EQ(read.lines_not_loaded, 0);
    expect_painting(painting_of_rows(rows, read), "rows read");

    clear_screen();
    screen_file = dos_fopen("form.utf8.txt", "r");
    ASSERT_NE(screen_file, nullptr);
    load_screen_file();
    expect_painting(read_painting(), "F8");
    EXPECT_EQ(current_window->row, 14) << "after the last line's line end";
    EXPECT_EQ(current_window->col, 0);
}

}  // namespace
