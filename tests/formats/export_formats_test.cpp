// The text, ANSI art, picture, page and JSON formats on small paintings: what
// an empty painting gives, the SAUCE record's fields, titles taken from file
// names that the XML and HTML readers must still take, and the JSON screen
// parsed back. Every glyph and colour
// of a full painting is read back by tests/e2e/test_formats.py.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

#include "formats/formats.h"
#include "support/screen.h"

namespace {

// Writes one cell per byte, rightward from (row, col), so text holds CP437 codes and not UTF-8,
// and col plus its length has to stay within the row. The cast keeps bytes such as 0xC9 positive
// where char is signed.
void paint(Painting& p, int row, int col, std::string_view text, uint8_t attribute = 0x07) {
    for (std::size_t i = 0; i < text.size(); ++i)
        p.cells[row][col + static_cast<int>(i)] = {static_cast<uint8_t>(text[i]), attribute};
}

// The formatter's bytes for the painting without fields, titled as an
// export to `file` is.
std::string as(Formatter format, const Painting& painting, std::string_view file) {
    return format({painting, {}}, {.title = format_title(file)});
}

// The record is the last 128 bytes. The result points into ansi, so the string has to outlive it,
// and a string under 128 bytes makes the start wrap and substr throw.
std::string_view sauce_of(const std::string& ansi) {
    return std::string_view(ansi).substr(ansi.size() - 128);
}

unsigned little_endian(std::string_view bytes) {
    unsigned value = 0;
    // Goes from the last byte, the most significant, down to the first: 50 00 in hex gives 0, then
    // 0x50, which is 80. The cast stops a byte above 0x7F from being sign-extended over the higher
    // bits.
    for (std::size_t i = bytes.size(); i-- > 0;) value = value << 8 | static_cast<unsigned char>(bytes[i]);
    return value;
}

TEST(TextFormat, RowsUpToTheLastUsedOneWithTheirTrailingBlanksCut) {
    Painting p = blank_painting();
    EXPECT_EQ(as(format_utf8_text, p, "x"), "") << "nothing painted, nothing written";
    paint(p, 0, 2, "MAIN MENU  ");
    // The length is given because the literal ends in a NUL that is part of the row. Both the
    // space and the 0x00 cell count as blank at a row's end, even on the blue background of 0x1F.
    paint(p, 2, 0, std::string_view("\xC9\xCD\xBB \x00", 5), 0x1F);
    // 0xFF is the no-break space, which is not cut as a blank: row 3 stays and is written as
    // U+00A0.
    paint(p, 3, 0, "\xFF");
    EXPECT_EQ(readable(as(format_utf8_text, p, "x")), readable("  MAIN MENU\n\n╔═╗\n\u00a0\n"));
}

TEST(AnsiFormat, AnEmptyPaintingIsAResetAndARecordOfNoRows) {
    const std::string ansi = as(format_ansi, blank_painting(), "empty.ans");
    // Four bytes of reset, the 0x1A and the 128 of the record. It has to hold before sauce_of is
    // used, hence ASSERT.
    ASSERT_EQ(ansi.size(), 4u + 1 + 128);
    EXPECT_EQ(ansi.substr(0, 5), "\x1b[0m\x1a");
    EXPECT_EQ(little_endian(sauce_of(ansi).substr(90, 4)), 4u) << "file size: what stands before 0x1A";
    EXPECT_EQ(little_endian(sauce_of(ansi).substr(98, 2)), 0u) << "rows";
}

TEST(AnsiFormat, SauceRecordFields) {
    Painting p = blank_painting();
    // Row 2 is the third row, so the record has to give 3 rows although the first two are blank.
    paint(p, 2, 0, "X", 0x1F);
    const std::string ansi = as(format_ansi, p, "forms/menu.ans");
    const std::string_view sauce = sauce_of(ansi);
    EXPECT_EQ(sauce.substr(0, 7), "SAUCE00");
    // The title field is 35 bytes wide, filled up with spaces and not NULs: 4 for menu and 31
    // blanks. The directory and the extension are gone.
    EXPECT_EQ(sauce.substr(7, 35), "menu" + std::string(31, ' '));
    EXPECT_EQ(sauce.substr(42, 48), std::string(48, ' ')) << "author, group and date left blank";
    // 129 is the record's 128 bytes and the 0x1A before it, neither of which counts as file size.
    EXPECT_EQ(little_endian(sauce.substr(90, 4)), ansi.size() - 129);
    EXPECT_EQ(sauce.substr(94, 2), "\x01\x01") << "character data, ANSI";
    EXPECT_EQ(little_endian(sauce.substr(96, 2)), 80u);
    EXPECT_EQ(little_endian(sauce.substr(98, 2)), 3u);
    EXPECT_EQ(sauce.substr(104, 2), std::string(2, '\0')) << "no comments, no flags";
    // The font name takes the last 22 bytes, 106 to 127, and is filled up with NULs, unlike the
    // title: 7 letters and 15 zeros.
    EXPECT_EQ(sauce.substr(106), std::string("IBM VGA") + std::string(15, '\0'));
}

TEST(AnsiFormat, TitleFromTheFileName) {
    struct Case {
        const char* name;
        std::string title;
    };
    // The record's title is in CP437: é becomes the single byte 0x82, while ☺ and the euro sign
    // each become one question mark. A name that is nothing but an extension is kept whole, and a
    // long one is cut at 35 bytes.
    const Case cases[] = {
        {"menu.ans", "menu"},
        {"dir.d/menu", "menu"},
        {".ans", ".ans"},
        {"caf\xC3\xA9.ans", "caf\x82"},
        {"\xE2\x98\xBA \xE2\x82\xAC", "? ?"},
        {"a-title-that-runs-on-well-past-thirty-five-bytes.ans", "a-title-that-runs-on-well-past-thir"},
    };
    for (const Case& c : cases) {
        const std::string ansi = as(format_ansi, blank_painting(), c.name);
        // The padding is counted from the expected title, which therefore must not be longer than
        // 35 bytes, or the subtraction wraps.
        EXPECT_EQ(sauce_of(ansi).substr(7, 35), c.title + std::string(35 - c.title.size(), ' ')) << c.name;
    }
}

TEST(ProcedureNameOfFile, IsTheLastPartUpToItsFirstDot) {
    const struct {
        const char* path;
        const char* name;
    } cases[] = {
        {"menu.txt", "menu"}, {"forms/order_form.v2.txt", "order_form"}, {"../x/y_1", "y_1"},
        {"", ""},             {".txt", ""},                             {"menu.d/form", "form"},
        {"forms/", ""},       {"2menu.txt", "2menu"},
    };
    for (const auto& c : cases) EXPECT_EQ(procedure_name_of_file(c.path), c.name) << "'" << c.path << "'";
}

TEST(PictureAndPage, TitlesAreEscapedAndBadBytesReplaced) {
    struct Case {
        const char* name;
        const char* title;
    };
    // Each bad byte gives its own question mark: two for a three-byte sequence cut short, three
    // for an encoded surrogate. The control byte 0x01 is valid UTF-8 but not allowed in XML 1.0,
    // so it is replaced too. Well-formed sequences of two and four bytes pass unchanged.
    const Case cases[] = {
        {"a<b>&c.svg", "a&lt;b&gt;&amp;c"},
        {"bad\xFF\x01.html", "bad??"},
        {"caf\xC3\xA9.html", "caf\xC3\xA9"},
        {"cut\xE2\x94", "cut??"},
        {"overlong\xC0\xAF", "overlong??"},
        {"surrogate\xED\xA0\x80", "surrogate???"},
        {"astral\xF0\x9F\x98\x80", "astral\xF0\x9F\x98\x80"},
    };
    for (const Case& c : cases) {
        const std::string want = std::string("<title>") + c.title + "</title>";
        EXPECT_NE(as(format_svg, blank_painting(), c.name).find(want), std::string::npos) << c.name;
        EXPECT_NE(as(format_html, blank_painting(), c.name).find(want), std::string::npos) << c.name;
    }
}

TEST(PictureAndPage, MarkupInThePaintingIsText) {
    Painting p = blank_painting();
    // The text already holds an entity, whose ampersand has to be escaped again, giving &amp;amp;,
    // so that a reader shows the five characters as painted.
    paint(p, 0, 0, "</pre><b>&amp;");
    const std::string escaped = "&lt;/pre&gt;&lt;b&gt;&amp;amp;";
    EXPECT_NE(as(format_html, p, "x").find(escaped), std::string::npos);
    EXPECT_NE(as(format_svg, p, "x").find(escaped), std::string::npos);
}

TEST(JsonScreen, RowsAttributesAndFieldsParseBack) {
    // The values are name, row, col, width and height. notes covers rows 5 to 22 and all 80
    // columns, so it ends exactly on the painting's last cell.
    const std::vector<DataField> two_fields = {{"customer", 3, 10, 10, 1}, {"notes", 5, 0, 80, 18}};
    Painting painting = blank_painting();
    painting.cells[0][0] = {0xC9, 0x1E};   // ╔ yellow on blue
    painting.cells[0][1] = {'A', 0x07};
    painting.cells[22][79] = {0x01, 0x70};   // ☺ on the last painted cell
    painting.cells[23][0] = {'X', 0x07};     // below the painting: not written
    const auto document = nlohmann::json::parse(format_json_screen({painting, two_fields}, {}));
    EXPECT_EQ(document["version"], 1);
    EXPECT_EQ(document["columns"], 80);
    // The sizes are asserted before indexing because document is const, and its operator[] does
    // not check an index past the end.
    ASSERT_EQ(document["rows"].size(), 23u);
    // Rows are 80 characters long, not 80 bytes: ╔ takes three bytes in UTF-8, so this one is 82
    // bytes. Trailing blanks are kept, unlike in the text format.
    EXPECT_EQ(document["rows"][0], "╔A" + std::string(78, ' '));
    EXPECT_EQ(document["rows"][22], std::string(79, ' ') + "☺");
    ASSERT_EQ(document["attributes"].size(), 23u);
    EXPECT_EQ(document["attributes"][0][0], 0x1E);
    EXPECT_EQ(document["attributes"][22][79], 0x70);
    ASSERT_EQ(document["fields"].size(), 2u);
    EXPECT_EQ(document["fields"][1]["name"], "notes");
    EXPECT_EQ(document["fields"][1]["height"], 18);
}

}  // namespace
