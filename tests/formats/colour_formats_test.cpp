// The formats that carry colours, as pure functions over bytes: the colours
// sidecar's JSON, XBin and BIN out and in, ANSI art read back, and which
// kind a file is. The files on the load and save paths are in
// tests/screenfile/colour_files_test.cpp.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "formats/art.h"
#include "formats/colours_sidecar.h"
#include "formats/formats.h"
#include "support/screen.h"

namespace {

// Every character and every attribute in rows 0 to 6 (cell i holds
// character i % 256 and attribute 7 * i % 256, every pair of them apart
// from the order), blank rows in colour (a blue bar on row 9), a plain
// blank row between them, NUL cells, and row 22 coloured to its last cell.
Painting coloured_painting() {
    Painting p = blank_painting();
    // Seven rows of 80 make 560 cells, so both casts wrap. Because 7 is odd, each stretch of 256
    // cells meets every attribute once: cell 36 gets 252 and cell 37 gets 259 - 256 = 3.
    for (int i = 0; i < 7 * PAINTING_COLS; ++i)
        p.cells[i / PAINTING_COLS][i % PAINTING_COLS] = {static_cast<uint8_t>(i), static_cast<uint8_t>(7 * i)};
    for (int col = 0; col < PAINTING_COLS; ++col) p.cells[9][col] = {' ', 0x17};
    // A NUL that has a colour of its own. The ANSI test below expects it back as a blank with 0x4E
    // kept, while XBin and BIN must return the NUL itself.
    p.cells[11][3] = {0, 0x4E};
    // Something in the very last cell makes row 22 the last shown row, so an export of this
    // painting has all 23 rows and the sidecar's last two digits are 9F.
    p.cells[22][79] = {'z', 0x9F};
    return p;
}

// The attributes of rows 0 to 22 of `painting`, as a sidecar holds them.
ColourRows colours_of(const Painting& painting) {
    ColourRows colours{};
    for (int r = 0; r <= LAST_PAINT_ROW; ++r)
        for (int c = 0; c < PAINTING_COLS; ++c) colours[r][c] = painting.cells[r][c].attribute;
    return colours;
}

::testing::AssertionResult same_rows(const Painting& want, const Painting& got, int first_row, int last_row) {
    // Both row bounds are inclusive. The walk stops at the first cell that differs, so a failure
    // names one cell and not hundreds.
    for (int r = first_row; r <= last_row; ++r)
        for (int c = 0; c < PAINTING_COLS; ++c) {
            const PaintedCell a = want.cells[r][c];
            const PaintedCell b = got.cells[r][c];
            // The int{} conversions keep the stream from printing uint8_t values as raw
            // characters. std::hex stays in force once set, so std::dec must come back before the
            // second character code.
            if (a.character != b.character || a.attribute != b.attribute)
                return ::testing::AssertionFailure() << "row " << r << ", col " << c << ": want " << int{a.character}
                                                     << "/0x" << std::hex << int{a.attribute} << ", got " << std::dec
                                                     << int{b.character} << "/0x" << std::hex << int{b.attribute};
        }
    return ::testing::AssertionSuccess();
}

// Runs one exporter over a bare painting. The rest of the screen is left empty and the title is
// fixed, so the bytes of two calls with the same format differ only through the painting.
std::string as(Formatter format, const Painting& painting) {
    return format({painting, {}}, {.title = "art"});
}

// Low byte first: 80 becomes 0x50 0x00. The braces pick the string's list-of-characters
// constructor, so a zero byte counts as one of the two characters and does not end the string.
// Values must fit in 16 bits.
std::string le16(unsigned value) {
    return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

// Builds the 11 bytes before any palette, font or cells: 5 of signature, 2 of width, 2 of height,
// then one each for font height and flags. In the cases below flag 1 announces a palette, 2 a
// font, 4 compressed cells and 16 a font of 512 characters.
std::string xbin_header(unsigned width, unsigned height, unsigned font_height, unsigned flags) {
    return std::string("XBIN\x1a", 5) + le16(width) + le16(height) + static_cast<char>(font_height) +
           static_cast<char>(flags);
}

// --------------------------------------------------------------------------
// The colours sidecar

TEST(ColoursSidecar, OneRowALineAndEveryAttributeBack) {
    Painting p = coloured_painting();
    const std::string bytes = format_colours_sidecar(p);
    // The size is fixed whatever the painting holds, and the substr offsets below count on it,
    // hence an assertion that ends the test.
    ASSERT_EQ(bytes.size(), COLOURS_SIDECAR_BYTES);
    EXPECT_EQ(bytes.substr(0, 22), "{\"version\":1,\"rows\":[\n");
    // The opening line is 22 bytes long, so offset 22 is the quote that opens row 0, followed by
    // two hex digits a cell.
    EXPECT_EQ(bytes.substr(22, 7), "\"00070E");   // cells 0 to 2: attributes 0x00, 0x07, 0x0E
    EXPECT_EQ(bytes.substr(bytes.size() - 7), "9F\"\n]}\n");
    std::string fault;
    const auto colours = parse_colours_sidecar(bytes, &fault);
    ASSERT_TRUE(colours) << fault;
    EXPECT_EQ(*colours, colours_of(p));

    // One cell changed changes one line, the row's.
    const auto lines = [](const std::string& text) {
        std::vector<std::string> out;
        // The second argument of substr sets `end` to the line feed, and the loop's step then
        // moves past it. The text must end in a line feed, as the sidecar does: npos + 1 would be
        // 0 and start the walk over.
        for (std::size_t at = 0, end; at < text.size(); at = end + 1) out.push_back(text.substr(at, (end = text.find('\n', at)) - at));
        return out;
    };
    p.cells[12][40].attribute = 0x1E;
    const std::vector<std::string> before = lines(bytes), after = lines(format_colours_sidecar(p));
    ASSERT_EQ(before.size(), 25u);
    ASSERT_EQ(after.size(), 25u);
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(before[i] == after[i], i != 13) << "line " << i;
}

TEST(ColoursSidecar, IntoASmallBufferWritesNothing) {
    // One byte less than the sidecar needs, the smallest shortage there is. The answer must be a
    // count of 0, not the length of a truncated text.
    char buffer[COLOURS_SIDECAR_BYTES - 1];
    EXPECT_EQ(format_colours_sidecar_into(coloured_painting(), buffer, sizeof buffer), 0u);
}

TEST(ColoursSidecar, ReadWholeOrNotAtAll) {
    const std::string row(160, '0');
    // Lists `count` quoted rows, all zeros except row 5, which is `one`. A fault put into `one`
    // must therefore be reported against row 5, which shows that the parser counts rows from 0.
    const auto rows = [&](int count, const std::string& one) {
        std::string list;
        for (int i = 0; i < count; ++i) list += (i ? "," : "") + std::string("\"") + (i == 5 ? one : row) + "\"";
        return list;
    };
    struct Case {
        std::string bytes;
        const char* fault;   // null: read
    };
    // The readable cases show what is free: the order of the keys, white space around the object,
    // and hex digits in either case. The version must be the number 1, not the string "1". The NUL
    // case gives its length, 13 + 1 + 7 = 21, so that the bytes after the NUL reach the parser.
    // The last case is all blanks one byte over the limit, and must be refused for its size before
    // anyone asks whether it is JSON.
    const Case cases[] = {
        {"{\"version\":1,\"rows\":[" + rows(23, std::string(160, 'a')) + "]}", nullptr},
        {" {\"rows\":[" + rows(23, std::string(80, "1e"[0]) + std::string(80, 'E')) + "], \"version\":1}\n", nullptr},
        {"{\"version\":1,\"rows\":[" + rows(23, row) + "]", "it is not JSON"},
        {"{\"version\":1,\"rows\":[" + rows(23, row) + "]}x", "it is not JSON"},
        {std::string("{\"version\":1}\0garbage", 21), "it is not JSON"},
        {"[1]", "it is not a JSON object"},
        {"{\"rows\":[" + rows(23, row) + "]}", "its version is not 1"},
        {"{\"version\":2,\"rows\":[" + rows(23, row) + "]}", "its version is not 1"},
        {"{\"version\":\"1\",\"rows\":[" + rows(23, row) + "]}", "its version is not 1"},
        {"{\"version\":1}", "it has no list of rows"},
        {"{\"version\":1,\"rows\":[" + rows(22, row) + "]}", "it has 22 rows, not 23"},
        {"{\"version\":1,\"rows\":[" + rows(24, row) + "]}", "it has 24 rows, not 23"},
        {"{\"version\":1,\"rows\":[" + rows(23, std::string(158, '0')) + "]}", "row 5 is not 160 hex digits"},
        {"{\"version\":1,\"rows\":[" + rows(23, std::string(159, '0') + "g") + "]}", "row 5 is not 160 hex digits"},
        {"{\"version\":1,\"rows\":[" + rows(22, row) + ",7]}", "row 22 is not 160 hex digits"},
        {std::string(COLOURS_SIDECAR_MAX_BYTES + 1, ' '), "it is larger than 64 KiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.substr(0, 60));
        std::string fault;
        const auto colours = parse_colours_sidecar(c.bytes, &fault);
        // An optional with a value goes with an untouched, empty fault. A refusal gives no rows at
        // all, even when only one row is bad.
        EXPECT_EQ(colours.has_value(), c.fault == nullptr);
        EXPECT_EQ(fault, c.fault == nullptr ? "" : c.fault);
    }
    // The fault pointer may be null. Row 5 of this case is 80 digits '1' and then 80 digits 'E',
    // so cells 0 to 39 hold 0x11 and cells 40 to 79 hold 0xEE.
    const auto read = parse_colours_sidecar(cases[1].bytes, nullptr);
    ASSERT_TRUE(read);
    EXPECT_EQ((*read)[5][0], 0x11);
    EXPECT_EQ((*read)[5][79], 0xEE);
    EXPECT_EQ((*read)[4][0], 0x00);
}

// Recognising a sidecar is looser than reading one: version 9 still counts as ours here, though
// the parser accepts only version 1. An object without a version, or text that is no JSON, does
// not count.
TEST(ColoursSidecar, OnlyAnObjectWithAVersionIsOurs) {
    EXPECT_TRUE(colours_sidecar_has_version(format_colours_sidecar(blank_painting())));
    EXPECT_TRUE(colours_sidecar_has_version("{\"version\": 9}"));
    EXPECT_FALSE(colours_sidecar_has_version("{\"rows\": []}"));
    EXPECT_FALSE(colours_sidecar_has_version("notes"));
}

TEST(PaintingColours, OnlyRowsZeroToTwentyTwoCount) {
    Painting p = blank_painting();
    EXPECT_FALSE(painting_has_colours(p));
    EXPECT_EQ(last_shown_row(p), -1);
    p.cells[23][0].attribute = 0x1E;
    EXPECT_FALSE(painting_has_colours(p)) << "row 23 is never saved";
    p.cells[5][40] = {0, 0};
    EXPECT_FALSE(painting_has_colours(p)) << "past a narrower screen's edge";
    // Attribute 0 is exempt only together with character 0. Any other character in black on black
    // counts as coloured.
    p.cells[5][40] = {1, 0};
    EXPECT_TRUE(painting_has_colours(p));
    p.cells[5][40] = {' ', PLAIN_ATTRIBUTE};
    // On a blank, 0x87 differs from the plain 0x07 in its top bit alone, and that is enough here.
    // The row functions then part ways: last_shown_row looks at attributes too and gives 22,
    // last_used_row gives -1, the answer for no row.
    p.cells[22][79].attribute = 0x87;
    EXPECT_TRUE(painting_has_colours(p));
    EXPECT_EQ(last_shown_row(p), 22);
    EXPECT_EQ(last_used_row(p), -1) << "the text save's rows count characters only";
}

// --------------------------------------------------------------------------
// XBin and BIN

TEST(XBinFormat, HeaderThenTheCellsOfTheShownRows) {
    // A blank painting has no shown rows, so the export is the 11 header bytes with a height of 0
    // and no cells.
    EXPECT_EQ(readable(as(format_xbin, blank_painting())), readable(xbin_header(80, 0, 16, 0)));
    Painting p = blank_painting();
    p.cells[4][0] = {' ', 0x10};   // a blank in colour shows
    const std::string xb = as(format_xbin, p);
    // Rows 0 to 4 are written, 80 cells of two bytes each, since the coloured blank on row 4 is
    // the last that shows. The blank rows above it must be written too, because the format gives
    // cells no positions.
    ASSERT_EQ(xb.size(), 11u + 5 * 160);
    EXPECT_EQ(readable(xb.substr(0, 11)), readable(xbin_header(80, 5, 16, 0)));
    EXPECT_EQ(readable(xb.substr(11 + 4 * 160, 4)), readable(std::string(" \x10 \x07", 4)));
}

TEST(XBinFormat, LoadedBackGivesEveryCell) {
    const Painting p = coloured_painting();
    std::string fault;
    // The round trip needs a painting that shows something on row 22. A shorter export would give
    // fewer than the 23 rows expected below.
    const auto read = parse_xbin(as(format_xbin, p), &fault);
    ASSERT_TRUE(read) << fault;
    EXPECT_TRUE(same_rows(p, read->cells, 0, 22));
    EXPECT_EQ(read->lines_not_loaded, 0);
    EXPECT_EQ(read->lines_cut, 0);
    EXPECT_FALSE(read->cut_short);
    EXPECT_EQ(read->rows_given, 23);
}

TEST(BinFormat, TwentyFiveRowsOfScreenMemoryAndEveryCellBack) {
    Painting p = coloured_painting();
    p.cells[23][5] = {'x', 0x4F};   // not saved: rows 23 and 24 are blank
    const std::string bin = as(format_bin, p);
    // 25 rows of 80 cells at two bytes each. The size does not depend on what the painting holds,
    // unlike XBin's.
    ASSERT_EQ(bin.size(), 4000u);
    // The explicit length is needed because the expected bytes begin with NULs, at which a plain
    // literal would end.
    EXPECT_EQ(readable(bin.substr(0, 6)), readable(std::string("\x00\x00\x01\x07\x02\x0e", 6)));
    std::string blank_rows;
    for (int i = 0; i < 160; ++i) blank_rows += " \x07";
    EXPECT_EQ(bin.substr(23 * 160), blank_rows);
    const ArtRead read = parse_bin(bin);
    EXPECT_TRUE(same_rows(p, read.cells, 0, 22));
    EXPECT_EQ(read.lines_not_loaded, 0) << "rows 23 and 24 hold only plain blanks";
    // The file has 25 rows, but rows_given counts only those that land in the painting.
    EXPECT_EQ(read.rows_given, 23);
}

TEST(BinFormat, RowsBelowThePaintingAreCounted) {
    std::string bin;
    // 30 rows of plain blanks with one x at row 27, column 3. The length given for the blank turns
    // both branches into a std::string.
    for (int i = 0; i < 30 * 80; ++i) bin += i / 80 == 27 && i % 80 == 3 ? "x\x07" : std::string(" \x07", 2);
    bin += "y";   // a character without its attribute, on row 30
    const ArtRead read = parse_bin(bin);
    // The count runs from row 23 through the last row that holds something, so the blank rows
    // between are included: 30 - 23 + 1 = 8. The lone y counts although its attribute is missing.
    EXPECT_EQ(read.lines_not_loaded, 8) << "rows 23 to 30, up to the last holding something";
    // Blanks on black show nothing, whatever their foreground or blink: a
    // screen's rows 23 and 24 of zeros are not lines lost.
    std::string zeros(25 * 160, '\0');
    // Puts 0x8F in the attribute byte, the odd one of each pair, across row 23. The characters
    // stay NUL, which is treated as a blank.
    for (int i = 23 * 80; i < 24 * 80; ++i) zeros[2 * i + 1] = '\x8f';
    EXPECT_EQ(parse_bin(zeros).lines_not_loaded, 0);
    // The attribute of the first cell of row 24. A background of its own makes that row show, and
    // row 23 is counted along with it: 2.
    zeros[24 * 160 + 1] = '\x10';
    EXPECT_EQ(parse_bin(zeros).lines_not_loaded, 2) << "a blank on blue shows";
    // The literal is split because B is a hex digit and would otherwise join the escape. Three
    // bytes make one whole cell and a character without an attribute, which takes the plain one.
    const ArtRead short_bin = parse_bin(std::string("A\x1e" "B", 3));
    EXPECT_EQ(short_bin.cells.cells[0][0].attribute, 0x1E);
    EXPECT_EQ(short_bin.cells.cells[0][1].character, 'B');
    EXPECT_EQ(short_bin.cells.cells[0][1].attribute, PLAIN_ATTRIBUTE);
    EXPECT_EQ(short_bin.rows_given, 1);
}

TEST(XBinLoad, PaletteFontCompressionAndOddSizes) {
    struct Case {
        const char* what;
        std::string bytes;
        // Cell numbers are row * 80 + column on the painting, not positions in the file: in a grid
        // 3 wide, the file's fourth cell is number 80.
        std::vector<std::pair<int, PaintedCell>> cells;   // cell number on the screen: want
        int32_t lines_not_loaded = 0;
        int32_t lines_cut = 0;
        bool cut_short = false;
    };
    const std::string palette(48, '\x3f');
    // In a compressed run the top two bits of the first byte give the kind and the low six the
    // length less one. 0x01 is 2 whole cells, 0x42 is 3 attributes for one character, 0x81 is 2
    // characters under one attribute, and 0xC3 is one cell 4 times: 2 + 3 + 2 + 4 fills the width
    // of 11. 0xC2 in a 2 by 2 grid fills cells 0, 1 and 80 and leaves the fourth missing, so
    // cut_short is set. A trailing character without its attribute is dropped here, whereas
    // parse_bin keeps it.
    const Case cases[] = {
        {"a palette and a font of 8 lines skipped", xbin_header(2, 1, 8, 1 | 2) + palette + std::string(8 * 256, '\xff') + "ab\x1e" "c",
         {{0, {'a', 'b'}}, {1, {0x1E, 'c'}}}},
        {"a font of 512 characters skipped", xbin_header(1, 1, 2, 2 | 16) + std::string(2 * 512, 'f') + "Z\x4f", {{0, {'Z', 0x4F}}}},
        {"a narrow grid: rows of 3 cells", xbin_header(3, 2, 16, 0) + "a\x01" "b\x02" "c\x03" "d\x04" "e\x05" "f\x06",
         {{2, {'c', 3}}, {80, {'d', 4}}, {82, {'f', 6}}, {3, {' ', 0x07}}}},
        {"compressed: each of the four kinds of run",
         xbin_header(11, 1, 16, 4) + std::string("\x01" "a\x1e" "b\x1f", 5) + std::string("\x42" "c\x01\x02\x03", 5) +
             std::string("\x81\x4f" "de", 4) + std::string("\xc3" "z\x70", 3),
         {{0, {'a', 0x1E}}, {1, {'b', 0x1F}}, {2, {'c', 1}}, {4, {'c', 3}}, {5, {'d', 0x4F}}, {6, {'e', 0x4F}},
          {7, {'z', 0x70}}, {10, {'z', 0x70}}, {11, {' ', 0x07}}, {80, {' ', 0x07}}}},
        {"compressed: a run crosses the end of a row", xbin_header(2, 2, 16, 4) + std::string("\xc2" "r\x20", 3),
         {{0, {'r', 0x20}}, {1, {'r', 0x20}}, {80, {'r', 0x20}}, {81, {' ', 0x07}}}, 0, 0, true},
        {"wider than 80: the rest of the row is counted", xbin_header(82, 2, 16, 0) + [] {
             std::string cells;
             // Two rows of 82 cells. Cell 81 is column 81 of row 0, past the edge, so that row
             // counts as cut. Row 1 loses only plain blanks there and does not.
             for (int i = 0; i < 164; ++i) cells += i == 81 ? std::string("x\x07") : std::string(" \x07");
             return cells;
         }(),
         {{79, {' ', 0x07}}}, 0, 1},
        {"taller than 23: the last row holding something counts", xbin_header(1, 40, 16, 0) + [] {
             std::string cells;
             // One cell a row. The x on row 30 makes rows 23 to 30 count, which is 8, and the
             // plain blanks on rows 31 to 39 add nothing. The blue blanks above row 23 are loaded.
             for (int i = 0; i < 40; ++i) cells += i == 30 ? std::string("x\x07") : std::string(i < 23 ? " \x1f" : " \x07");
             return cells;
         }(),
         {{0, {' ', 0x1F}}, {22 * 80, {' ', 0x1F}}}, 8},
        {"cut short: what is there is taken", xbin_header(80, 2, 16, 0) + "A\x1e" "B",
         {{0, {'A', 0x1E}}, {1, {' ', 0x07}}}, 0, 0, true},
        {"compressed and cut short", xbin_header(80, 1, 16, 4) + std::string("\xc3" "z", 2), {{0, {' ', 0x07}}}, 0, 0, true},
        {"no cells", xbin_header(0, 65535, 16, 0), {{0, {' ', 0x07}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string fault;
        const auto read = parse_xbin(c.bytes, &fault);
        ASSERT_TRUE(read) << fault;
        for (const auto& [at, want] : c.cells) {
            const PaintedCell got = read->cells.cells[at / 80][at % 80];
            EXPECT_EQ(int{got.character}, int{want.character}) << "cell " << at;
            EXPECT_EQ(int{got.attribute}, int{want.attribute}) << "cell " << at;
        }
        // Cases that name no counts still check them, against the defaults of 0 and false, so a
        // skipped palette or an empty grid must not be reported as a loss.
        EXPECT_EQ(read->lines_not_loaded, c.lines_not_loaded);
        EXPECT_EQ(read->lines_cut, c.lines_cut);
        EXPECT_EQ(read->cut_short, c.cut_short);
    }
}

TEST(XBinLoad, AHeaderThatCannotBeReadIsRefused) {
    struct Case {
        std::string bytes;
        const char* fault;
    };
    // Each piece before the cells must be whole. The header case has 7 of its 11 bytes, the
    // palette 47 of 48, the font one byte less than 16 * 256. Missing cells, by contrast, only set
    // cut_short in the test above.
    const Case cases[] = {
        {"XBIN", "it has no XBin signature"},
        {std::string("XBIN\x1a\x50\x00", 7), "its XBin header is cut short"},
        {xbin_header(80, 1, 16, 1) + std::string(47, '\0'), "its palette or font is cut short"},
        {xbin_header(80, 1, 16, 2) + std::string(16 * 256 - 1, '\0'), "its palette or font is cut short"},
    };
    for (const Case& c : cases) {
        std::string fault;
        EXPECT_FALSE(parse_xbin(c.bytes, &fault)) << c.fault;
        EXPECT_EQ(fault, c.fault);
    }
}

// --------------------------------------------------------------------------
// ANSI art

TEST(AnsiLoad, TheExportLoadedBackGivesEveryCellItCanCarry) {
    Painting p = coloured_painting();
    // Cells an ANSI reader acts on are written as '?', NUL as a blank.
    Painting carried = p;
    // `carried` is what the reader should find: the painting with the substitutions applied to
    // characters only. Attributes stay, so a replaced cell must still come back in its colour.
    for (auto& row : carried.cells)
        for (PaintedCell& cell : row) {
            switch (cell.character) {
            case 0x00: cell.character = ' '; break;
            case 0x07: case 0x08: case 0x09: case 0x0A: case 0x0D: case 0x1A: case 0x1B: cell.character = '?'; break;
            default: break;
            }
        }
    // A row filled to column 79 without colours tests the wrap: the end of that row must not start
    // a second new row, or everything below would load one row too low. `carried` was copied
    // earlier and needs the same row.
    for (int col = 0; col < 80; ++col) p.cells[10][col] = {static_cast<uint8_t>('A' + col % 26), 0x07};  // a full plain row
    for (int col = 0; col < 80; ++col) carried.cells[10][col] = p.cells[10][col];
    p.cells[23][0] = {'x', 0x07};   // row 23: in the file, not loaded
    const ArtRead read = parse_ansi_art(as(format_ansi, p));
    EXPECT_TRUE(same_rows(carried, read.cells, 0, 22));
    EXPECT_EQ(read.lines_not_loaded, 1);
    EXPECT_EQ(read.rows_given, 23);
}

// Positions in a sequence count from 1 and cell numbers from 0: ESC[3;5H is row 2, column 4. A
// missing parameter of a move is 1, so ESC[;3f is row 0, column 2. Each character also advances
// the cursor: after A at column 4, ESC[2C goes from 5 to 7. A character in column 79 leaves the
// cursor on its row until the next character arrives, which is why ESC[999D then puts B in cell 0
// and not in cell 80.
TEST(AnsiLoad, SequencesAsADosConsoleShowsThem) {
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::pair<int, PaintedCell>> cells;   // cell number on the screen: want
        int32_t lines_not_loaded = 0;
    };
    // ANSI numbers its colours in another order than the attribute byte does. In 1;5;33;44, 33
    // gives 6, bold adds 8, 44 gives 0x10 and blink 0x80: 0x9E. Dropping bold leaves 0x96,
    // dropping blink 0x16. A skipped 38;5;1 must take its parameters with it, or the 5 would blink
    // and the 1 brighten. A line feed also returns to column 0. With x on row 99 the count is 99 -
    // 23 + 1 = 77, and the move after it adds nothing because it writes nothing. At the row limit
    // it is 1,000,000 - 23 + 1 = 999,978.
    const Case cases[] = {
        {"colours: bold is bright, 5 blinks, 22 and 25 end them",
         "\x1b[1;5;33;44mA\x1b[22mB\x1b[25mC\x1b[0mD\x1b[mE\x1b[31mF\x1b[39;41mG\x1b[49mH",
         {{0, {'A', 0x9E}}, {1, {'B', 0x96}}, {2, {'C', 0x16}}, {3, {'D', 0x07}}, {4, {'E', 0x07}}, {5, {'F', 0x04}},
          {6, {'G', 0x47}}, {7, {'H', 0x07}}}},
        {"bright foregrounds 90-97, reverse, colours of 256 skipped",
         "\x1b[94mA\x1b[0;7;32mB\x1b[27mC\x1b[0;38;5;1mD\x1b[48;2;1;2;3mE",
         {{0, {'A', 0x09}}, {1, {'B', 0x20}}, {2, {'C', 0x02}}, {3, {'D', 0x07}}, {4, {'E', 0x07}}}},
        {"CUP, CUF, CUB, CUU, CUD and their defaults",
         "\x1b[3;5HA\x1b[2CB\x1b[3DC\x1b[AD\x1b[2BE\x1b[HF\x1b[;3fG\x1b[CH",
         {{2 * 80 + 4, {'A', 7}}, {2 * 80 + 7, {'B', 7}}, {2 * 80 + 5, {'C', 7}}, {1 * 80 + 6, {'D', 7}},
          {3 * 80 + 7, {'E', 7}}, {0, {'F', 7}}, {2, {'G', 7}}, {4, {'H', 7}}}},
        {"moves stop at the edges", "\x1b[999CA\x1b[999DB\x1b[9AC\x1b[2;200HD",
         {{79, {'A', 7}}, {0, {'B', 7}}, {1, {'C', 7}}, {159, {'D', 7}}}},
        {"CR, LF, tab, and saving the place", "ab\rc\nd\te\x1b[s\x1b[5;1Hf\x1b[ug",
         {{0, {'c', 7}}, {1, {'b', 7}}, {80, {'d', 7}}, {88, {'e', 7}}, {4 * 80, {'f', 7}}, {89, {'g', 7}}}},
        {"a character after column 79 wraps; CR LF there starts one row only",
         std::string(80, 'a') + "b" + std::string(79, 'c') + "\r\nd",
         {{79, {'a', 7}}, {80, {'b', 7}}, {159, {'c', 7}}, {160, {'d', 7}}, {240, {' ', 7}}}},
        {"0x1A ends the art", "A\x1a" "B\x1b[31mC", {{0, {'A', 7}}, {1, {' ', 7}}}},
        {"a SAUCE record without 0x1A ends it too", "AB" + std::string("SAUCE00") + std::string(121, 'x'),
         {{0, {'A', 7}}, {1, {'B', 7}}, {2, {' ', 7}}}},
        {"the comments before the SAUCE record are no art",
         "AB" + std::string("COMNT") + std::string(64, 'c') + "SAUCE00" + std::string(97, ' ') + '\x01' + std::string(23, ' '),
         {{0, {'A', 7}}, {1, {'B', 7}}, {2, {' ', 7}}}},
        {"other sequences and modes are skipped", "\x1b[2J\x1b[?7hA\x1b[KB\x1b(C\x1b",
         {{0, {'A', 7}}, {1, {'B', 7}}, {2, {'(', 7}}, {3, {'C', 7}}}},
        {"a sequence cut short ends the art", "A\x1b[3", {{0, {'A', 7}}, {1, {' ', 7}}}},
        {"rows below 22 up to the last holding something are counted",
         "\x1b[30;1Hx\x1b[40;1H \x1b[100;1Hx\x1b[200B",
         {{0, {' ', 7}}}, 77},
        {"huge parameters do not overflow: rows that far are row 1,000,000",
         "\x1b[99999999999999999999999999999CA\x1b[99999999999999999999;1Hx\x1b[99999999999B\x1b[99999999999Bx",
         {{79, {'A', 7}}}, 999978},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ArtRead read = parse_ansi_art(c.bytes);
        for (const auto& [at, want] : c.cells) {
            // Cells a case does not list are not compared, so the cases list blanks such as cell
            // 240 where something wrongly written would land.
            const PaintedCell got = read.cells.cells[at / 80][at % 80];
            EXPECT_EQ(int{got.character}, int{want.character}) << "cell " << at;
            EXPECT_EQ(int{got.attribute}, int{want.attribute}) << "cell " << at;
        }
        EXPECT_EQ(read.lines_not_loaded, c.lines_not_loaded);
    }
}

// --------------------------------------------------------------------------
// Which kind a file is

TEST(ScreenFileKind, BySignatureNameSizeAndSauce) {
    // Both records are 128 bytes, 7 + 87 + 2 + 32, and differ only in the two type bytes at
    // offsets 94 and 95. Under a .txt name 1 and 1 make the file ANSI, while 5 and 0x28 leave it
    // text.
    const std::string ansi_sauce = "SAUCE00" + std::string(87, ' ') + "\x01\x01" + std::string(32, '\0');
    const std::string bin_sauce = "SAUCE00" + std::string(87, ' ') + "\x05\x28" + std::string(32, '\0');
    struct Case {
        const char* name;
        uint64_t size;
        std::string head;
        std::string tail;
        ScreenFileKind kind;
    };
    // For a .bin name the size is weighed against the signature. 320 is a multiple of 160, so the
    // bytes are taken as cells that happen to spell XBIN; 331 is not, and the signature wins.
    // Without a signature 161 and 0 are no BIN sizes and fall to text. Extensions match in either
    // case but need their dot, and a record missing its first byte is no SAUCE record.
    const Case cases[] = {
        {"menu.txt", 300, std::string("XBIN\x1a", 5), "", ScreenFileKind::xbin},
        {"menu.bin", 320, std::string("XBIN\x1a", 5), "", ScreenFileKind::bin},
        {"menu.bin", 331, std::string("XBIN\x1a", 5), "", ScreenFileKind::xbin},
        {"menu.xb", 300, "XBIN!", "", ScreenFileKind::text},
        {"menu.bin", 4000, "ab", "", ScreenFileKind::bin},
        {"MENU.BIN", 160, "ab", "", ScreenFileKind::bin},
        {"menu.bin", 161, "ab", "", ScreenFileKind::text},
        {"menu.bin", 0, "", "", ScreenFileKind::text},
        {"menu.ans", 3, "abc", "abc", ScreenFileKind::ansi},
        {"art/Menu.Ans", 3, "abc", "abc", ScreenFileKind::ansi},
        {"menu.txt", 1000, "abc", ansi_sauce, ScreenFileKind::ansi},
        {"menu.txt", 1000, "abc", bin_sauce, ScreenFileKind::text},
        {"menu.txt", 1000, "abc", ansi_sauce.substr(1), ScreenFileKind::text},
        {"ans", 3, "abc", "abc", ScreenFileKind::text},
        {"menu.txt", 3, "abc", "abc", ScreenFileKind::text},
    };
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<int>(screen_file_kind(c.name, c.size, c.head, c.tail)), static_cast<int>(c.kind)) << c.name;
}

// Whole files as they are: the text save's layout is text under any name,
// and each near miss of it keeps the kind its name and size give.
TEST(ScreenFileKind, ATextLaidOutAsTheSaveWritesItIsText) {
    // Adds the line end after every row, the last included, which is how the text save ends its
    // files.
    const auto lines = [](std::initializer_list<std::string> rows, const char* end = "\r\n") {
        std::string bytes;
        for (const std::string& row : rows) bytes += row + end;
        return bytes;
    };
    const auto repeated = [](int count, const std::string& line) {
        std::string bytes;
        for (int i = 0; i < count; ++i) bytes += line;
        return bytes;
    };
    struct Case {
        const char* what;
        const char* name;
        std::string bytes;
        ScreenFileKind kind;
    };
    // Every .bin case comes to 160 bytes, for instance 2 * (78 + 2), 22 * 7 + 6 or 23 * 6 + 22, so
    // the size alone would say BIN. What makes it text is the layout: at most 23 lines of at most
    // 80 characters, each ended by CR LF, with no NUL. Each case expected to be BIN breaks one of
    // these rules and keeps the rest.
    const Case cases[] = {
        {"two rows of 78, 160 bytes", "menu.bin", lines({std::string(78, 'a'), std::string(78, 'b')}), ScreenFileKind::text},
        {"rows of 80 and 76", "MENU.BIN", lines({std::string(80, '\xDB'), std::string(76, '\xB0')}), ScreenFileKind::text},
        {"23 rows", "menu.bin", repeated(22, "abcde\r\n") + "abcd\r\n", ScreenFileKind::text},
        {"CR, 0x1A and ESC inside rows", "menu.bin", lines({"a\rb\x1a[" + std::string(73, 'c'), "\x1b[1;31m" + std::string(71, 'd')}),
         ScreenFileKind::text},
        {"a row beginning with an XBin signature", "menu.xb", lines({"XBIN\x1a\x50\x01\x01"}), ScreenFileKind::text},
        {"a saved text as ANSI art", "menu.ans", lines({"\x1b[0m", "x\ty\x1a"}), ScreenFileKind::text},
        {"line feeds alone", "menu.bin", lines({std::string(79, 'a'), std::string(79, 'b')}, "\n"), ScreenFileKind::bin},
        {"a line of 81", "menu.bin", lines({std::string(81, 'a'), std::string(75, 'b')}), ScreenFileKind::bin},
        {"24 lines", "menu.bin", repeated(23, "abcd\r\n") + std::string(20, 'e') + "\r\n", ScreenFileKind::bin},
        {"a NUL", "menu.bin", lines({std::string(78, 'a'), std::string(77, 'b') + '\0'}), ScreenFileKind::bin},
        {"the last line without its end", "menu.bin", lines({std::string(78, 'a')}) + std::string(80, 'b'), ScreenFileKind::bin},
        {"a line end without its line", "menu.ans", "\r\nabc\r\n\n", ScreenFileKind::ansi},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string_view file = c.bytes;
        // The tail is the last SAUCE_BYTES bytes, or the whole file when it is shorter, in which
        // case it overlaps the head.
        const std::size_t tail = file.size() > SAUCE_BYTES ? file.size() - SAUCE_BYTES : 0;
        if (std::string_view(c.name).ends_with("bin")) {
            ASSERT_EQ(file.size() % 160, 0u) << "a size BIN could have";
        }
        EXPECT_EQ(static_cast<int>(screen_file_kind(c.name, file.size(), file, file.substr(tail))), static_cast<int>(c.kind));
    }
    // The exports of a painting keep their kinds, whatever the painting
    // holds: NULs in the records, blanks at the end of the BIN.
    const Screen screen{coloured_painting(), {}};
    const std::pair<const char*, ScreenFileKind> exports[] = {
        {"xbin", ScreenFileKind::xbin}, {"bin", ScreenFileKind::bin}, {"ansi", ScreenFileKind::ansi}};
    for (const auto& [format, kind] : exports) {
        const ExportFormat* const export_format = find_export_format(format);
        // Must end the test, since the pointer is followed on the next line.
        ASSERT_NE(export_format, nullptr) << format;
        const std::string bytes = export_format->format(screen, {.title = "art"});
        const std::string_view file = bytes;
        const std::size_t tail = file.size() > SAUCE_BYTES ? file.size() - SAUCE_BYTES : 0;
        // Only the first SAVED_TEXT_MAX_BYTES go in as the head while the size is the whole
        // file's, so the kind has to come out right from the beginning, the tail and the size.
        EXPECT_EQ(static_cast<int>(screen_file_kind(std::string("art") + export_format->extension, file.size(),
                                                    file.substr(0, SAVED_TEXT_MAX_BYTES), file.substr(tail))),
                  static_cast<int>(kind))
            << format;
    }
}

TEST(ArtRead, WhatWasLeftOutInOneLine) {
    ArtRead read{};
    // An empty string means nothing was left out, so a caller can tell from it that there is
    // nothing to report.
    EXPECT_EQ(describe_art_read(read), "");
    read.lines_not_loaded = 1;
    EXPECT_EQ(describe_art_read(read), "1 line was not loaded");
    // With all three losses set, the order is fixed and the parts are joined by "; ". A count of 0
    // leaves its part out, as the line above shows, and the verb follows the number: 1 line was, 3
    // lines were.
    read.lines_not_loaded = 3;
    read.lines_cut = 2;
    read.cut_short = true;
    EXPECT_EQ(describe_art_read(read), "3 lines were not loaded; 2 lines were cut at column 80; the file ends before its last cells");
}

}  // namespace
