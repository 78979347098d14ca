// What F9 writes, and what the `text` export writes, comes back cell for cell
// when it is read as F8, the command line's FILE and --export read it.
#include "formats/formats.h"
#include "screenfile_fixture.h"
#include "support/screen.h"

namespace {

using Rows = std::vector<std::string>;

// A painting of blanks with `rows` written from column 0.
Painting painting_of(const Rows& rows) {
    Painting painting;
    for (auto& row : painting.cells)
        for (PaintedCell& cell : row) cell = {' ', LOAD_ATTRIBUTE};
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            painting.cells[r][c].character = static_cast<uint8_t>(rows[r][c]);
    return painting;
}

// The painting the file's bytes give when read back by the rule.
Painting read_back(const std::string& bytes) {
    make_file("back.txt", bytes);
    DosFile* const file = dos_fopen("back.txt", "r");
    EXPECT_NE(file, nullptr);
    if (file == nullptr) return painting_of({});
    char rows[23][82];
    const ScreenRead read = read_screen_rows(file, rows);
    EXPECT_EQ(dos_fclose(file), 0);
    EXPECT_EQ(read.lines_not_loaded, 0u);
    return painting_of_rows(rows, read);
}

// Success when rows 0 to 22 hold the same characters; else the first cell that differs.
::testing::AssertionResult same_characters(const Painting& expected, const Painting& actual) {
    for (int r = 0; r <= LAST_PAINT_ROW; ++r)
        for (int c = 0; c < PAINTING_COLS; ++c)
            if (expected.cells[r][c].character != actual.cells[r][c].character)
                return ::testing::AssertionFailure()
                       << "row " << r << ", column " << c << ": expected 0x" << std::hex
                       << int{expected.cells[r][c].character} << ", read back 0x" << int{actual.cells[r][c].character};
    return ::testing::AssertionSuccess();
}

std::string f9_bytes(const Painting& painting) { return format_cp437_text(Screen{painting, {}}, {}); }
std::string text_export_bytes(const Painting& painting) { return format_utf8_text(Screen{painting, {}}, {}); }

struct PaintingCase {
    const char* name;
    Rows rows;
};

std::ostream& operator<<(std::ostream& os, const PaintingCase& c) { return os << c.name; }

const PaintingCase painting_cases[] = {
    {"a double line after a letter (CD BB)", {"x\xCD\xBB"}},
    {"a 2 x 2 box at columns 78 and 79", {std::string(78, ' ') + "\xC9\xBB", std::string(78, ' ') + "\xC8\xBC"}},
    {"a single corner after a word (C4 BF)", {"Total \xC4\xBF"}},
    {"a T pair between letters (C3 B4)", {"A\xC3\xB4" "B"}},
    {"four-byte UTF-8 look-alike (F0 9F 98 80)", {"\xF0\x9F\x98\x80"}},
    {"a byte-order mark look-alike after a blank", {" \xEF\xBB\xBF"}},
    {"rows of 79 and 80 characters", {std::string(79, '\xB0'), std::string(80, '\xDB'), "end"}},
    {"all 23 rows with a gap", [] {
         Rows rows(23, "");
         for (int r = 0; r < 23; r += 2) rows[static_cast<std::size_t>(r)] = "\xCD\xBB row " + std::to_string(r);
         return rows;
     }()},
};

class ReadBackTest : public ScreenfileTest, public ::testing::WithParamInterface<PaintingCase> {};

TEST_P(ReadBackTest, F9AndTheTextExportComeBack) {
    const Painting painting = painting_of(GetParam().rows);
    EXPECT_TRUE(same_characters(painting, read_back(f9_bytes(painting)))) << "F9";
    EXPECT_TRUE(same_characters(painting, read_back(text_export_bytes(painting)))) << "text export";
}

INSTANTIATE_TEST_SUITE_P(Paintings, ReadBackTest, ::testing::ValuesIn(painting_cases));

// Every byte but 0 in every position of a short row, with a second row after
// it. F9 writes a cell of 10 as a blank (a text line cannot hold it); the
// text export keeps it as its glyph.
TEST_F(ScreenfileTest, EveryByteInEveryPositionComesBack) {
    for (int byte = 1; byte < 256; ++byte) {
        for (std::size_t at = 0; at < 4; ++at) {
            std::string row = "abcd";
            row[at] = static_cast<char>(byte);
            const Painting painting = painting_of({row, "second"});
            std::string f9_row = row;
            if (byte == '\n') f9_row[at] = ' ';
            SCOPED_TRACE(testing::Message() << "byte 0x" << std::hex << byte << " at column " << at);
            ASSERT_TRUE(same_characters(painting_of({f9_row, "second"}), read_back(f9_bytes(painting)))) << "F9";
            ASSERT_TRUE(same_characters(painting, read_back(text_export_bytes(painting)))) << "text export";
        }
    }
}

}  // namespace
