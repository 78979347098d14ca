// The table of export formats, F9's formatter into a fixed buffer, and a
// file loaded without the screen as the painter loads it.
#include <cstring>
#include <set>

#include "screenfile_fixture.h"

namespace {

using FormatsTest = ScreenfileTest;

TEST_F(FormatsTest, EveryFormatIsFoundByItsOwnName) {
    std::set<std::string> names;
    for (const ExportFormat& format : export_formats()) {
        SCOPED_TRACE(format.name);
        EXPECT_TRUE(names.insert(format.name).second) << "named twice";
        EXPECT_EQ(find_export_format(format.name), &format);
        EXPECT_EQ(format.extension[0], '.');
        ASSERT_NE(format.format, nullptr);
    }
    EXPECT_EQ(find_export_format("cp437-text")->format, format_cp437_text);
    EXPECT_EQ(find_export_format("C-CONIO"), nullptr);
    EXPECT_EQ(find_export_format(""), nullptr);
}

// The largest text there is: 23 rows of 80 characters.
TEST_F(FormatsTest, TheTextFitsItsFixedBufferAndAShortBufferIsNeverOverrun) {
    for (int r = 0; r <= 22; ++r) paint(r, 0, std::string(80, static_cast<char>('A' + r)));
    const Painting painting = read_painting();
    const std::string text = format_cp437_text({painting, {}}, {});
    EXPECT_EQ(text.size(), CP437_TEXT_MAX_BYTES);
    EXPECT_EQ(text.substr(0, 84), std::string(80, 'A') + "\r\n" + "BB");

    char buffer[CP437_TEXT_MAX_BYTES + 8];
    std::memset(buffer, '#', sizeof buffer);
    ASSERT_EQ(format_cp437_text_into(painting, buffer, CP437_TEXT_MAX_BYTES), CP437_TEXT_MAX_BYTES);
    EXPECT_EQ(std::string(buffer, CP437_TEXT_MAX_BYTES), text);
    EXPECT_EQ(buffer[CP437_TEXT_MAX_BYTES], '#');

    std::memset(buffer, '#', sizeof buffer);
    ASSERT_EQ(format_cp437_text_into(painting, buffer, 10), 10u);
    EXPECT_EQ(std::string(buffer, 11), std::string(10, 'A') + "#");
}

// What the command line lays over an empty painting is what F8 lays over
// the cleared screen, cell for cell, attributes included.
TEST_F(FormatsTest, AFileLoadedWithoutTheScreenGivesThePaintersCells) {
    using namespace std::string_literals;
    const std::string file = "first\r\n\tTab and a lone \r here\r\n\r\n"s + std::string(100, 'L') + "\r\n" +
                             std::string(80, 'e') + "\r\nNUL\0after\r\n\xC9\xCD\xBB\n"s + std::string(30, 'x') +
                             "\r\n\x1A"s;
    make_file("in.txt", file);

    clear_screen();
    screen_file = dos_fopen("in.txt", "r");
    ASSERT_NE(screen_file, nullptr);
    load_screen_file();
    const Painting loaded = read_painting();

    DosFile* const source = dos_fopen("in.txt", "r");
    ASSERT_NE(source, nullptr);
    char rows[23][82];
    const ScreenRead read = read_screen_rows(source, rows);
    EXPECT_EQ(dos_fclose(source), 0);
    EXPECT_EQ(read.rows, 9);
    const Painting built = painting_of_rows(rows, read);
    for (int r = 0; r < PAINTING_ROWS; ++r)
        for (int c = 0; c < PAINTING_COLS; ++c) {
            ASSERT_EQ(built.cells[r][c].character, loaded.cells[r][c].character) << r << "," << c;
            ASSERT_EQ(built.cells[r][c].attribute, loaded.cells[r][c].attribute) << r << "," << c;
        }
    EXPECT_EQ(built.cells[3][79].character, 'L');
    EXPECT_EQ(built.cells[4][19].character, 'L');
    EXPECT_EQ(built.cells[6][3].character, ' ') << "a NUL ends the row's text";
}

}  // namespace

// Each C file is its drawing code alone without fields, and the drawing
// code with the fields' declarations after it, in its own line ends, once
// the screen has some; the painter's own fields play no part.
TEST_F(FormatsTest, TheCFilesGainTheScreensFieldsOnlyWhenThereAreSome) {
    Screen screen{};
    screen.cells = blank_painting();
    screen.cells.cells[0][0] = {'A', 0x07};
    const struct {
        const char* name;
        const char* line_end;
        const char* drawing_ends;   // the last line of the drawing code alone
    } c_files[] = {
        {"c-conio", "\r\n", "}\r\n\r\n\r\n"},
        {"c-curses", "\n", "}\n"},
        {"c-ansi", "\n", "}\n"},
    };
    data_fields = {{"painter", 0, 0, 1, 1}};
    const std::vector<DataField> fields = {{"customer", 3, 10, 10, 1}};
    for (const auto& c : c_files) {
        SCOPED_TRACE(c.name);
        const Formatter format = find_export_format(c.name)->format;
        const std::string alone = format(screen, {.procedure = "menu"});
        EXPECT_TRUE(alone.ends_with(c.drawing_ends)) << alone;
        EXPECT_EQ(alone.find("painter"), std::string::npos);
        Screen with_fields = screen;
        with_fields.fields = fields;
        EXPECT_EQ(format(with_fields, {.procedure = "menu"}), alone + format_c_fields(fields, "menu", c.line_end));
    }
    data_fields.clear();
}
