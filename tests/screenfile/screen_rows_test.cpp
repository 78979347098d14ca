// A screen file read into the rows a load lays over the screen: code page
// 437 bytes or UTF-8, and the lines that did not fit.
#include "screenfile_fixture.h"

namespace {

using namespace std::string_literals;

struct ReadCase {
    const char* what;
    std::string bytes;
    // A character 10 inside one of these strings stands for a glyph in a cell, not a line end.
    std::vector<std::string> rows;   // each row's characters, without its line end
    bool utf8;
    // Counts characters replaced by ?, so "A€B ✓" gives 2.
    int32_t unknown;
    int32_t not_loaded;
};

// Lets GoogleTest print a case by its description instead of dumping its bytes.
std::ostream& operator<<(std::ostream& out, const ReadCase& c) {
    return out << c.what;
}

std::string lines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "line " + std::to_string(i) + "\r\n";
    return text;
}

// The rows expected from lines(count) when all of them fit; a longer file is compared with
// line_rows(23).
std::vector<std::string> line_rows(int count) {
    std::vector<std::string> rows;
    for (int i = 0; i < count; ++i) rows.push_back("line " + std::to_string(i));
    return rows;
}

// Lines not loaded are those beyond 23 rows: 30 lines leave 7, and 24 lines plus an unterminated
// tail leave 2. A single invalid or cut UTF-8 sequence makes the whole file read as bytes, even
// where earlier sequences were valid.
const ReadCase read_cases[] = {
    {"code page 437 box", "\xC9\xCD\xBB\r\n\xBA \xBA\r\n", {"\xC9\xCD\xBB", "\xBA \xBA"}, false, 0, 0},
    {"ASCII only is read byte for byte", "plain\n\ttab\r\n", {"plain", "\ttab"}, false, 0, 0},
    {"UTF-8 glyphs, LF and CR LF", "╔═╗\n║☺║\r\n╚═╝\n", {"\xC9\xCD\xBB", "\xBA\x01\xBA", "\xC8\xCD\xBC"}, true, 0, 0},
    {"UTF-8 the code page lacks becomes ?", "A€B ✓\n", {"A?B ?"}, true, 2, 0},
    {"no-break space is 0xFF, controls keep their codes", "é\u00a0\tx\n", {"\x82\xFF\tx"}, true, 0, 0},
    {"a byte-order mark at the start is no character", "\xEF\xBB\xBFok\r\n╔═╗\n", {"ok", "\xC9\xCD\xBB"}, true, 0, 0},
    {"a byte-order mark alone marks UTF-8", "\xEF\xBB\xBFplain\n", {"plain"}, true, 0, 0},
    {"a broken UTF-8 sequence: bytes", "ok \xE2\x95\n", {"ok \xE2\x95"}, false, 0, 0},
    {"UTF-8 cut at the end: bytes", "═\xE2\x95", {"\xE2\x95\x90\xE2\x95"}, false, 0, 0},
    {"UTF-8 line of 100 goes on in the next row", [] {
         // The row width counts characters, not bytes: 100 glyphs take 300 bytes but fill 80 cells
         // and then 20.
         std::string s;
         for (int i = 0; i < 100; ++i) s += "═";
         return s + "\n";
     }(), {std::string(80, '\xCD'), std::string(20, '\xCD')}, true, 0, 0},
    {"UTF-8 glyph of byte 10 is a cell, carried on as one at column 80", [] {
         // The glyph ◙ has code 10 in code page 437, the same value as a newline, yet it must fill
         // a cell and not end the row.
         std::string s = "a◙b\n";
         for (int i = 0; i < 80; ++i) s += "═";
         return s + "◙x\n";
     }(), {"a\nb", std::string(80, '\xCD'), "\nx"}, true, 0, 0},
    {"23 lines: all loaded", lines(23), line_rows(23), false, 0, 0},
    {"30 lines: 7 not loaded", lines(30), line_rows(23), false, 0, 7},
    {"a last line without its line end counts", lines(24) + "tail", line_rows(23), false, 0, 2},
    {"a line cut by row 22 counts", lines(22) + std::string(100, 'x') + "\r\n", [] {
         // The 22 lines fill rows 0 to 21. Row 22 takes 80 of the 100 characters, and the 20 left
         // over count as one line not loaded.
         auto rows = line_rows(22);
         rows.push_back(std::string(80, 'x'));
         return rows;
     }(), false, 0, 1},
    {"0x1A padding ends the file", lines(23) + "\x1A\x1A\x1A", line_rows(23), false, 0, 0},
};

class ScreenRows : public ScreenfileTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ScreenRows, RowsAndWhatTheReadSays) {
    const ReadCase& c = GetParam();
    make_file("in.txt", c.bytes);
    DosFile* const file = dos_fopen("in.txt", "r");
    ASSERT_NE(file, nullptr);
    // Each row has room for 80 characters, a line end and the terminating NUL.
    char rows[23][82];
    const ScreenRead read = read_screen_rows(file, rows);
    EXPECT_EQ(dos_fclose(file), 0);
    // Stops here on a wrong count, so that the loop doesn't read rows that were not filled.
    ASSERT_EQ(read.rows, static_cast<int16_t>(c.rows.size()));
    for (std::size_t r = 0; r < c.rows.size(); ++r) {
        std::string row = rows[r];
        // Removes one line end at most, so a character 10 earlier in the row stays for the
        // comparison.
        if (!row.empty() && row.back() == '\n') row.pop_back();
        EXPECT_EQ(readable(row), readable(c.rows[r])) << "row " << r;
        // The bits tell a glyph of code 10 from a line end: "a\nb" sets bit 1 only.
        std::bitset<80> cells_of_10;
        for (std::size_t col = 0; col < c.rows[r].size() && col < 80; ++col) cells_of_10[col] = c.rows[r][col] == '\n';
        EXPECT_EQ(read.cells_of_10[r], cells_of_10) << "row " << r;
    }
    EXPECT_EQ(read.utf8, c.utf8);
    EXPECT_EQ(read.unknown_characters, c.unknown);
    EXPECT_EQ(read.lines_not_loaded, c.not_loaded);
}

INSTANTIATE_TEST_SUITE_P(Files, ScreenRows, ::testing::ValuesIn(read_cases));

TEST(ScreenReadText, SaysWhatTheReadDid) {
    EXPECT_EQ(describe_screen_read({}), "");
    EXPECT_EQ(describe_screen_read({23, false, 0, 7}), "7 lines were not loaded");
    EXPECT_EQ(describe_screen_read({3, true, 1, 0}), "Read as UTF-8: 1 character not in code page 437 became ?");
    // Zero replaced characters are still reported for UTF-8 when there is something else to say.
    EXPECT_EQ(describe_screen_read({23, true, 0, 1}),
              "Read as UTF-8: 0 characters not in code page 437 became ?; 1 line was not loaded");
}

}  // namespace
