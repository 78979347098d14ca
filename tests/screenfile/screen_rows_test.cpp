// A screen file read into the rows a load lays over the screen: code page
// 437 bytes or UTF-8, and the lines that did not fit.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "screenfile_fixture.h"

namespace {

using namespace std::string_literals;

// One file's bytes and all that read_screen_rows must say of them. A '\n' inside an entry of
// `rows` is a cell holding byte 10, not a line end: "a\nb" means three cells. `unknown` and
// `not_loaded` are compared with unknown_characters and lines_not_loaded.
struct ReadCase {
    const char* what;
    std::string bytes;
    std::vector<std::string> rows;   // each row's characters, without its line end
    bool utf8;
    int32_t unknown;
    uint64_t not_loaded;
};

// GoogleTest prints a parameter through this operator, so a failing case is named by its `what`
// rather than by a dump of its bytes.
std::ostream& operator<<(std::ostream& out, const ReadCase& c) {
    return out << c.what;
}

std::string lines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "line " + std::to_string(i) + "\r\n";
    return text;
}

// The rows that the first `count` lines of lines() become. A file of lines(30) is compared with
// line_rows(23), since 23 rows are all a read can fill.
std::vector<std::string> line_rows(int count) {
    std::vector<std::string> rows;
    for (int i = 0; i < count; ++i) rows.push_back("line " + std::to_string(i));
    return rows;
}

// A literal is split where a hex digit follows an escape, as in "\xB4" "B": unsplit, the escape
// would take the B in as another digit.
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
         // 100 glyphs of three bytes each, 300 bytes in all. The row breaks after 80 characters,
         // not 80 bytes, which leaves 20 for the next row.
         std::string s;
         for (int i = 0; i < 100; ++i) s += "═";
         return s + "\n";
     }(), {std::string(80, '\xCD'), std::string(20, '\xCD')}, true, 0, 0},
    {"UTF-8 glyph of byte 10 is a cell, carried on as one at column 80", [] {
         // The second line has 80 glyphs before the one of byte 10, so that one meets a full row.
         // It must open the next row as a cell, "\nx", and not pass for the line's end.
         std::string s = "a◙b\n";
         for (int i = 0; i < 80; ++i) s += "═";
         return s + "◙x\n";
     }(), {"a\nb", std::string(80, '\xCD'), "\nx"}, true, 0, 0},
    {"23 lines: all loaded", lines(23), line_rows(23), false, 0, 0},
    {"30 lines: 7 not loaded", lines(30), line_rows(23), false, 0, 7},
    {"a last line without its line end counts", lines(24) + "tail", line_rows(23), false, 0, 2},
    {"a line cut by row 22 counts", lines(22) + std::string(100, 'x') + "\r\n", [] {
         // The 22 short lines take rows 0 to 21, so the 100 x's start on row 22, the last one: 80
         // fit, and the 20 left over count as one line not loaded.
         auto rows = line_rows(22);
         rows.push_back(std::string(80, 'x'));
         return rows;
     }(), false, 0, 1},
    {"0x1A padding ends the file", lines(23) + "\x1A\x1A\x1A", line_rows(23), false, 0, 0},
    // F9 ends every line with CR LF: its bytes are code page 437 cells even
    // where they happen to spell UTF-8.
    {"CR LF lines are code page 437 though they spell UTF-8", "x\xCD\xBB\r\nA\xC3\xB4" "B\r\nTotal \xC4\xBF\r\n",
     {"x\xCD\xBB", "A\xC3\xB4" "B", "Total \xC4\xBF"}, false, 0, 0},
    {"a CR LF box at columns 78 and 79", std::string(78, ' ') + "\xC9\xBB\r\n" + std::string(78, ' ') + "\xC8\xBC\r\n",
     {std::string(78, ' ') + "\xC9\xBB", std::string(78, ' ') + "\xC8\xBC"}, false, 0, 0},
    {"CR LF lines of UTF-8 after a byte-order mark are UTF-8", "\xEF\xBB\xBF╔═╗\r\n╚═╝\r\n",
     {"\xC9\xCD\xBB", "\xC8\xCD\xBC"}, true, 0, 0},
    {"a lone CR is a character, CR CR LF a CR and a line end", "a\rb\r\r\n", {"a\rb\r"}, false, 0, 0},
    {"one LF line among CR LF lines makes UTF-8", "A\xC3\xB4" "B\r\nok\n", {"A\x93" "B", "ok"}, true, 0, 0},
    {"LF lines of valid UTF-8 without a byte above 127 are bytes", "plain\nascii\n", {"plain", "ascii"}, false, 0, 0},
};

class ScreenRows : public ScreenfileTest, public ::testing::WithParamInterface<ReadCase> {};

// The name in.txt can serve every case because SetUp gives each its own scratch directory.
TEST_P(ScreenRows, RowsAndWhatTheReadSays) {
    const ReadCase& c = GetParam();
    make_file("in.txt", c.bytes);
    DosFile* const file = dos_fopen("in.txt", "r");
    ASSERT_NE(file, nullptr);
    // 82 bytes a row: 80 cells, a line end and the zero that closes the string.
    char rows[23][82];
    const ScreenRead read = read_screen_rows(file, rows);
    EXPECT_EQ(dos_fclose(file), 0);
    // Fatal on a mismatch, because the loop reads rows[r] for each expected row and an unfilled
    // one is uninitialised memory.
    ASSERT_EQ(read.rows, static_cast<int16_t>(c.rows.size()));
    for (std::size_t r = 0; r < c.rows.size(); ++r) {
        std::string row = rows[r];
        // Takes off one line end at most, so a '\n' cell further left stays in the comparison.
        if (!row.empty() && row.back() == '\n') row.pop_back();
        EXPECT_EQ(readable(row), readable(c.rows[r])) << "row " << r;
        std::bitset<80> cells_of_10;
        // Derived from the expected row: "a\nb" sets bit 1 alone. This is what tells a cell of
        // byte 10 from a line end, as both are '\n' in the row's text. The bound of 80 keeps the
        // index inside the bitset.
        for (std::size_t col = 0; col < c.rows[r].size() && col < 80; ++col) cells_of_10[col] = c.rows[r][col] == '\n';
        EXPECT_EQ(read.cells_of_10[r], cells_of_10) << "row " << r;
    }
    EXPECT_EQ(read.utf8, c.utf8);
    EXPECT_EQ(read.unknown_characters, c.unknown);
    EXPECT_EQ(read.lines_not_loaded, c.not_loaded);
}

INSTANTIATE_TEST_SUITE_P(Files, ScreenRows, ::testing::ValuesIn(read_cases));

// Past the start that becomes rows the file is only counted, line ends and
// a last line without one alike.
TEST_F(ScreenfileTest, LinesFarBeyondTheRowsAreCounted) {
    // These 23 lines fill every row, so what follows is only counted: 100000 short lines and the
    // unended "tail" make 100001.
    std::string bytes = lines(23);
    for (int i = 0; i < 100000; ++i) bytes += "x\n";
    make_file("long.txt", bytes + "tail");
    DosFile* const file = dos_fopen("long.txt", "r");
    ASSERT_NE(file, nullptr);
    char rows[23][82];
    const ScreenRead read = read_screen_rows(file, rows);
    EXPECT_EQ(dos_fclose(file), 0);
    EXPECT_EQ(read.rows, 23);
    EXPECT_EQ(read.lines_not_loaded, 100001u);
    EXPECT_FALSE(read.stopped);
}

// The progress sees the bytes grow; the one that asks to stop leaves every
// row as it was.
TEST_F(ScreenfileTest, AProgressThatStopsTheReadLeavesTheRowsAsTheyWere) {
    // The file starts with 23 complete lines, so a stop in the long tail comes when there is
    // already enough to fill the rows, and they must stay untouched all the same.
    make_file("big.txt", lines(23) + std::string(4 << 20, 'y'));
    for (const int stop_at_call : {1, 3}) {
        SCOPED_TRACE(testing::Message() << "stopped at call " << stop_at_call);
        DosFile* const file = dos_fopen("big.txt", "r");
        ASSERT_NE(file, nullptr);
        char rows[23][82];
        // No '#' occurs in the file, so any byte written into the rows shows.
        std::memset(rows, '#', sizeof rows);
        std::vector<uint64_t> seen;
        ReadOptions options;
        options.progress = [&](uint64_t bytes_read, int64_t elapsed_ms) {
            EXPECT_GE(elapsed_ms, 0);
            seen.push_back(bytes_read);
            // Slow enough that the next chunk comes after the next call is due.
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
            // The call has already been added to `seen`, so its size is this call's number: with
            // 3, calls 1 and 2 let the read go on and the third ends it.
            return static_cast<int>(seen.size()) == stop_at_call;
        };
        const ScreenRead read = read_screen_rows(file, rows, options);
        EXPECT_EQ(dos_fclose(file), 0);
        EXPECT_TRUE(read.stopped);
        EXPECT_EQ(read.rows, 0);
        // Exactly this many calls: none may follow the one that asked to stop. It is fatal because
        // seen.back() below needs an element.
        ASSERT_EQ(seen.size(), static_cast<std::size_t>(stop_at_call));
        EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
        EXPECT_LT(seen.back(), uint64_t{4} << 20) << "stopped before the end";
        // The length is given because the filler holds no closing zero.
        for (const auto& row : rows) EXPECT_EQ(std::string(row, sizeof row), std::string(sizeof row, '#'));
    }
}

// The braces give rows, utf8, unknown characters and lines not loaded, in that order. A read with
// nothing to report gives an empty text, two reports are joined by "; ", and a count of 1 takes
// the singular.
TEST(ScreenReadText, SaysWhatTheReadDid) {
    EXPECT_EQ(describe_screen_read({}), "");
    EXPECT_EQ(describe_screen_read({23, false, 0, 7}), "7 lines were not loaded");
    EXPECT_EQ(describe_screen_read({3, true, 0, 0}), "Read as UTF-8");
    EXPECT_EQ(describe_screen_read({3, true, 1, 0}), "Read as UTF-8: 1 character not in code page 437 became ?");
    EXPECT_EQ(describe_screen_read({23, true, 0, 1}), "Read as UTF-8; 1 line was not loaded");
    // The count is 64 bits wide: a file of 2.2 G line ends.
    EXPECT_EQ(describe_screen_read({23, false, 0, 2'200'000'000ULL}), "2200000000 lines were not loaded");
}

}  // namespace
