// Colours on the save and load paths: NAME.colours written, left and
// removed beside the text file and read whole or not at all, and the files
// that carry their own colours (XBin, BIN, ANSI art) loaded by F8.
#include <sys/stat.h>

#include "screenfile_fixture.h"

namespace {

class ColourFilesTest : public ScreenfileTest {
protected:
    // The status line as the next show_status writes it.
    static std::string status_text() {
        show_status("OVERTYPE", "F1 FOR HELP", ' ');
        return cells_text(24, 0, 80);
    }
    // A painting of every character in rows 0 to 3 in every attribute, a
    // row of yellow on blue blanks, plain text below it and a blinking cell
    // on row 22, put on the screen.
    static Painting paint_in_colour() {
        Painting p = read_painting();
        for (int r = 0; r <= LAST_PAINT_ROW; ++r)
            for (PaintedCell& cell : p.cells[r]) cell = {' ', PLAIN_ATTRIBUTE};
        for (int i = 0; i < 4 * PAINTING_COLS; ++i)
            p.cells[i / PAINTING_COLS][i % PAINTING_COLS] = {static_cast<uint8_t>(i < 256 ? i : 'a' + i % 26),
                                                              static_cast<uint8_t>(i)};
        // A text line cannot hold these two: NUL ends a row, 10 a line.
        p.cells[0][0].character = '@';
        p.cells[0][10].character = '#';
        for (PaintedCell& cell : p.cells[6]) cell = {' ', 0x1E};
        for (int c = 0; c < 5; ++c) p.cells[8][c].character = static_cast<uint8_t>("Name:"[c]);
        p.cells[22][10] = {'!', 0x8C};
        write_painting(p);
        return p;
    }
    static ::testing::AssertionResult shows(const Painting& want, int first_row = 0, int last_row = LAST_PAINT_ROW) {
        const Painting got = read_painting();
        for (int r = first_row; r <= last_row; ++r)
            for (int c = 0; c < PAINTING_COLS; ++c) {
                const PaintedCell a = want.cells[r][c];
                const PaintedCell b = got.cells[r][c];
                if (a.character != b.character || a.attribute != b.attribute)
                    return ::testing::AssertionFailure()
                           << "row " << r << ", col " << c << ": want " << int{a.character} << "/" << int{a.attribute}
                           << ", shown " << int{b.character} << "/" << int{b.attribute};
            }
        return ::testing::AssertionSuccess();
    }
    // The painting as ANSI art carries it: the cells a reader acts on as '?',
    // NUL as a blank.
    static Painting as_ansi_carries(Painting p) {
        const std::string_view acted_on("\x07\x08\x09\x0a\x0d\x1a\x1b", 7);
        for (auto& row : p.cells)
            for (PaintedCell& cell : row) {
                if (cell.character == 0) cell.character = ' ';
                if (acted_on.find(static_cast<char>(cell.character)) != std::string_view::npos) cell.character = '?';
            }
        return p;
    }
    // Every cell of rows 0 to 22 blank and plain.
    static void clear_painting() {
        Painting p = read_painting();
        for (int r = 0; r <= LAST_PAINT_ROW; ++r)
            for (PaintedCell& cell : p.cells[r]) cell = {' ', PLAIN_ATTRIBUTE};
        write_painting(p);
    }
};

TEST_F(ColourFilesTest, SaveKeepsTheColoursBesideAnUnchangedTextFileAndLoadGivesThemBack) {
    const Painting painted = paint_in_colour();
    save("form.txt", '1');
    EXPECT_EQ(file_bytes("form.txt"), format_cp437_text({painted, {}}, {}));
    EXPECT_EQ(file_bytes("form.txt.colours"), format_colours_sidecar(painted));
    EXPECT_FALSE(painting_changed());

    clear_painting();
    load("form.txt");
    EXPECT_TRUE(shows(painted));
    EXPECT_EQ(status_text().find("ignored"), std::string::npos) << status_text();
}

TEST_F(ColourFilesTest, APlainPaintingWritesNoSidecarAndReplaceRemovesOnlyOurs) {
    paint(0, 0, "plain");
    save("plain.txt", '1');
    EXPECT_FALSE(file_exists("plain.txt.colours"));

    make_file("ours.txt", "old\r\n");
    make_file("ours.txt.colours", format_colours_sidecar(paint_in_colour()));
    make_file("theirs.txt", "old\r\n");
    make_file("theirs.txt.colours", "notes of another program\n");
    clear_painting();
    paint(0, 0, "plain");
    save("ours.txt", '2');
    save("theirs.txt", '2');
    EXPECT_FALSE(file_exists("ours.txt.colours"));
    EXPECT_EQ(file_bytes("theirs.txt.colours"), "notes of another program\n");
}

TEST_F(ColourFilesTest, AnAppendLeavesTheSidecarAndSaysSoWithTheFields) {
    make_file("form.txt", "old\r\n");
    make_file("form.txt.colours", "left as it is");
    paint_in_colour();
    data_fields = {{"name", 8, 6, 10, 1}};
    save("form.txt", '1');
    EXPECT_EQ(file_bytes("form.txt"), "old\r\n" + format_cp437_text(read_screen(), {}));
    EXPECT_EQ(file_bytes("form.txt.colours"), "left as it is");
    EXPECT_EQ(status_text().find(" Fields and colours not saved: an append leaves their sidecars as they were"), 0u);
    data_fields.clear();
    save("form.txt", '1');
    EXPECT_EQ(status_text().find(" Colours not saved: an append leaves form.txt.colours as it was"), 0u);
}

// A text file whose name leaves room for ".fields" but not for ".colours":
// the text is saved, the failure names the sidecar, and the painting stays
// unsaved, so that leaving still asks.
TEST_F(ColourFilesTest, ASidecarThatCannotBeWrittenLeavesThePaintingUnsaved) {
    const std::string name = std::string(244, 'n') + ".txt";
    paint_in_colour();
    note_painting_state(7, false);
    type(name);
    keys({keys::enter, keys::ch('1'), keys::ch(' ')});
    ASSERT_TRUE(run(ascii_save));
    EXPECT_EQ(file_bytes(name), format_cp437_text(read_screen(), {}));
    EXPECT_FALSE(file_exists(name + ".colours"));
    EXPECT_TRUE(painting_changed());
}

// A sidecar with any fault changes no attribute, and the message names it;
// the text still loads.
TEST_F(ColourFilesTest, ABrokenSidecarIsIgnoredWholeAndNamed) {
    Painting other = read_painting();
    other.cells[0][0].attribute = 0x4F;
    std::string long_row = format_colours_sidecar(other);
    long_row.insert(23, "00");
    const std::pair<std::string, std::string> broken[] = {
        {"{\"version\":1,\"rows\":[", "it is not JSON"},
        {"{\"version\":2,\"rows\":[]}", "its version is not 1"},
        {"{\"version\":1,\"rows\":[\"" + std::string(160, '1') + "\"]}", "it has 1 rows, not 23"},
        {long_row, "row 0 is not 160 hex digits"},
        {"fifo", "It is a FIFO, not a regular file."},
        {"directory", "Is a directory"},
    };
    for (const auto& [bytes, reason] : broken) {
        SCOPED_TRACE(reason);
        ::unlink("form.txt.colours");
        ::rmdir("form.txt.colours");
        if (bytes == "fifo") ASSERT_EQ(::mkfifo("form.txt.colours", 0644), 0);
        else if (bytes == "directory") ASSERT_EQ(::mkdir("form.txt.colours", 0755), 0);
        else make_file("form.txt.colours", bytes);
        make_file("form.txt", "Name:\r\n");
        clear_painting();
        load("form.txt");
        Painting want = read_painting();
        for (int r = 0; r <= LAST_PAINT_ROW; ++r)
            for (PaintedCell& cell : want.cells[r]) cell = {' ', PLAIN_ATTRIBUTE};
        for (int c = 0; c < 5; ++c) want.cells[0][c].character = static_cast<uint8_t>("Name:"[c]);
        EXPECT_TRUE(shows(want));
        EXPECT_NE(status_text().find("form.txt.colours ignored: " + reason), std::string::npos) << status_text();
    }
}

// Each art format written by the export and loaded by F8 gives the cells
// back (ANSI art all it can carry), and the painting counts as what the
// file holds.
TEST_F(ColourFilesTest, ArtExportsLoadBackWithTheirColours) {
    const Painting painted = paint_in_colour();
    const Screen screen = read_screen();
    for (const char* name : {"xbin", "bin", "ansi"}) {
        SCOPED_TRACE(name);
        const ExportFormat* format = find_export_format(name);
        const std::string file = std::string("art") + format->extension;
        make_file(file, format->format(screen, {.title = "art"}));
        Painting scribbled = painted;
        for (int r = 0; r <= LAST_PAINT_ROW; ++r)
            for (PaintedCell& cell : scribbled.cells[r]) cell = {'#', 0x5A};
        write_painting(scribbled);
        note_painting_state(9, false);
        load(file);
        note_painting_state(10, false);
        EXPECT_TRUE(shows(std::string(name) == "ansi" ? as_ansi_carries(painted) : painted));
        EXPECT_EQ(current_window->row, LAST_PAINT_ROW) << "after the art's last row, in the painted area";
        EXPECT_EQ(current_window->col, 0);
        EXPECT_FALSE(painting_changed()) << "the painting is what the file holds";
    }
}

// A painting saved with F9 under an art file's name, as rows of text from
// column 0 and runs of colour over them.
struct SavedAsArtCase {
    const char* name;
    std::vector<std::string> rows;
    struct Run {
        int row, col, length;
        uint8_t attribute;
    };
    std::vector<Run> colours;
};

std::ostream& operator<<(std::ostream& os, const SavedAsArtCase& c) { return os << c.name; }

const SavedAsArtCase saved_as_art_cases[] = {
    {"two rows of 78", {std::string(78, 'a'), std::string(78, 'b')}, {}},
    {"rows of 80 characters", {std::string(80, '\xDB'), std::string(80, '\xB0'), std::string(80, '\xCD'), "end"}, {}},
    {"end of file, escape, tab and CR inside rows",
     {"before \x1a after", "\x1b[1;31mred? \x1b[2J\x1b[H", "tab\there", "cr\rin a row", "\x1a"}, {}},
    {"a coloured form", {"\xC9\xCD\xCD\xBB", "\xBA" "ab\xBA", "\xC8\xCD\xCD\xBC", "", "Name:"},
     {{0, 0, 4, 0x1E}, {1, 1, 2, 0x4F}, {2, 0, 4, 0x9E}, {3, 0, 80, 0x17}, {22, 79, 1, 0x70}}},
    {"an XBin signature at the start", {"XBIN\x1a\x50\x01\x01\x10"}, {{0, 0, 1, 0x0C}}},
    {"all 23 rows, the last of 80", [] {
         // 22 rows of 67 and one of 80 with their line ends: 10 BIN rows.
         std::vector<std::string> rows;
         for (int r = 0; r < 22; ++r) {
             const std::string row = "row " + std::to_string(r) + " \xC4\xBF";
             rows.push_back(row + std::string(67 - row.size(), '.'));
         }
         rows.push_back(std::string(80, '\xB1'));
         return rows;
     }(), {}},
};

class SavedAsArtTest : public ColourFilesTest, public ::testing::WithParamInterface<SavedAsArtCase> {
protected:
    // The case painted, with rows of 'z' added below it until F9's bytes
    // are a whole number of BIN rows, which a .bin file alone would not
    // tell apart from screen memory.
    static Painting paint_case(const SavedAsArtCase& c) {
        clear_painting();
        Painting p = read_painting();
        for (std::size_t r = 0; r < c.rows.size(); ++r)
            for (std::size_t col = 0; col < c.rows[r].size(); ++col)
                p.cells[r][col].character = static_cast<uint8_t>(c.rows[r][col]);
        for (const SavedAsArtCase::Run& run : c.colours)
            for (int col = run.col; col < run.col + run.length; ++col) p.cells[run.row][col].attribute = run.attribute;
        for (std::size_t r = c.rows.size(); r <= LAST_PAINT_ROW; ++r) {
            const std::size_t size = format_cp437_text({p, {}}, {}).size();
            const std::size_t missing = (160 - size % 160) % 160;
            if (missing == 0) break;
            const std::size_t length = missing >= 2 && missing - 2 <= 80 ? missing - 2 : 78;
            for (std::size_t col = 0; col < length; ++col) p.cells[r][col].character = 'z';
        }
        write_painting(p);
        return p;
    }
};

// F9 then F8 of the same file gives the painting back cell for cell and
// attribute for attribute, and it counts as what the file holds.
TEST_P(SavedAsArtTest, F9ThenF8GivesThePaintingBack) {
    for (const char* name : {"menu.bin", "x.ans"}) {
        SCOPED_TRACE(name);
        const Painting painted = paint_case(GetParam());
        save(name, '1');
        const std::string bytes = file_bytes(name);
        ASSERT_EQ(bytes, format_cp437_text({painted, {}}, {}));
        ASSERT_EQ(bytes.size() % 160, 0u) << "a size BIN could have";
        clear_painting();
        note_painting_state(9, false);
        load(name);
        note_painting_state(10, false);
        EXPECT_TRUE(shows(painted));
        EXPECT_FALSE(painting_changed()) << "the painting is what the file holds";
    }
}

INSTANTIATE_TEST_SUITE_P(Paintings, SavedAsArtTest, ::testing::ValuesIn(saved_as_art_cases));

TEST_F(ColourFilesTest, WhatArtLeavesOutIsSaid) {
    std::string rows;
    for (int r = 0; r < 30; ++r) rows += r == 26 ? "\x1b[1;31mx\r\n" : "\r\n";
    make_file("tall.ans", rows);
    load("tall.ans");
    EXPECT_NE(status_text().find("4 lines were not loaded"), std::string::npos) << status_text();

    make_file("broken.xb", std::string("XBIN\x1a\x50", 6));
    type("broken.xb");
    keys({keys::enter});
    EXPECT_FALSE(run(ascii_load)) << "the refusal waits for a key";
    const std::string reason = "It is no XBin file that can be read: its XBin header is cut short.";
    EXPECT_EQ(cells_text(18, 7, static_cast<int>(reason.size())), reason);
}

TEST_F(ColourFilesTest, AnArtFileTooLargeIsRefusedAndThePaintingKept) {
    const Painting painted = paint_in_colour();
    make_file("huge.ans", std::string(ART_MAX_BYTES + 1, 'x'));
    type("huge.ans");
    keys({keys::enter});
    EXPECT_FALSE(run(ascii_load)) << "the refusal waits for a key";
    EXPECT_EQ(cells_text(17, 7, 26), "Could not load \"huge.ans\".");
    EXPECT_EQ(cells_text(18, 7, 45), "As ANSI art it is too large: more than 4 MiB.");

    boot();
    write_painting(painted);
    type("huge.ans");
    keys({keys::enter, keys::ch(' ')});
    ASSERT_TRUE(run(ascii_load));
    EXPECT_TRUE(shows(painted));
}

}  // namespace
