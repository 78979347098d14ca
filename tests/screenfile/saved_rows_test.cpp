// Which rows of the screen F9 and F7 write and how each row ends: the rows up
// to the last used one, each without its trailing blanks.
#include "screenfile_fixture.h"

namespace {

class SavedRowsTest : public ScreenfileTest {
protected:
    // F9 into rows.txt and F7 into rows.c through their dialogs, the files
    // replaced when they are there.
    void save_both() {
        save("rows.txt", file_exists("rows.txt") ? '2' : '1');
        type("rows.c");
        keys({keys::enter, keys::ch(file_exists("rows.c") ? '2' : '1')});
        type("p");
        keys({keys::enter});
        ASSERT_TRUE(run(save_as_c));
        expect_no_keys_left();
    }
    // What F9 and F7 write of `rows`: the lines, and the procedure with the
    // rows between the quotes (a row shorter than the screen ends in CR LF).
    static std::string text_of(const std::vector<std::string>& rows) {
        std::string text;
        for (const std::string& row : rows) text += row + "\r\n";
        return text;
    }
    static std::string procedure_of(const std::vector<std::string>& rows) {
        std::string text = "void p ()\r\n{\r\n";
        for (const std::string& row : rows) text += "cprintf(\"" + row + (row.size() < 80 ? "\\r\\n" : "") + "\");\r\n";
        return text + "return;\r\n}\r\n\r\n\r\n";
    }
};

struct Paint {
    int row;
    int col;
    std::string text;
};

const std::string row_0_to_78(79, 'm');
const std::string full_row = std::string(79, 'f') + "F";

TEST_F(SavedRowsTest, RowsAreTrimmedUpToTheLastUsedRow) {
    struct Case {
        const char* name;
        std::vector<Paint> paint;
        std::vector<std::string> rows;   // rows 0 to the last used one
    };
    const Case cases[] = {
        {"nothing painted", {}, {}},
        {"only row 5", {{5, 0, "AB"}}, {"", "", "", "", "", "AB"}},
        {"blank row between painted rows", {{0, 0, "x"}, {2, 4, "y"}}, {"x", "", "    y"}},
        {"leading blanks stay", {{0, 0, "   X"}}, {"   X"}},
        {"blanks between words stay, trailing ones go", {{0, 0, "a  b"}, {0, 20, "c"}}, {"a  b                c"}},
        {"column 79 alone makes the row used", {{3, 0, "a"}, {5, 79, "Z"}},
         {"", "", "", "a", "", std::string(79, ' ') + "Z"}},
        {"column 79 above the last used row stays", {{0, 79, "Z"}, {1, 0, "b"}}, {std::string(79, ' ') + "Z", "b"}},
        {"columns 0 to 78", {{0, 0, row_0_to_78}}, {row_0_to_78}},
        {"all 80 columns", {{22, 0, full_row}}, [] {
             std::vector<std::string> rows(22);
             rows.push_back(full_row);
             return rows;
         }()},
        {"box characters at the end are kept", {{1, 2, "\xC9\xCD\xBB"}}, {"", "  \xC9\xCD\xBB"}},
        {"character 255 is not a blank", {{4, 3, "\xFF"}}, {"", "", "", "", "   \xFF"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear_window(&main_window);
        for (const Paint& p : c.paint) paint(p.row, p.col, p.text);
        save_both();
        EXPECT_EQ(readable(file_bytes("rows.txt")), readable(text_of(c.rows)));
        EXPECT_EQ(readable(file_bytes("rows.c")), readable(procedure_of(c.rows)));
    }
}

TEST_F(SavedRowsTest, ACellHoldingZeroMakesTheRowUsedAndEndsItsText) {
    paint(6, 0, "ab");
    paint(6, 20, "cd");
    set_cursor(6, 10, &main_window);
    put_char(0, &main_window);
    place_cursor(0, 0, &main_window);
    save_both();
    // The blanks before the zero are trailing.
    const std::vector<std::string> rows = {"", "", "", "", "", "", "ab"};
    EXPECT_EQ(readable(file_bytes("rows.txt")), readable(text_of(rows)));
    EXPECT_EQ(readable(file_bytes("rows.c")), readable(procedure_of(rows)));
}

TEST_F(SavedRowsTest, TheCursorStaysWhereItWas) {
    paint(3, 3, "x");
    place_cursor(5, 7, &main_window);
    save_both();
    EXPECT_EQ(main_window.row, 5);
    EXPECT_EQ(main_window.col, 7);
}

// The cells past a 40-column screen's edge hold 0: no row is blank, and
// every row's text ends at its 41st cell. The dialogs do not fit that
// screen, so the screen the saves read is formatted as they format it.
TEST_F(SavedRowsTest, OnA40ColumnScreenEveryRowCountsAsUsed) {
    MachineConfig config;
    config.video_mode = 1;
    boot(config);
    const Screen screen = read_screen();
    EXPECT_EQ(format_cp437_text(screen, {}), text_of(std::vector<std::string>(23)));
    EXPECT_EQ(find_export_format("c-conio")->format(screen, {.procedure = "p"}),
              procedure_of(std::vector<std::string>(23)));
}

}  // namespace
