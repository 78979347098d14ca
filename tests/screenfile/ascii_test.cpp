// ASCII save, load and print as the editor runs them from its key table.
#include <sys/stat.h>

#include <cstring>

#include "screenfile_fixture.h"

namespace {

// The helpers save() and load() go through the file dialog, so these tests cover the typed name
// and the answering keys as well as the file's bytes.
class AsciiTest : public ScreenfileTest {
protected:
    // F9 into a new file through the dialog.
    void save_new(const std::string& name) { save(name, '1'); }
    // Every cell of rows 0 to 22 holds a letter.
    void paint_background() {
        // Row 0 is all 'a' and row 22 all 'w'. With 23 rows and 26 letters no two rows share a
        // letter, so text that lands in a wrong row shows up.
        for (int r = 0; r <= 22; ++r) paint(r, 0, std::string(80, static_cast<char>('a' + r % 26)));
    }
    // Has to use the same formula as paint_background, since it gives the expected text of rows a
    // load leaves alone.
    std::string background_row(int r) { return std::string(80, static_cast<char>('a' + r % 26)); }
};

// Blanks at the end of a row are dropped, blanks before text are kept, and the unused row 3
// becomes a bare line end. Nothing is written for the rows below row 4, the last one used,
// although the cursor stands on row 5.
TEST_F(AsciiTest, SaveWritesTheUsedRowsAsLines) {
    paint(0, 0, "first");
    paint(1, 3, "\xC9\xCD\xBB");
    paint(2, 0, std::string(79, 'x'));
    paint(4, 0, std::string(79, 'y') + "Y");
    place_cursor(5, 7, &main_window);
    save_new("scr.txt");
    EXPECT_EQ(readable(file_bytes("scr.txt")),
              readable("first\r\n   \xC9\xCD\xBB\r\n" + std::string(79, 'x') + "\r\n\r\n" + std::string(79, 'y') + "Y\r\n"));
    // The cursor stays where the user left it.
    EXPECT_EQ(main_window.row, 5);
    EXPECT_EQ(main_window.col, 7);
}

// The file is created all the same, with no bytes at all rather than a single line end.
TEST_F(AsciiTest, SaveOfAnEmptyScreenLeavesAnEmptyFile) {
    save_new("empty.txt");
    EXPECT_TRUE(file_exists("empty.txt"));
    EXPECT_EQ(file_bytes("empty.txt"), "");
}

// The awkward rows are the full ones. The lone Q in column 79 is saved as 79 blanks and the Q, an
// 80-character line, and its line end must not cost an extra row when loaded. The text at the end
// of row 22 does the same at the bottom, where an extra step could move the whole screen.
TEST_F(AsciiTest, SaveThenClearThenLoadGivesEveryCharacterBack) {
    paint(0, 0, "  leading and between   words");
    paint(3, 0, std::string(79, '7'));
    paint(4, 0, std::string(79, '8') + "9");
    paint(10, 5, "\xDA\xC4\xBF\x01\xFE");
    paint(12, 79, "Q");   // alone in its row
    paint(22, 78, "ab");
    const Snapshot painted = Snapshot::take();
    save_new("round.txt");
    // Without this the comparison would pass even if the load did nothing.
    clear_window(&main_window);
    load("round.txt");
    EXPECT_TRUE(same_screen(painted, Snapshot::take(), 0, 22)) << "after the load";
}

// Character 10 written as it stands would break the row into two lines when the file is loaded
// again, so a blank takes its place and the notice gives the number of cells.
TEST_F(AsciiTest, LineFeedCellsAreSavedAsBlanksAndTheUserIsTold) {
    struct Case {
        std::vector<int> cols;   // of row 1 holding character 10
        const char* notice;
        std::string line;
    };
    // In the second case column 0 loses its 'a', column 2 was a blank anyway and column 5 lies
    // after the text. That last cell is dropped from the line as a trailing blank, yet it is still
    // counted, which makes 3.
    const Case cases[] = {
        {{2}, "1 cell with character 10 was written as a blank", "ab cd"},
        {{0, 2, 5}, "3 cells with character 10 were written as blanks", " b cd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notice);
        // Rebuilds the whole starting state, because each case runs the save twice: once with no
        // key for the notice, so that it can be looked at, and once with a key to dismiss it.
        auto paint_case = [&] {
            boot();
            paint(0, 0, "top");
            paint(1, 0, "ab cd");
            for (int col : c.cols) {
                set_cursor(1, static_cast<int16_t>(col), &main_window);
                put_char('\n', &main_window);
            }
            place_cursor(0, 0, &main_window);
            ::unlink("lf.txt");
            type("lf.txt");
            keys({keys::enter, keys::ch('1')});
        };
        paint_case();
        // The queued keys end with the dialog's answer, so the run stops unfinished at the notice.
        // The file is already complete by then.
        EXPECT_FALSE(run(ascii_save)) << "the notice waits for a key";
        EXPECT_EQ(readable(file_bytes("lf.txt")), readable("top\r\n" + c.line + "\r\n"));
        EXPECT_EQ(screen_char(20, 0), 0xC9);
        // One cell more than the notice is compared, so that text running on after it would be
        // noticed.
        EXPECT_EQ(cells_text(21, 7, static_cast<int>(std::strlen(c.notice)) + 1), std::string(c.notice) + " ");
        EXPECT_EQ(cells_text(22, 7, 26), "Press any key to continue.");
        EXPECT_EQ(cells_text(24, 19, 24), "INSTRUCT:        ANY KEY") << "the status line names the key";

        paint_case();
        const Snapshot painted = Snapshot::take();
        // Queued behind the dialog's keys, so it is the notice that reads it. Afterwards the rows
        // the notice covered must be back as they were.
        keys({keys::ch(' ')});
        ASSERT_TRUE(run(ascii_save));
        EXPECT_TRUE(same_screen(painted, Snapshot::take(), 0, 23)) << "after the notice";
        expect_no_keys_left();
    }

    // Nothing to tell: no notice, no key read.
    boot();
    paint(0, 0, "plain");
    ::unlink("lf.txt");
    type("lf.txt");
    keys({keys::enter, keys::ch('1')});
    // Finishing with only the dialog's keys queued proves that no notice was waiting.
    ASSERT_TRUE(run(ascii_save));
    expect_no_keys_left();
}

// Rows not listed are expected to keep their background, and the last two numbers give the
// cursor's row and column after the load.
struct LoadCase {
    const char* name;
    std::string file;
    std::vector<std::string> rows;   // rows 0.. as expected on the screen, the rest untouched
    int cursor_row;
    int cursor_col;
};

std::ostream& operator<<(std::ostream& out, const LoadCase& c) {
    return out << c.name;
}

class LoadCases : public AsciiTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadCases, TheFileIsLaidOverTheScreen) {
    const LoadCase& c = GetParam();
    make_file("in.txt", c.file);
    // Makes visible what the load leaves alone: the rest of a short line, empty lines and the rows
    // after the last line.
    paint_background();
    load("in.txt");
    for (int r = 0; r <= 22; ++r) {
        const std::string want =
            r < static_cast<int>(c.rows.size()) ? c.rows[static_cast<size_t>(r)] : background_row(r);
        EXPECT_EQ(readable(cells_text(r, 0, 80)), readable(want)) << "row " << r;
    }
    // Nothing may spill over below row 22, even when the file has more lines than the window has
    // rows.
    EXPECT_EQ(cells_text(23, 0, 80), std::string(80, ' ')) << "row 23";
    EXPECT_EQ(current_window->row, c.cursor_row);
    EXPECT_EQ(current_window->col, c.cursor_col);
}

// The text must be at most 80 characters long, or the unsigned subtraction wraps. over(1, "R") is
// an R followed by 79 times 'b'.
std::string over(int r, const std::string& text) {
    return text + std::string(80 - text.size(), static_cast<char>('a' + r % 26));
}

std::string numbered_lines(int count) {
    std::string file;
    for (int i = 0; i < count; ++i) file += "line " + std::to_string(i) + "\r\n";
    return file;
}

// The screen that numbered_lines with the same count should give, as long as the count is at most
// 23.
std::vector<std::string> numbered_rows(int count) {
    std::vector<std::string> rows;
    for (int i = 0; i < count; ++i) rows.push_back(over(i, "line " + std::to_string(i)));
    return rows;
}

// The cursor tells how wraps and line ends were counted. A line of 80 characters and its line end
// use one row together, so with "next" the cursor ends on row 2; a line of 100 uses two rows and
// gives row 3. Without a final line end the cursor stays behind the text, as in 0, 3 for "abc".
const LoadCase load_cases[] = {
    {"a 100-character line fills two rows",
     std::string(80, 'L') + std::string(20, 'R') + "\r\nnext\r\n",
     {std::string(80, 'L'), over(1, std::string(20, 'R')), over(2, "next")}, 3, 0},
    {"an 81-character line gives its last character to the next row",
     std::string(80, 'L') + "R\r\nnext\r\n", {std::string(80, 'L'), over(1, "R"), over(2, "next")}, 3, 0},
    {"an 80-character line keeps its line end", std::string(80, 'L') + "\r\nnext\r\n",
     {std::string(80, 'L'), over(1, "next")}, 2, 0},
    {"a carriage return without line feed is a character", "a\rb\r\n", {over(0, "a\rb")}, 1, 0},
    {"a tab is a character", "a\tb\r\n", {over(0, "a\tb")}, 1, 0},
    {"0x1A before text is a character, 0x1A padding ends the file", "one\r\ntwo\x1A\x1Athree\r\n\x1A\x1A",
     {over(0, "one"), over(1, "two\x1A\x1Athree")}, 2, 0},
    {"an empty line leaves its row", "one\r\n\r\nthree\r\n", {over(0, "one"), over(1, ""), over(2, "three")}, 3, 0},
    {"fewer than 23 lines leave the other rows", numbered_lines(2), numbered_rows(2), 2, 0},
    {"only the first 23 of 30 lines are read; the cursor stays on row 22", numbered_lines(30), numbered_rows(23), 22,
     0},
    {"a last line without line end", "abc", {over(0, "abc")}, 0, 3},
};

INSTANTIATE_TEST_SUITE_P(Files, LoadCases, ::testing::ValuesIn(load_cases));

TEST_F(AsciiTest, LoadWritesInTheWindowAttribute) {
    make_file("in.txt", "xyz\r\n");
    load("in.txt");
    for (int c = 0; c < 3; ++c) EXPECT_EQ(screen_attr(0, c), screen_attribute(main_window.attr, &main_window));
}

// Giving up takes Esc and then q, in either case. One snapshot taken at the start serves for both
// dialogs, so neither the cancelled save nor the cancelled load may leave a trace in rows 0 to 23.
TEST_F(AsciiTest, GivingUpInTheDialogWritesAndReadsNothing) {
    make_file("in.txt", "data\r\n");
    paint(0, 0, "painted");
    const Snapshot before = Snapshot::take();

    type("out.txt");
    keys({keys::esc, keys::ch('q')});
    ASSERT_TRUE(run(ascii_save));
    EXPECT_FALSE(file_exists("out.txt"));

    type("in.txt");
    keys({keys::esc, keys::ch('Q')});
    ASSERT_TRUE(run(ascii_load));
    // Rows 0 to 23; the status line named the dialog's keys.
    EXPECT_TRUE(same_screen(before, Snapshot::take(), 0, 23)) << "after giving up the load";
    // A cancelled load must also leave load_mode at 0, or the editor would carry on as if a load
    // were under way.
    EXPECT_EQ(load_mode, 0);
    expect_no_keys_left();
}

class PrintTest : public AsciiTest {
protected:
    // PATH is replaced, not extended, so print_screen can only find the lp that spooler() puts
    // into bin and a test never reaches a real printer.
    void SetUp() override {
        AsciiTest::SetUp();
        ASSERT_EQ(::mkdir("bin", 0755), 0);
        ::setenv("PATH", (scratch_ + "/bin").c_str(), 1);
    }
    // The script keeps its input in the file job and ends with the given status. It names /bin/cat
    // in full because PATH holds nothing but bin, and it needs mode 0755 to be run.
    void spooler(int status) {
        make_file("bin/lp",
                  "#!/bin/sh\n/bin/cat > " + scratch_ + "/job\nexit " + std::to_string(status) + "\n", 0755);
    }
};

TEST_F(PrintTest, PrintTellsOfLineFeedCellsAfterTheJob) {
    paint(0, 0, "xzy");
    set_cursor(0, 1, &main_window);
    put_char('\n', &main_window);
    spooler(0);
    EXPECT_FALSE(run(print_screen)) << "the notice waits for a key";
    // The job is complete although the run is still waiting, since the notice comes only after the
    // spooler has been fed.
    EXPECT_EQ(readable(file_bytes("job")), readable("x y\r\n"));
    EXPECT_EQ(cells_text(21, 7, 47), "1 cell with character 10 was written as a blank");
}

TEST_F(PrintTest, PrintSendsTheLinesThatSaveWrites) {
    paint(0, 0, "  title");
    paint(2, 10, "\xC9\xCD\xBB   ");
    paint(3, 0, std::string(79, 'p') + "P");
    place_cursor(5, 7, &main_window);
    spooler(0);
    ASSERT_TRUE(run(print_screen));
    expect_no_keys_left();
    // Saves the same, unchanged screen after printing, so both outputs can be compared byte for
    // byte.
    save_new("same.txt");
    EXPECT_EQ(readable(file_bytes("job")), readable(file_bytes("same.txt")));
    // Pins the first line to fixed text, as two empty files would be equal too.
    EXPECT_EQ(file_bytes("job").substr(0, 9), "  title\r\n");
    EXPECT_EQ(main_window.row, 5);
    EXPECT_EQ(main_window.col, 7);
}

}  // namespace
