// The file-name and procedure-name dialogs: their texts and places, every
// way through them, and the screen they give back.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "screenfile_fixture.h"

namespace {

// Expected wording at a screen position, which expect_texts compares cell by cell. The check also
// covers the cells after the wording up to column 75, so an empty text is useful too: {21, 2, ""}
// demands 74 blank cells in row 21.
struct Text {
    int row;   // screen row and column
    int col;
    std::string text;
};

// Base of the dialog tests. A dialog runs on queued keys: run() is true when it ended and false
// when it wanted a key that was not there. After the first kind the old screen must be back; after
// the second the dialog still stands on the screen and its cells can be read. A test that has left
// a dialog waiting calls restart() before it uses file_dialog() again, since that compares against
// before_.
class DialogTest : public ScreenfileTest {
protected:
    void SetUp() override {
        ScreenfileTest::SetUp();
        paint_background();
    }
    // After a dialog left waiting: a fresh machine with the same background.
    void restart() {
        boot();
        paint_background();
    }
    void paint_background() {
        // Something under the dialog to give back.
        for (int r = 0; r <= 22; ++r) {
            std::string row;
            // Neighbouring cells differ, so a background given back one row or column off is
            // noticed. Each row starts three letters further on: row 0 with A, row 1 with D. Cell
            // (14, 78) gets (42 + 78) % 26 = 16, a Q.
            for (int c = 0; c < 80; ++c) row += static_cast<char>('A' + (r * 3 + c) % 26);
            paint(r, 0, row);
        }
        // Taken after the painting, so that the pattern is part of what a dialog has to restore.
        // Row 23 is not painted but is compared as the boot left it.
        before_ = Snapshot::take();
    }
    // Runs the file-name dialog to its end; the screen must be back as it was.
    int16_t file_dialog() {
        // The tests expect 0 for a dialog carried through and 1 for one given up. With -99 as the
        // start value, a dialog that stops to wait also fails the caller's check of the result.
        int16_t result = -99;
        EXPECT_TRUE(run([&] { result = file_name_dialog(); })) << "the dialog waited for more keys";
        expect_no_keys_left();
        // Rows 0 to 23; the status line named the dialog's keys.
        EXPECT_TRUE(same_screen(before_, Snapshot::take(), 0, 23)) << "after the dialog";
        // Holds for loads as well: a test that set load_mode to 1 finds it 0 afterwards and must
        // set it again before its next load.
        EXPECT_EQ(load_mode, 0) << "load_mode after the dialog";
        return result;
    }
    // Runs the file-name dialog until it waits for a key that is not queued.
    void file_dialog_until_waiting() {
        EXPECT_FALSE(run(file_name_dialog)) << "the dialog ended";
    }
    // On a fresh machine, with f.txt there or not and load_mode `load`: the
    // dialog given "f.txt" and then `then`, run until it waits.
    void wait_after_name(bool exists, int16_t load, const std::vector<uint16_t>& then) {
        restart();
        ::unlink("f.txt");
        if (exists) make_file("f.txt", "x");
        load_mode = load;
        type("f.txt");
        for (uint16_t k : then) headless_push_key(k);
        file_dialog_until_waiting();
    }
    void expect_texts(const std::vector<Text>& texts) {
        for (const Text& t : texts) {
            // Compares exactly as many cells as the text has characters, starting at its column.
            EXPECT_EQ(cells_text(t.row, t.col, static_cast<int>(t.text.size())), t.text)
                << "at (" << t.row << ", " << t.col << ")";
            // The rest of the text area's row is blank.
            const int end = t.col + static_cast<int>(t.text.size());
            // Catches the tail of a longer text written there before. "File exists." at column 7
            // ends before column 19, so 57 blanks must follow. A text may reach column 75 at most:
            // beyond that 76 - end turns negative and the cast makes it a huge length.
            EXPECT_EQ(cells_text(t.row, end, 76 - end), std::string(static_cast<size_t>(76 - end), ' '))
                << "after the text at (" << t.row << ", " << t.col << ")";
        }
    }
    // The status line's instruction field: the keys the prompt takes.
    void expect_instruction(const std::string& keys) {
        // The keys stand at the right end of 14 cells: "Q QUITS" has 7 characters and gets 7
        // blanks before it, "PRESS 1-3, ESC" fills the field. Pass at most 14 characters, because
        // the subtraction is unsigned and would wrap.
        EXPECT_EQ(cells_text(24, 19, 24), "INSTRUCT: " + std::string(14 - keys.size(), ' ') + keys);
    }
    void expect_hardware_cursor(int row, int col) {
        EXPECT_EQ(hardware_cursor().row, row);
        EXPECT_EQ(hardware_cursor().col, col);
    }
    // Setting screen_file back to null lets a later part of the same test check that a dialog
    // opened nothing. A failed ASSERT leaves this helper, not the test that called it.
    void close_stream() {
        ASSERT_NE(screen_file, nullptr);
        EXPECT_EQ(dos_fclose(screen_file), 0);
        screen_file = nullptr;
    }
    // The screen as last painted. Each paint_background() renews it, so after a restart it belongs
    // to the new machine.
    Snapshot before_;
};

TEST_F(DialogTest, TheFileDialogAsksInADoubleFrameOverRows14To23) {
    file_dialog_until_waiting();
    // The samples are the four corners, one cell of the top edge and both sides at row 18.
    // Together they fix the frame to columns 0 to 77 and rows 14 to 23.
    EXPECT_EQ(screen_char(14, 0), 0xC9);
    EXPECT_EQ(screen_char(14, 1), 0xCD);
    EXPECT_EQ(screen_char(14, 77), 0xBB);
    EXPECT_EQ(screen_char(18, 0), 0xBA);
    EXPECT_EQ(screen_char(18, 77), 0xBA);
    EXPECT_EQ(screen_char(23, 0), 0xC8);
    EXPECT_EQ(screen_char(23, 77), 0xBC);
    // Cells lie row after row, 80 to a row, so this is cell 14 * 80 + 78 = 1198. The mask keeps
    // the character and drops the rest of the cell, as screen_char gives the character alone.
    EXPECT_EQ(screen_char(14, 78), before_.cells[14 * 80 + 78] & 0xFF) << "column 78 is outside";
    EXPECT_EQ(cells_text(15, 1, 76), std::string(76, ' '));
    expect_texts({{16, 7, "Enter File Name: "}});
    // The prompt's 17 characters end before column 24, but the name field starts at 26. Column 25
    // stays free for the mark of a scrolled name.
    expect_hardware_cursor(16, 26);
}

// The fields exists and load pick the menu: f.txt is made or not, and load_mode is set, before the
// name is entered. There is no case for loading an existing file, because that asks nothing.
struct ChoiceCase {
    const char* name;
    bool exists;
    int16_t load;
    std::vector<Text> texts;
    int cursor_row;
    int cursor_col;
};

// GoogleTest prints a parameter with this operator, so a failure shows the case's name instead of
// the bytes of the struct.
std::ostream& operator<<(std::ostream& out, const ChoiceCase& c) {
    return out << c.name;
}

// The question comes one row lower for an existing file, whose four choices reach row 21. The
// cursor stands right after the question in all three cases: 7 + 33 characters = column 40.
const ChoiceCase choice_cases[] = {
    {"saving to a new file", false, 0,
     {{17, 7, "File not found."},
      {18, 12, "1. Create File ?"},
      {19, 12, "2. Re-enter Name ?"},
      {20, 12, "3. Abort Screen Save ?"},
      {21, 7, "Press Number of Desired Choice : "}},
     21, 40},
    {"saving to an existing file", true, 0,
     {{17, 7, "File exists."},
      {18, 12, "1. Append to File ?"},
      {19, 12, "2. Replace File ?"},
      {20, 12, "3. Re-enter Name ?"},
      {21, 12, "4. Abort Screen Save ?"},
      {22, 7, "Press Number of Desired Choice : "}},
     22, 40},
    {"loading a missing file", false, 1,
     {{17, 7, "File not found."},
      {18, 12, "1. Re-enter Name ?"},
      {19, 12, "2. Abort Screen Read ?"},
      {21, 7, "Press Number of Desired Choice : "}},
     21, 40},
};

// Joins the dialog fixture with a parameter, so every case runs as its own test with a new set-up
// and needs no restart between cases.
class ChoiceCases : public DialogTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(ChoiceCases, TheChoicesStandInTheirPlaces) {
    const ChoiceCase& c = GetParam();
    if (c.exists) make_file("f.txt", "x");
    load_mode = c.load;
    type("f.txt");
    keys({keys::enter});
    file_dialog_until_waiting();
    expect_texts(c.texts);
    expect_hardware_cursor(c.cursor_row, c.cursor_col);

    // Any other key writes the lines again and waits for another.
    keys({keys::ch('9'), keys::ch('x'), keys::enter});
    // Runs the choice step alone, on the screen and with the name that the waiting dialog left.
    // None of the three keys is a choice, so the step has to read them all and still wait. Enter
    // being among them shows that no choice is taken by default.
    EXPECT_FALSE(run(c.load == 1 ? choose_read_file : choose_write_file));
    expect_texts(c.texts);
    expect_no_keys_left();
}

INSTANTIATE_TEST_SUITE_P(Files, ChoiceCases, ::testing::ValuesIn(choice_cases));

// The dialog only chooses: the file is first touched when the writer opens it.
TEST_F(DialogTest, CreateAppendAndReplaceChooseTheWayAndTouchNothing) {
    struct Case {
        const char* name;
        const char* target;   // what f.txt is before the dialog: "", "file", "link", "dangling"
        char key;
        WriteMode mode;
        std::string after_write;   // of the file f.txt names, after "new\n" is written
    };
    // A dangling link counts as a missing file, so 1 means create there, while the same key means
    // append once the file exists. Writing "new\n" puts "new\r\n" into the file, and append keeps
    // the old line before it.
    const Case cases[] = {
        {"create", "", '1', WriteMode::create, "new\r\n"},
        {"create through a link to a missing file", "dangling", '1', WriteMode::create, "new\r\n"},
        {"append", "file", '1', WriteMode::append, "old\r\nnew\r\n"},
        {"replace", "file", '2', WriteMode::replace, "new\r\n"},
        {"append through a link", "link", '1', WriteMode::append, "old\r\nnew\r\n"},
        {"replace through a link", "link", '2', WriteMode::replace, "new\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string target = c.target;
        if (target == "file") make_file("f.txt", "old\r\n");
        // Both kinds of link point to data.txt. Only "link" gets that file below; for "dangling"
        // it stays missing until the write creates it.
        if (target == "link" || target == "dangling") {
            ASSERT_EQ(::symlink("data.txt", "f.txt"), 0);
        }
        if (target == "link") make_file("data.txt", "old\r\n");
        const std::vector<std::string> names = directory_names();
        std::strcpy(file_name, "f.txt");
        // Starts from a mode other than the expected one, so a dialog that leaves chosen_mode
        // alone fails the check below.
        chosen_mode = c.mode == WriteMode::create ? WriteMode::append : WriteMode::create;
        keys({keys::enter, keys::ch(c.key)});
        EXPECT_EQ(file_dialog(), 0);
        EXPECT_EQ(screen_file, nullptr) << "nothing is opened by the dialog";
        EXPECT_EQ(chosen_mode, c.mode);
        // A file created too early would show up as an additional name. The contents are compared
        // below for the cases that start with a file.
        EXPECT_EQ(directory_names(), names);
        // The file that holds the bytes: behind a link it is data.txt, so the checks show that the
        // write went to the target.
        const std::string data = target == "link" || target == "dangling" ? "data.txt" : "f.txt";
        if (target == "file" || target == "link") {
            EXPECT_EQ(file_bytes(data), "old\r\n");
        }

        // Carries out what the dialog only noted in file_name and chosen_mode. From here on the
        // file may change.
        ASSERT_TRUE(open_chosen_file()) << dos_error();
        dos_fputs("new\n", screen_file);
        close_stream();
        EXPECT_EQ(file_bytes(data), c.after_write);
        ::unlink("f.txt");
        ::unlink("data.txt");
        // Both names are gone by now, so the next symlink() does not fail on an old entry, and the
        // next case starts with a newly painted screen.
        restart();
    }
}

// The choice step returns the number pressed, and both calls find the same existing file. That the
// contents are still "old" after replace and append shows that the step itself writes nothing.
TEST_F(DialogTest, TheChoiceOfTheSecondStepIsItsResult) {
    make_file("old.txt", "old");
    std::strcpy(file_name, "old.txt");
    keys({keys::ch('2')});
    int16_t r = 0;
    ASSERT_TRUE(run([&] { r = choose_write_file(); }));
    EXPECT_EQ(r, 2) << "replace";
    keys({keys::ch('1')});
    ASSERT_TRUE(run([&] { r = choose_write_file(); }));
    EXPECT_EQ(r, 1) << "append";
    EXPECT_EQ(file_bytes("old.txt"), "old");
}

TEST_F(DialogTest, AbortingLeavesNoFileAndNoStream) {
    // The name is preset to f.txt, so the first key, Enter, accepts it. Cases that give no load
    // are saves.
    struct Case {
        const char* name;
        bool exists;
        std::vector<uint16_t> keys;
        int16_t load = 0;
    };
    // Which digits count depends on the menu: 4 is a wrong key with the three choices for a new
    // file but the abort for an existing one. After re-enter the dialog is back at the name, where
    // Esc brings the quit question and q or Q answers it.
    const Case cases[] = {
        {"abort a new file", false, {keys::enter, keys::ch('3')}},
        {"abort after a wrong key", false, {keys::enter, keys::ch('4'), keys::ch('0'), keys::ch('3')}},
        {"abort an existing file", true, {keys::enter, keys::ch('5'), keys::ch('4')}},
        {"abort a missing file's read", false, {keys::enter, keys::ch('2')}, 1},
        // Esc at the choices gives up as their abort does.
        {"Esc at a new file's choices", false, {keys::enter, keys::esc}},
        {"Esc at an existing file's choices", true, {keys::enter, keys::ch('x'), keys::esc}},
        {"Esc at a missing file's choices", false, {keys::enter, keys::esc}, 1},
        {"re-enter a new name, then quit", false, {keys::enter, keys::ch('2'), keys::esc, keys::ch('q')}},
        {"re-enter an existing name, then quit", true, {keys::enter, keys::ch('3'), keys::esc, keys::ch('Q')}},
    };
    // No restart is needed between these cases: each dialog runs to its end and gives the screen
    // back, so before_ still holds. load_mode is set anew because it is 0 after each dialog.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.exists) make_file("f.txt", "kept");
        std::strcpy(file_name, "f.txt");
        load_mode = c.load;
        for (uint16_t k : c.keys) headless_push_key(k);
        EXPECT_EQ(file_dialog(), 1);
        EXPECT_EQ(screen_file, nullptr);
        EXPECT_EQ(file_exists("f.txt"), c.exists);
        if (c.exists) {
            EXPECT_EQ(file_bytes("f.txt"), "kept");
        }
        ::unlink("f.txt");
    }
}

TEST_F(DialogTest, LoadingAnExistingFileOpensItWithoutAQuestion) {
    make_file("in.txt", "line\r\n");
    load_mode = 1;
    type("in.txt");
    keys({keys::enter});
    // Unlike a save, a load leaves the dialog with the stream already open. The test reads from it
    // at once, gets the line's "\r\n" as "\n", and has to close it.
    EXPECT_EQ(file_dialog(), 0);
    char buffer[82];
    ASSERT_NE(dos_fgets(buffer, sizeof buffer, screen_file), nullptr);
    EXPECT_STREQ(buffer, "line\n");
    close_stream();
}

TEST_F(DialogTest, LoadingAMissingFileAsksAgainInReadMode) {
    make_file("there.txt", "x");
    load_mode = 1;
    type("gone.txt");
    // In the read menu 1 means re-enter. The dialog must still be loading afterwards: the second
    // name opens at once instead of bringing the choices for an existing file.
    keys({keys::enter, keys::ch('1')});
    // The old name is shown; Backspace takes it away letter by letter.
    for (int i = 0; i < 8; ++i) keys({keys::backspace});
    type("there.txt");
    keys({keys::enter});
    EXPECT_EQ(file_dialog(), 0);
    EXPECT_STREQ(file_name, "there.txt");
    close_stream();

    // Needed again, since the dialog before has put load_mode back to 0.
    load_mode = 1;
    type("gone.txt");
    keys({keys::enter, keys::ch('2')});
    EXPECT_EQ(file_dialog(), 1);
    EXPECT_EQ(screen_file, nullptr);
}

TEST_F(DialogTest, EscThenQQuitsAlsoWhenLoading) {
    for (const char quit : {'q', 'Q'}) {
        // Both letters are tried in both modes, four runs in all. Each ends its dialog, so the
        // next can start on the same screen.
        for (const int16_t mode : {int16_t{0}, int16_t{1}}) {
            SCOPED_TRACE(std::string(1, quit) + " in mode " + std::to_string(mode));
            load_mode = mode;
            type("abc");
            keys({keys::esc, keys::ch(quit)});
            EXPECT_EQ(file_dialog(), 1);
            EXPECT_EQ(screen_file, nullptr);
        }
    }
}

// At each prompt the status line names the keys that act there, and the
// cursor stays at the prompt.
TEST_F(DialogTest, TheStatusLineNamesTheKeysOfEachPrompt) {
    struct Case {
        const char* name;
        bool exists;
        int16_t load;
        std::vector<uint16_t> keys;   // after "f.txt"
        const char* instruction;
        int cursor_row;
        int cursor_col;
    };
    // The cursor columns follow from the texts. After typing it is at 26 + 5 = 31, but back at the
    // name prompt it is at the field's start, 26. The quit question has 53 characters, so 7 + 53 =
    // 60; "Press any key to re-enter file name." has 36, so 7 + 36 = 43.
    const Case cases[] = {
        {"the name", false, 0, {}, "ENTER ESC TAB", 16, 31},
        {"the choices for a new file", false, 0, {keys::enter}, "PRESS 1-3, ESC", 21, 40},
        {"the choices for an existing file", true, 0, {keys::enter}, "PRESS 1-4, ESC", 22, 40},
        {"the choices for a missing file", false, 1, {keys::enter}, "PRESS 1-2, ESC", 21, 40},
        {"the quit question", false, 0, {keys::esc}, "Q QUITS", 21, 60},
        {"the name again", true, 0, {keys::enter, keys::ch('3')}, "ENTER ESC TAB", 16, 26},
        {"a file that cannot be opened", false, 1, {keys::backspace, keys::enter}, "ANY KEY", 21, 43},
    };
    // For the last case: Backspace shortens "f.txt" to "f.tx", which is this directory, and
    // opening it for reading fails. The directory stays through the restarts of the loop.
    ASSERT_EQ(::mkdir("f.tx", 0755), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wait_after_name(c.exists, c.load, c.keys);
        expect_instruction(c.instruction);
        expect_hardware_cursor(c.cursor_row, c.cursor_col);
    }
}

TEST_F(DialogTest, EscAsksToQuitWithTheCursorAfterTheQuestion) {
    type("abc");
    keys({keys::esc});
    file_dialog_until_waiting();
    expect_texts({{21, 7, "Press Q to quit, any other key to re-enter file name."}});
    expect_hardware_cursor(21, 60);
}

// Every way back to the name prompt leaves rows 2 to 7 of the dialog blank:
// no question of the step before stays.
TEST_F(DialogTest, BackAtTheNamePromptNoQuestionStays) {
    struct Case {
        const char* name;
        bool exists;
        int16_t load;
        std::vector<uint16_t> keys;   // after "f.txt"
    };
    // The last case passes two prompts, the quit question and then the four choices, so that
    // leftovers of either would be seen.
    const Case cases[] = {
        {"another key at the quit question", false, 0, {keys::esc, keys::enter}},
        {"re-enter a new file's name", false, 0, {keys::enter, keys::ch('2')}},
        {"re-enter an existing file's name", true, 0, {keys::enter, keys::ch('3')}},
        {"re-enter a missing file's name", false, 1, {keys::enter, keys::ch('1')}},
        {"quit question, then re-enter an existing file's name", true, 0,
         {keys::esc, keys::ch('x'), keys::enter, keys::ch('3')}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wait_after_name(c.exists, c.load, c.keys);
        // Rows 2 to 7 of the dialog are screen rows 17 to 22. The 74 cells from column 2 to 75 lie
        // inside the frame.
        for (int row = 17; row <= 22; ++row) EXPECT_EQ(cells_text(row, 2, 74), std::string(74, ' ')) << "row " << row;
        // The prompt again, with the name typed so far in the field.
        expect_texts({{16, 7, "Enter File Name:   f.txt"}});
        expect_hardware_cursor(16, 26);
    }
}

TEST_F(DialogTest, TheLastNameIsShownAndEnterAcceptsIt) {
    make_file("kept.txt", "old\r\n");
    type("kept.txt");
    keys({keys::enter, keys::ch('2')});
    // The dialog returns 0 for replace but leaves kept.txt as it is, so the second dialog finds it
    // again and says that it exists.
    EXPECT_EQ(file_dialog(), 0);

    keys({keys::enter});
    file_dialog_until_waiting();
    // Twelve cells: the eight letters of the name and four blanks, so nothing else stands behind
    // the name in the field.
    EXPECT_EQ(cells_text(16, 26, 12), "kept.txt    ");
    expect_texts({{17, 7, "File exists."}});
}

TEST_F(DialogTest, AnEmptyNameIsAFileThatDoesNotExist) {
    keys({keys::enter});
    file_dialog_until_waiting();
    expect_texts({{17, 7, "File not found."}, {18, 12, "1. Create File ?"}});

    restart();
    load_mode = 1;
    keys({keys::enter});
    file_dialog_until_waiting();
    expect_texts({{17, 7, "File not found."}, {18, 12, "1. Re-enter Name ?"}});
}

// One way to a file that cannot be opened. The headline is expected in row 17 and the reason in
// row 18, where the choices would otherwise stand.
struct OpenFailureCase {
    const char* name;
    int16_t load;
    std::vector<uint16_t> keys;   // after the name and Enter
    const char* headline;
    const char* reason;
};

std::ostream& operator<<(std::ostream& out, const OpenFailureCase& c) {
    return out << c.name;
}

// A load tries to open as soon as the name is entered, so it needs no further key. For a save the
// directory counts as an existing file and the refusal comes after 1 or 2.
const OpenFailureCase open_failure_cases[] = {
    {"reading a directory", 1, {}, "Cannot open \"sub\".", "Is a directory"},
    {"appending to a directory", 0, {keys::ch('1')}, "Cannot open \"sub\".", "Is a directory"},
    {"replacing a directory", 0, {keys::ch('2')}, "Cannot open \"sub\".", "Is a directory"},
};

class OpenFailureCases : public DialogTest, public ::testing::WithParamInterface<OpenFailureCase> {};

// Runs each case three times: up to the message, on to the name prompt, and then out through the
// quit question. The first two runs leave the dialog waiting, hence the restart before each
// following one.
TEST_P(OpenFailureCases, TheDialogSaysWhichFileAndWhyAndAsksAgain) {
    const OpenFailureCase& c = GetParam();
    ASSERT_EQ(::mkdir("sub", 0755), 0);
    load_mode = c.load;
    type("sub");
    keys({keys::enter});
    for (uint16_t k : c.keys) headless_push_key(k);
    file_dialog_until_waiting();
    expect_texts({{17, 7, c.headline}, {18, 7, c.reason}, {21, 7, "Press any key to re-enter file name."}});
    EXPECT_EQ(screen_file, nullptr);

    // A key, then the name again: the message has gone, the prompt is back
    // with the name selected.
    restart();
    load_mode = c.load;
    type("sub");
    keys({keys::enter});
    for (uint16_t k : c.keys) headless_push_key(k);
    keys({keys::ch(' ')});
    file_dialog_until_waiting();
    for (int row = 17; row <= 22; ++row) EXPECT_EQ(cells_text(row, 2, 74), std::string(74, ' ')) << "row " << row;
    expect_texts({{16, 7, "Enter File Name:   sub"}});
    // The first cell of the field has the window's attribute number 2, which shows that the name
    // is selected.
    EXPECT_EQ(screen_attr(16, 26), screen_attribute(2, &dialog_window));
    expect_hardware_cursor(16, 26);

    restart();
    load_mode = c.load;
    type("sub");
    keys({keys::enter});
    for (uint16_t k : c.keys) headless_push_key(k);
    keys({keys::ch(' '), keys::esc, keys::ch('q')});
    EXPECT_EQ(file_dialog(), 1);
    EXPECT_EQ(screen_file, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Names, OpenFailureCases, ::testing::ValuesIn(open_failure_cases));

TEST_F(DialogTest, ANewFileInAnUnwritableDirectoryIsRefusedWithTheReason) {
    ASSERT_EQ(::mkdir("locked", 0555), 0);
    ASSERT_EQ(::chdir("locked"), 0);
    // Permission bits do not hold back root, so this object has to stay in scope while the dialog
    // tries to create the file. The directory is made and entered before it.
    Unprivileged as_user;
    type("new.txt");
    keys({keys::enter, keys::ch('1')});
    file_dialog_until_waiting();
    expect_texts({{17, 7, "Cannot open \"new.txt\"."}, {18, 7, "Permission denied"}});

    restart();
    type("new.txt");
    // Enter takes the name and 1 is refused; the space leaves the message, Enter takes the same
    // name again and 3 aborts the save.
    keys({keys::enter, keys::ch('1'), keys::ch(' '), keys::enter, keys::ch('3')});
    EXPECT_EQ(file_dialog(), 1);
    EXPECT_FALSE(file_exists("new.txt"));
}

TEST_F(DialogTest, AReadOnlyFileIsRefusedForAppendAndReplace) {
    // Made before as_user, with the read permission that file_bytes() needs later.
    make_file("ro.txt", "kept", 0444);
    Unprivileged as_user;
    for (const char key : {'1', '2'}) {
        SCOPED_TRACE(key);
        restart();
        std::strcpy(file_name, "ro.txt");
        keys({keys::enter, keys::ch(key)});
        file_dialog_until_waiting();
        expect_texts({{17, 7, "Cannot open \"ro.txt\"."}, {18, 7, "Permission denied"}});
        // Matters most for replace: a refused replace must not have emptied the file.
        EXPECT_EQ(file_bytes("ro.txt"), "kept");
    }
}

// Which names the file dialogs take, and why not; the reason fits the
// dialog's row (69 columns from column 5).
TEST_F(DialogTest, AFileNameIsRefusedWithItsReason) {
    ASSERT_EQ(::mkdir("screens", 0755), 0);
    make_file("plain", "x");
    // Exactly at the limit of 255 bytes; the table also tries it with one more letter.
    const std::string longest(255, 'a');
    // Beside the current directory: through its parent.
    const std::string beside = "../" + std::filesystem::current_path().filename().string() + "/screens/m.txt";
    const struct {
        std::string name;
        std::string reason;   // empty: taken
    } cases[] = {
        {"customer-form_v2.txt", ""},
        {"a+b,c@d~e.txt", ""},
        {"screens/menu.txt", ""},
        {beside, ""},
        {"../no-such-dir/m.txt", "No directory ../no-such-dir/ here."},
        {"../../x.txt", ""},
        {"..foo", ""},
        {longest, ""},
        {longest + "a", "A name has at most 255 bytes."},
        {"my form.txt", "A name has only letters, digits and . _ - + , @ ~ /"},
        {"caf\xe9.txt", "A name has only letters, digits and . _ - + , @ ~ /"},
        {"/etc/passwd", "A name cannot start with /: it names a file here or below."},
        {"screens/", "A name ends with /: that is a directory."},
        {"screens//menu.txt", "A name has no empty part between two /."},
        {"./menu.txt", "A name has no part that is only \".\"."},
        {"screens/./menu.txt", "A name has no part that is only \".\"."},
        {"screens/../menu.txt", "A name has .. only at its start, as in ../forms/menu.txt."},
        {"..", "A name ends with ..: that is a directory."},
        {"../..", "A name ends with ..: that is a directory."},
        {"forms/menu.txt", "No directory forms/ here."},
        {"plain/menu.txt", "No directory plain/ here."},
        {std::string(80, 'd') + "/m.txt", "No such directory here: check the part before the last /."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string refusal = file_name_refusal(c.name.c_str());
        EXPECT_EQ(refusal, c.reason);
        // The limit also applies to reasons that quote a directory. Naming the one with 80 letters
        // would take 13 + 81 + 6 = 100 characters, and its expected reason leaves the name out.
        EXPECT_LE(refusal.size(), 69u);
        // This check is the looser one: a name whose directory is missing passes it although
        // file_name_refusal() gives a reason. Those reasons start with "No ", the others with "A
        // name"; rfind with position 0 looks at the start only. So "forms/menu.txt" is accepted
        // here and "screens/" is not.
        EXPECT_EQ(dialog_accepts_file_name(c.name.c_str()), c.reason.empty() || c.reason.rfind("No ", 0) == 0);
    }
}

// A refused name: the reason over the prompt, the name kept in the field
// to be mended; the first change takes the reason away.
TEST_F(DialogTest, TheDialogShowsTheReasonAndKeepsTheName) {
    type("forms/a.txt");
    keys({keys::enter});
    file_dialog_until_waiting();
    expect_texts({{15, 7, "No directory forms/ here."}, {16, 7, "Enter File Name:   forms/a.txt"}});
    for (int row = 17; row <= 22; ++row) EXPECT_EQ(cells_text(row, 2, 74), std::string(74, ' ')) << "row " << row;

    restart();
    // With the directory in place the same name gets past the check, the dialog goes on to its
    // choices, and row 15 stays blank.
    ASSERT_EQ(::mkdir("forms", 0755), 0);
    std::strcpy(file_name, "");
    type("forms/a.txt");
    keys({keys::enter});
    file_dialog_until_waiting();
    expect_texts({{17, 7, "File not found."}});
    EXPECT_EQ(cells_text(15, 2, 74), std::string(74, ' '));
}

// The field scrolls: a long name is written in full, its start hidden
// behind the mark while the cursor is at its end.
TEST_F(DialogTest, ALongNameScrollsInTheFieldAndIsSavedWhole) {
    ASSERT_EQ(::mkdir("screens", 0755), 0);
    // 8 + 60 + 4 = 72 characters, more than the 49 cells of the field.
    const std::string name = "screens/" + std::string(60, 'n') + ".txt";
    type(name);
    keys({keys::enter, keys::ch('1')});
    EXPECT_EQ(file_dialog(), 0);
    EXPECT_EQ(std::string(file_name), name);

    // The dialog opens with the cursor at the start of the kept name; End moves it behind the last
    // letter and makes the field scroll.
    keys({keys::end});
    file_dialog_until_waiting();
    EXPECT_EQ(screen_char(16, 25), 0x11) << "the start is hidden";
    // Columns 26 to 74 show the last 48 characters and a blank for the cursor, so 72 - 48 = 24
    // characters are hidden on the left. The blank in column 75 shows that nothing is hidden on
    // the right.
    EXPECT_EQ(cells_text(16, 26, 49), name.substr(name.size() - 48) + " ");
    EXPECT_EQ(screen_char(16, 75), ' ');
    expect_hardware_cursor(16, 74);
}

// Uses the painted background and restart() of the file-name tests, but its tests call run()
// themselves, because file_dialog() runs the other dialog.
class ProcedureDialogTest : public DialogTest {};

TEST_F(ProcedureDialogTest, AsksInADoubleFrameOverRows20To23) {
    EXPECT_FALSE(run(procedure_name_dialog));
    EXPECT_EQ(screen_char(20, 0), 0xC9);
    EXPECT_EQ(screen_char(20, 77), 0xBB);
    EXPECT_EQ(screen_char(23, 0), 0xC8);
    EXPECT_EQ(screen_char(23, 77), 0xBC);
    EXPECT_TRUE(same_screen(before_, Snapshot::take(), 0, 19)) << "above the dialog";
    // Row 21 is the place for a refusal's reason and must be blank at first. The name field starts
    // at column 32, three cells after the prompt's 22 characters.
    expect_texts({{21, 2, ""}, {22, 7, "Enter Procedure Name: "}});
    expect_instruction("ENTER ESC");
    expect_hardware_cursor(22, 32);
}

TEST_F(ProcedureDialogTest, EnterTakesTheNameAndEscGivesUp) {
    struct Case {
        const char* what;
        uint16_t end;
        int16_t result;
        const char* name;   // procedure_name afterwards; it was "before"
    };
    const Case cases[] = {
        {"Enter", keys::enter, 0, "draw_menu2"},
        {"Esc", keys::esc, 1, "before"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::strcpy(procedure_name, "before");
        // A full stop is no part of a C name.
        type("draw_.menu2");
        keys({keys::ch('-'), c.end});
        int16_t result = -99;
        ASSERT_TRUE(run([&] { result = procedure_name_dialog(); }));
        EXPECT_EQ(result, c.result);
        EXPECT_STREQ(procedure_name, c.name);
        EXPECT_TRUE(same_screen(before_, Snapshot::take(), 0, 23)) << "after the dialog";
        expect_no_keys_left();
    }
}

TEST_F(ProcedureDialogTest, ANameThatIsNoCIdentifierIsAskedAgainWithTheReason) {
    struct Case {
        const char* typed;
        const char* reason;
    };
    // The field lets these through, as it only keeps out characters foreign to a C name; what they
    // break is checked on Enter.
    const Case cases[] = {
        {"", "The procedure needs a name."},
        {"2menu", "A C name cannot start with a digit."},
        {"while", "A C keyword cannot name the procedure."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        restart();
        type(c.typed);
        keys({keys::enter});
        EXPECT_FALSE(run(procedure_name_dialog)) << "the dialog ended";
        expect_texts({{21, 7, c.reason}});
        EXPECT_EQ(cells_text(22, 7, 55),
                  "Enter Procedure Name:    " + (c.typed + std::string(30 - std::strlen(c.typed), ' ')));
        expect_hardware_cursor(22, 32);

        // A key that changes the name takes the reason away; Enter with a
        // good name ends the dialog.
        restart();
        type(c.typed);
        // The first letter replaces the refused name as a whole: after "2menu" the name is "m",
        // not "2menum", as the check of procedure_name below shows.
        keys({keys::enter, keys::ch('m')});
        EXPECT_FALSE(run(procedure_name_dialog));
        expect_texts({{21, 2, ""}});
        restart();
        type(c.typed);
        keys({keys::enter, keys::ch('m'), keys::enter});
        int16_t result = -99;
        ASSERT_TRUE(run([&] { result = procedure_name_dialog(); }));
        EXPECT_EQ(result, 0);
        EXPECT_STREQ(procedure_name, "m");
        EXPECT_TRUE(same_screen(before_, Snapshot::take(), 0, 23)) << "after the dialog";
    }
}

TEST(ProcedureNameFault, NamesTheReasonForEachKindOfBadName) {
    struct Case {
        const char* name;
        const char* fault;   // null: a good name
    };
    // Thirty characters are the most: the long name ending in "thirt" has 30 and passes, the one
    // ending in "thirty" has 31. Keywords match as whole words and by case, so "integer", "Int"
    // and "Class" are good names.
    const Case cases[] = {
        {"menu", nullptr},
        {"_x9", nullptr},
        {"Int", nullptr},
        {"integer", nullptr},
        {"main_menu_of_the_program_thirt", nullptr},
        {"", "The procedure needs a name."},
        {"9lives", "A C name cannot start with a digit."},
        {"a.b", "A C name holds only letters, digits and _."},
        {"a b", "A C name holds only letters, digits and _."},
        {"caf\x82", "A C name holds only letters, digits and _."},
        {"main_menu_of_the_program_thirty", "A procedure name has at most 30 characters."},
        // The C outputs compile as C99 and as C++17, and a caller has its own main.
        {"inline", "A C keyword cannot name the procedure."},
        {"restrict", "A C keyword cannot name the procedure."},
        {"class", "A C++ keyword cannot name the procedure."},
        {"new", "A C++ keyword cannot name the procedure."},
        {"wchar_t", "A C++ keyword cannot name the procedure."},
        {"xor_eq", "A C++ keyword cannot name the procedure."},
        {"main", "main is the program's own function: give another name."},
        {"Class", nullptr},
        {"main2", nullptr},
    };
    for (const Case& c : cases) {
        const char* fault = procedure_name_fault(c.name);
        // EXPECT_STREQ takes two null pointers as equal and null as different from any text, so
        // one check serves both good and bad names.
        EXPECT_STREQ(fault, c.fault) << "'" << c.name << "'";
    }
    // A null pointer is answered like an empty name.
    EXPECT_STREQ(procedure_name_fault(nullptr), "The procedure needs a name.");
    const char* c89_keywords[] = {"auto",   "break",    "case",     "char",   "const",   "continue", "default",
                                  "do",     "double",   "else",     "enum",   "extern",  "float",    "for",
                                  "goto",   "if",       "int",      "long",   "register", "return",  "short",
                                  "signed", "sizeof",   "static",   "struct", "switch",  "typedef",  "union",
                                  "unsigned", "void",   "volatile", "while"};
    for (const char* keyword : c89_keywords)
        EXPECT_STREQ(procedure_name_fault(keyword), "A C keyword cannot name the procedure.") << keyword;
}

TEST_F(ProcedureDialogTest, TheLastNameIsShownInThe30CellField) {
    std::strcpy(procedure_name, "menu");
    EXPECT_FALSE(run(procedure_name_dialog));
    EXPECT_EQ(cells_text(22, 32, 30), "menu" + std::string(26, ' '));
    restart();
    std::strcpy(procedure_name, "menu");
    // One letter more than the field holds. The 31st is dropped, so the name has 30 letters and
    // Enter ends the dialog without a complaint.
    type(std::string(31, 'n'));
    keys({keys::enter});
    ASSERT_TRUE(run(procedure_name_dialog));
    EXPECT_STREQ(procedure_name, std::string(30, 'n').c_str());
}

// The characters of one row over the whole width, without their attributes. It takes a new
// snapshot on each call, so it shows the screen as it is then.
std::string screen_row(int row) {
    const Snapshot shot = Snapshot::take();
    std::string text;
    for (int col = 0; col < shot.cols; ++col) text += static_cast<char>(shot.ch(row, col));
    return text;
}

using CopyProgressTest = ScreenfileTest;

// A long copy shows how far it came on the status line, and only Esc stops
// it: another key pressed meanwhile does not.
TEST_F(CopyProgressTest, TheStatusLineShowsTheCopyAndEscStopsIt) {
    keys({keys::ch('x')});
    // One part of four gives 25%. The call takes the waiting x from the queue and returns false,
    // which means that the copy goes on; true is the answer to Esc.
    EXPECT_FALSE(show_copy_progress(1, 4));
    const std::string want = "Copying the old contents: 25%; Esc stops.";
    // The status line's text starts in column 1.
    EXPECT_EQ(screen_row(24), " " + want + std::string(79 - want.size(), ' '));
    EXPECT_FALSE(show_copy_progress(2, 4)) << "no key";
    keys({keys::esc});
    EXPECT_TRUE(show_copy_progress(3, 4));
    // Compares just the 29 characters up to the percent sign, so nothing is claimed about the rest
    // of the line once Esc has been pressed.
    EXPECT_EQ(screen_row(24).substr(1, 29), "Copying the old contents: 75%");
    expect_no_keys_left();
}

using ReaderWaitTest = ScreenfileTest;

// A save to a FIFO nobody reads waits with the text on the status line; a
// save that finds the status line closed opens one for the wait, and the end
// of the save closes it again with the cells beneath back, as F9 finds its
// own open one afterwards.
TEST_F(ReaderWaitTest, TheStatusLineIsAsTheSaveFoundIt) {
    for (const bool open : {true, false}) {
        SCOPED_TRACE(open ? "status line open" : "status line closed");
        boot();
        if (!open) {
            close_status_line();
            // Marks the row under the closed status line, so that the check below can tell whether
            // the wait gave the cells back.
            paint(24, 0, "beneath");
        }
        // Measured after the status line is in its starting state, so that a difference at the end
        // comes from the save.
        const std::size_t heap = heap_in_use();
        ::unlink("fifo");
        ASSERT_EQ(::mkfifo("fifo", 0644), 0);
        // The reader has to come first: opening a FIFO for writing without blocking fails while no
        // one has it open for reading. It is held open but takes nothing out.
        const int reader = ::open("fifo", O_RDONLY | O_NONBLOCK);
        const int writer = ::open("fifo", O_WRONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0);
        ASSERT_GE(writer, 0);
        const std::string block(4096, 'x');
        // Fills the FIFO until a write finds no room. The save then cannot get rid of its bytes
        // and has to wait.
        while (::write(writer, block.data(), block.size()) > 0) {
        }
        // The procedure-name dialog offers "fifo": Enter takes it.
        type("fifo");
        // In order: Enter takes the file name, 2 replaces the existing FIFO, Enter takes the
        // procedure name, Esc stops the wait, and x is used up before save_as_c returns.
        keys({keys::enter, keys::ch('2'), keys::enter, keys::esc, keys::ch('x')});
        EXPECT_TRUE(run(save_as_c));
        ::close(writer);
        ::close(reader);
        EXPECT_STREQ(dos_error(), "Stopped on Esc; the rest was not written.");
        EXPECT_EQ(status_line_open(), open);
        if (!open) {
            // Seven letters and the blank cell behind them, so text of the wait's own line must be
            // gone from there as well.
            EXPECT_EQ(screen_row(24).substr(0, 8), "beneath ");
        }
        EXPECT_EQ(heap_in_use(), heap);
        expect_no_keys_left();
    }
}

// A name too long for the line loses its beginning, never the way out.
TEST_F(ReaderWaitTest, ALongNameKeepsTheWayOutInSight) {
    const std::string name = std::string(100, 'd') + "/reader.txt";
    std::snprintf(file_name, sizeof file_name, "%s", name.c_str());
    // No key is queued, so there is no Esc to report and the call returns false at once, with its
    // text on the status line.
    EXPECT_FALSE(wait_for_reader());
    const std::string row = screen_row(24);
    // The dots stand for the cut beginning of the 111-character name. The check below looks for
    // the end of the name and the hint about Esc, without fixing how many of the letters d remain.
    EXPECT_EQ(row.substr(0, 30), " Waiting for the reader of ...");
    EXPECT_NE(row.find("d/reader.txt: Esc gives up."), std::string::npos) << row;
}

}  // namespace
