/*
 * Creates files in a scratch directory and checks, cell by cell, the list windows drawn over the
 * editor and over its file-name dialog. A test first queues keys or mouse events and registers
 * steps with at_next_wait; nothing runs until overtype_editor (or a dialog function) is called at
 * its end. Each step then runs when the program has used up the earlier input and waits for more,
 * so it checks the screen and queues the input that leads to the next step. The last step has to
 * queue what ends the loop. entry_cell and entry turn a name's place and text into the cells
 * expected on the screen.
 */
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "editor_fixture.h"
#include "screenfile/screenfile.h"
#include "window/window.h"

namespace {

// Screen row and column of a name's cell in the list: the text area starts
// at row 2, column 2; a column of 20 names is 25 cells wide.
Position entry_cell(int slot) { return {2 + slot % 20, 2 + slot / 20 * 25}; }

// The 24 cells of an entry: the name padded to 12, a blank, the size right-aligned in 11. Nothing
// is cut here, so a caller passes a long name already shortened, with its mark in the 12th place.
std::string entry(const std::string& name, const std::string& size) {
    char text[32];
    std::snprintf(text, sizeof text, "%-12s %11s", name.c_str(), size.c_str());
    return text;
}

// The expected lists name exactly what a test created, so they hold only while the directory
// starts out empty. Files written through dir_ and those made by bare relative names must land in
// the same place.
class DirectoryTest : public EditorTest {
protected:
    ScratchDirectory dir_;
};

TEST_F(DirectoryTest, ShiftF1ListsExactlyTheFilesTheNameFieldAcceptsInByteOrder) {
    dir_.write("b.txt", "12345");
    dir_.write("A", "");
    dir_.write("Zed", "zz");
    dir_.write("_x.y", std::string(1234, 'x'));
    dir_.write(".hidden", "h");
    dir_.write("abcdefghijkl", "abc");      // 12 characters: the longest shown whole
    dir_.write("abcdefghijklm", "abcd");    // 13: shown cut, with a mark
    dir_.write("has space", "s");
    dir_.write("dash-name", "d");
    dir_.write("\xC3\xA9t\xC3\xA9", "u");   // UTF-8
    std::filesystem::create_directory("sub");
    std::filesystem::create_directory("a long dir");
    // A link is listed by what it leads to: this one shows the 5 bytes of b.txt, while the one to
    // a missing file is not listed at all.
    std::filesystem::create_symlink("b.txt", "link");
    std::filesystem::create_symlink("missing", "dangling");

    const Snapshot before = paint_pattern();
    start_at({6, 6}, {keys::shift_f(1)});
    at_next_wait([] {
        // Byte order puts "." (2E) before capitals, then "_" (5F), then small letters. The whole
        // names are sorted, not the shown ones: the 13-character name follows its 12-character
        // prefix, although its mark, 10 hex, is a smaller byte than the "l" in that place. The
        // names with a blank, the UTF-8 name and the dangling link are missing; the directory gets
        // a slash and no size.
        const std::vector<std::pair<std::string, std::string>> listed = {
            {".hidden", "1"}, {"A", "0"}, {"Zed", "2"}, {"_x.y", "1234"},
            {"abcdefghijkl", "3"}, {"abcdefghijk\x10", "4"}, {"b.txt", "5"}, {"dash-name", "1"},
            {"link", "5"}, {"sub/", ""},
        };
        for (std::size_t i = 0; i < listed.size(); ++i) {
            const Position p = entry_cell(static_cast<int>(i));
            EXPECT_EQ(cells_text(p.row, p.col, 24), entry(listed[i].first, listed[i].second)) << "entry " << i;
        }
        // Ten entries fill rows 2 to 11, so rows 12 to 21 must be blank; row 22 belongs to the
        // line about the keys.
        for (int r = 2 + static_cast<int>(listed.size()); r < 22; ++r)
            EXPECT_EQ(cells_text(r, 2, 76), std::string(76, ' ')) << "row " << r;
        EXPECT_EQ(cells_text(2, 27, 51), std::string(51, ' ')) << "one column is enough";
        // Two opposite corners of the double frame, in code page 437, show that the window spans
        // rows 1 to 23 and the full width.
        EXPECT_EQ(screen_char(1, 0), 0xC9);
        EXPECT_EQ(screen_char(23, 79), 0xBC);
        EXPECT_NE(cells_text(1, 0, 80).find("Files of the current directory"), std::string::npos);
        EXPECT_EQ(cells_text(22, 2, 24), "Any key closes the list.");
        // The key that closes the list is used up: it types nothing.
        headless_push_key(keys::ch('x'));
    });
    at_next_wait([&] {
        // The comparison leaves out row 24, the status line. An x that reached the editor would
        // show as a changed cell at (6, 6) and as a moved cursor.
        EXPECT_TRUE(same_screen(before, Snapshot::take(), 0, 23));
        EXPECT_EQ(cursor_of(main_window), (Position{6, 6}));
        headless_push_key(END_EDITOR);
    });
    overtype_editor();
}

TEST_F(DirectoryTest, PgUpAndPgDnTurnThePagesOfALongList) {
    // Each file is as many bytes long as its number, so the size column also tells which file an
    // entry belongs to. A page holds 3 columns of 20 names, so 65 files leave f60 to f64 for the
    // second page.
    for (int i = 0; i < 65; ++i) {
        char name[8];
        std::snprintf(name, sizeof name, "f%02d", i);
        dir_.write(name, std::string(static_cast<std::size_t>(i), 'x'));
    }
    const Snapshot before = paint_pattern();
    headless_push_key(keys::shift_f(1));
    const std::string keys_text = "PgUp and PgDn turn the page, any other key closes the list.";
    at_next_wait([&] {
        // The slots are the edges of the columns: 19 is the bottom of the first at (21, 2), 20 the
        // top of the second at (2, 27), 40 the top of the third at (2, 52), and 59 the last cell
        // of the page.
        for (int slot : {0, 19, 20, 40, 59}) {
            const Position p = entry_cell(slot);
            char name[8];
            std::snprintf(name, sizeof name, "f%02d", slot);
            EXPECT_EQ(cells_text(p.row, p.col, 24), entry(name, std::to_string(slot))) << "slot " << slot;
        }
        // "Page 1 of 2." and its two blanks take 14 cells, and the text about the keys follows
        // directly.
        EXPECT_EQ(cells_text(22, 2, 14 + static_cast<int>(keys_text.size())), "Page 1 of 2.  " + keys_text);
        headless_push_keys({keys::pgdn});
    });
    at_next_wait([&] {
        EXPECT_EQ(cells_text(2, 2, 24), entry("f60", "60"));
        EXPECT_EQ(cells_text(6, 2, 24), entry("f64", "64"));
        EXPECT_EQ(cells_text(7, 2, 24), std::string(24, ' '));
        EXPECT_EQ(cells_text(2, 27, 24), std::string(24, ' '));
        EXPECT_EQ(cells_text(22, 2, 14), "Page 2 of 2.  ");
        // PgDn on the last page must not count as one of the other keys that close the list. If it
        // did, PgUp would go to the editor and the next step would not find page 1.
        headless_push_keys({keys::pgdn, keys::pgup});
    });
    at_next_wait([&] {
        EXPECT_EQ(cells_text(2, 2, 24), entry("f00", "0"));
        EXPECT_EQ(cells_text(22, 2, 14), "Page 1 of 2.  ");
        headless_push_key(keys::esc);
    });
    at_next_wait([&] {
        EXPECT_TRUE(same_screen(before, Snapshot::take(), 0, 23));
        headless_push_key(END_EDITOR);
    });
    overtype_editor();
}

TEST_F(DirectoryTest, AnEmptyListSaysSo) {
    struct Case {
        const char* name;
        std::vector<std::string> files;
        const char* message;
    };
    const Case cases[] = {
        {"no files", {}, "This directory holds no files."},
        {"no name the field takes", {"has space.txt", "a*b"}, "No file here has a name the file-name field takes."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes away the files of the case before, which would otherwise still be in the list. A
        // plain remove is enough because the cases create no directories with something in them.
        for (const auto& e : std::filesystem::directory_iterator(".")) std::filesystem::remove(e.path());
        for (const std::string& f : c.files) dir_.write(f, "x");
        // Called by hand so that each case starts from the fixture's fresh state. This comes on
        // top of the calls googletest makes around the whole test, so SetUp and TearDown must bear
        // being run repeatedly.
        SetUp();
        const Snapshot before = paint_pattern();
        headless_push_key(keys::shift_f(1));
        at_next_wait([&] {
            EXPECT_EQ(cells_text(2, 2, static_cast<int>(std::string(c.message).size())), c.message);
            EXPECT_EQ(cells_text(22, 2, 24), "Any key closes the list.");
            headless_push_key(keys::pgdn);
        });
        at_next_wait([&] {
            EXPECT_TRUE(same_screen(before, Snapshot::take(), 0, 23)) << "PgDn closes a list of one page";
            headless_push_key(END_EDITOR);
        });
        overtype_editor();
        TearDown();
    }
}

TEST_F(DirectoryTest, SizesBeyondElevenDigitsAreShownInGiB) {
    FILE* f = std::fopen("huge", "w");
    ASSERT_NE(f, nullptr);
    // ftruncate sets the length without writing the bytes, so a file system with sparse files
    // spends almost no space on it. Where it fails, the test is skipped, not failed.
    const bool sparse = ftruncate(fileno(f), 200'000'000'000) == 0;
    std::fclose(f);
    if (!sparse) GTEST_SKIP() << "the file system takes no sparse file of 200 GB";
    dir_.write("small", "1");
    headless_push_key(keys::shift_f(1));
    at_next_wait([] {
        // 200,000,000,000 has 12 digits, one more than the size column holds. Divided by 2^30 it
        // is 186.26, shown without the fraction.
        EXPECT_EQ(cells_text(2, 2, 24), entry("huge", "186G"));
        EXPECT_EQ(cells_text(3, 2, 24), entry("small", "1"));
        headless_push_keys({keys::esc, END_EDITOR});
    });
    overtype_editor();
}

}  // namespace

namespace {

constexpr int FIELD_ROW = 16;   // the file-name field of the dialog, on the screen
constexpr int FIELD_COL = 26;

// The attribute of the 24 cells of an entry.
uint8_t entry_attr(int slot) {
    // A single cell that differs from the first makes the result 0, so a highlight that covers
    // only part of an entry is not reported as the first cell's attribute.
    const Position p = entry_cell(slot);
    const uint8_t attr = screen_attr(p.row, p.col);
    for (int c = 1; c < 24; ++c)
        if (screen_attr(p.row, p.col + c) != attr) return 0;
    return attr;
}

// Adds nothing to its base; it gives the tests of the list opened from a dialog field a suite of
// their own.
class DirectoryFieldTest : public DirectoryTest {};

// Tab does what Shift-F1 does there, for keyboards without function keys.
TEST_F(DirectoryFieldTest, ShiftF1OrTabInTheFileNameFieldPicksANameForF8) {
    dir_.write("a.txt", "first\r\n");
    dir_.write("b.txt", "SECOND ROW\r\n");
    dir_.write("c", "");
    for (const uint16_t list_key : {keys::shift_f(1), keys::tab}) {
        SCOPED_TRACE("key word " + std::to_string(list_key));
        // The first pass leaves SECOND ROW in the painting. Without clearing it, the second pass
        // would find that text even if its own load did nothing.
        clear_screen();
        headless_push_keys({keys::f(8), list_key});
        at_next_wait([] {
            EXPECT_EQ(cells_text(2, 2, 24), entry("a.txt", "7"));
            EXPECT_EQ(entry_attr(0), COLOUR_ATTR_2) << "the highlight starts on the first name";
            EXPECT_EQ(entry_attr(1), COLOUR_ATTR_1);
            EXPECT_EQ(hardware_position(), entry_cell(0));
            // Down twice and up once ends on slot 1, so both directions have to work for b.txt to
            // be picked.
            headless_push_keys({keys::down, keys::down, keys::up});
        });
        at_next_wait([] {
            EXPECT_EQ(entry_attr(0), COLOUR_ATTR_1);
            EXPECT_EQ(entry_attr(1), COLOUR_ATTR_2);
            EXPECT_EQ(entry_attr(2), COLOUR_ATTR_1);
            headless_push_key(keys::enter);
        });
        at_next_wait([] {
            EXPECT_EQ(cells_text(14, 0, 1), "\xC9") << "the dialog is back";
            EXPECT_EQ(cells_text(FIELD_ROW, FIELD_COL, 12), "b.txt       ");
            // The cursor stands behind the 5 characters of the picked name, where typing would go
            // on.
            EXPECT_EQ(hardware_position(), (Position{FIELD_ROW, FIELD_COL + 5}));
            EXPECT_EQ(screen_char(2, 2), ' ') << "the list is closed";
            // Enter in the list only filled the field; this second Enter is the one that accepts
            // the name and loads the file.
            headless_push_key(keys::enter);
        });
        at_next_wait([] {
            EXPECT_EQ(cells_text(0, 0, 10), "SECOND ROW");
            headless_push_key(END_EDITOR);
        });
        overtype_editor();
    }
}

TEST_F(DirectoryFieldTest, EscClosesTheListAndKeepsTheField) {
    dir_.write("a.txt", "first\r\n");
    headless_push_keys({keys::f(9), keys::ch('z'), keys::ch('z'), keys::shift_f(1)});
    at_next_wait([&] {
        EXPECT_EQ(entry_attr(0), COLOUR_ATTR_2);
        headless_push_keys({keys::esc});
    });
    at_next_wait([&] {
        EXPECT_EQ(cells_text(FIELD_ROW, FIELD_COL, 12), "zz          ");
        EXPECT_EQ(hardware_position(), (Position{FIELD_ROW, FIELD_COL + 2}));
        // The y is appended to the kept text only if the cursor came back behind "zz"; the name
        // then becomes zzy.
        headless_push_keys({keys::ch('y'), keys::enter});
    });
    at_next_wait([] {
        // zzy is new: the dialog asks how to save it.
        EXPECT_EQ(cells_text(17, 7, 15), "File not found.");
        headless_push_keys({keys::ch('3'), END_EDITOR});
    });
    overtype_editor();
    // The answer 3 to the dialog's question must leave without creating the file.
    EXPECT_FALSE(std::filesystem::exists("zzy"));
}

TEST_F(DirectoryFieldTest, TheArrowsHomeEndPgUpAndPgDnMoveTheHighlightOverThePages) {
    for (int i = 0; i < 65; ++i) {
        char name[8];
        std::snprintf(name, sizeof name, "f%02d", i);
        dir_.write(name, "x");
    }
    // Each move, then the page it shows and the slot highlighted there.
    struct Move {
        uint16_t key;
        const char* first_on_page;
        int slot;
    };
    // Each move starts where the one before ended, so the order matters. End goes to f64, slot 4
    // of page 2; Up from f60 crosses back to slot 59; Left takes off a column, 59 - 20 = 39. The
    // second Right has no column to go to and stays, as does the last Up on f00.
    const Move moves[] = {
        {keys::end, "f60", 4},   {keys::home, "f00", 0},  {keys::pgdn, "f60", 0},
        {keys::up, "f00", 59},   {keys::left, "f00", 39}, {keys::right, "f00", 59},
        {keys::right, "f00", 59}, {keys::down, "f60", 0}, {keys::pgup, "f00", 0},
        {keys::up, "f00", 0},
    };
    headless_push_keys({keys::f(8), keys::shift_f(1)});
    for (const Move& m : moves) {
        // The key and its check need separate steps: within one step the key is only queued, and
        // the screen still shows the move before.
        at_next_wait([&] { headless_push_key(m.key); });
        at_next_wait([&] {
            SCOPED_TRACE("after key word " + std::to_string(m.key));
            EXPECT_EQ(cells_text(2, 2, 3), m.first_on_page);
            EXPECT_EQ(entry_attr(m.slot), COLOUR_ATTR_2);
            EXPECT_EQ(hardware_position(), entry_cell(m.slot));
        });
    }
    // The moves end on f00. PgDn goes to f60 and Up to f59, so the name taken is one reached
    // across a page border.
    at_next_wait([] { headless_push_keys({keys::pgdn, keys::up, keys::enter}); });
    at_next_wait([] {
        EXPECT_EQ(cells_text(FIELD_ROW, FIELD_COL, 12), "f59         ");
        headless_push_keys({keys::esc, keys::ch('q'), END_EDITOR});
    });
    overtype_editor();
}

TEST_F(DirectoryFieldTest, AnEmptyListGoesBackOnAnyKey) {
    headless_push_keys({keys::f(8), keys::ch('q'), keys::shift_f(1)});
    at_next_wait([] {
        EXPECT_EQ(cells_text(2, 2, 30), "This directory holds no files.");
        EXPECT_EQ(cells_text(22, 2, 18), "Any key goes back.");
        headless_push_key(keys::enter);
    });
    at_next_wait([] {
        // The q still stands in the field and the dialog is still open, so the Enter was used up
        // by the list and did not accept the name.
        EXPECT_EQ(cells_text(FIELD_ROW, FIELD_COL, 12), "q           ");
        headless_push_keys({keys::esc, keys::ch('q'), END_EDITOR});
    });
    overtype_editor();
}

// Enter on a subdirectory lists it, with ../ first to go back; a name
// picked there comes into the field with its path.
TEST_F(DirectoryFieldTest, SubdirectoriesAreListedAndTheirNamesComeWithTheirPath) {
    dir_.write("top.txt", "top\r\n");
    std::filesystem::create_directories("screens/old");
    dir_.write("screens/menu.txt", "MENU\r\n");
    dir_.write("screens/a.txt", "a");
    headless_push_keys({keys::f(8), keys::shift_f(1)});
    at_next_wait([] {
        // The starting directory has no ../ entry, so screens/ is at slot 0 and Enter opens it
        // without moving the highlight.
        EXPECT_EQ(cells_text(2, 2, 24), entry("screens/", ""));
        EXPECT_EQ(cells_text(3, 2, 24), entry("top.txt", "5"));
        headless_push_key(keys::enter);
    });
    at_next_wait([] {
        EXPECT_NE(cells_text(1, 0, 80).find(" Files of screens/ "), std::string::npos) << cells_text(1, 0, 80);
        EXPECT_EQ(cells_text(2, 2, 24), entry("../", ""));
        EXPECT_EQ(cells_text(3, 2, 24), entry("a.txt", "1"));
        EXPECT_EQ(cells_text(4, 2, 24), entry("menu.txt", "6"));
        EXPECT_EQ(cells_text(5, 2, 24), entry("old/", ""));
        EXPECT_EQ(entry_attr(0), COLOUR_ATTR_2) << "the highlight starts on ../";
        // Into old/ and back up: the list of screens/ again.
        headless_push_keys({keys::end, keys::enter});
    });
    at_next_wait([] {
        EXPECT_NE(cells_text(1, 0, 80).find(" Files of screens/old/ "), std::string::npos);
        EXPECT_EQ(cells_text(2, 2, 24), entry("../", ""));
        // An empty subdirectory still shows ../ and not the message for an empty list, so there is
        // a way back.
        EXPECT_EQ(cells_text(3, 2, 24), std::string(24, ' '));
        headless_push_key(keys::enter);
    });
    at_next_wait([] {
        EXPECT_EQ(cells_text(4, 2, 24), entry("menu.txt", "6"));
        // Two steps down reach menu.txt at slot 2 only if the highlight starts on ../ again. Had
        // it stayed on old/, the last entry, Enter would open that directory once more.
        headless_push_keys({keys::down, keys::down, keys::enter});
    });
    at_next_wait([] {
        EXPECT_EQ(screen_char(2, 2), ' ') << "the list is closed";
        // The path has 16 characters, more than the 12 cells a name gets in the list, and must
        // arrive uncut; the 17th cell checks that nothing follows it.
        EXPECT_EQ(cells_text(FIELD_ROW, FIELD_COL, 17), "screens/menu.txt ");
        EXPECT_EQ(hardware_position(), (Position{FIELD_ROW, FIELD_COL + 16}));
        headless_push_key(keys::enter);
    });
    at_next_wait([] {
        EXPECT_EQ(cells_text(0, 0, 4), "MENU");
        EXPECT_STREQ(file_name, "screens/menu.txt");
        headless_push_key(END_EDITOR);
    });
    overtype_editor();
}

// Only the file-name field lists files: in the procedure-name field Shift-F1
// does nothing.
TEST_F(DirectoryFieldTest, TheProcedureNameFieldHasNoList) {
    dir_.write("a.txt", "x");
    headless_push_key(keys::f(7));
    // F7 ends the editor and is returned to its caller, so the test has to run the two dialogs
    // itself, in order, below.
    EXPECT_EQ(overtype_editor(), KEY_F7);
    headless_type("out.c");
    // All input for both dialogs is queued ahead. The procedure-name field shows only the p, so
    // everything before it has been used up by then.
    headless_push_keys({keys::enter, keys::ch('1'), keys::ch('p'), keys::shift_f(1)});
    at_next_wait([] {
        // The upper left corner of a list window would stand at (1, 0).
        EXPECT_NE(screen_char(1, 0), 0xC9) << "a list window opened";
        EXPECT_EQ(cells_text(22, 32, 2), "p ");
        headless_push_key(keys::esc);
    });
    EXPECT_EQ(file_name_dialog(), 0);
    procedure_name_dialog();
}

}  // namespace

namespace {

class DirectoryMouseTest : public DirectoryTest {};

TEST_F(DirectoryMouseTest, TheWheelTurnsThePagesAndAClickCloses) {
    for (int i = 0; i < 65; ++i) {
        char name[8];
        std::snprintf(name, sizeof name, "f%02d", i);
        dir_.write(name, "");
    }
    const Snapshot before = paint_pattern();
    headless_push_key(keys::shift_f(1));
    headless_push_mouse(MouseButton::wheel_down, MouseAction::press, 10, 10);
    at_next_wait([] {
        EXPECT_EQ(cells_text(2, 2, 3), "f60");
        headless_push_mouse(MouseButton::wheel_up, MouseAction::press, 10, 10);
    });
    at_next_wait([] {
        EXPECT_EQ(cells_text(2, 2, 3), "f00");
        // Row 5, column 5 lies on f03, yet the click only closes this list: opened from the
        // editor, it has no field to put a name into. The painting must also come through the
        // release that follows.
        headless_push_mouse(MouseButton::left, MouseAction::press, 5, 5);
        headless_push_mouse(MouseButton::left, MouseAction::release, 5, 5);
    });
    at_next_wait([&] {
        EXPECT_TRUE(same_screen(before, Snapshot::take(), 0, 23));
        headless_push_key(keys::f(10));
    });
    overtype_editor();
}

TEST_F(DirectoryMouseTest, AClickOnANameInTheFieldsListTakesIt) {
    // Each file holds its own name as text, so row 0 of the painting later tells which one was
    // loaded.
    for (const char* name : {"a.txt", "b.txt", "c"}) dir_.write(name, name);
    headless_push_keys({keys::f(8), keys::shift_f(1)});
    at_next_wait([] {
        // Off the names (the gap after a column, a row below them): nothing.
        const Position gap = entry_cell(1);
        // An entry is 24 cells wide in a column of 25, so offset 24 is the gap. Slot 3, the next
        // press, is the blank row below the three names. Only the last press, inside the name at
        // slot 1, may close the list.
        headless_push_mouse(MouseButton::left, MouseAction::press, gap.row, gap.col + 24);
        headless_push_mouse(MouseButton::left, MouseAction::press, entry_cell(3).row, entry_cell(3).col);
        const Position b = entry_cell(1);
        headless_push_mouse(MouseButton::left, MouseAction::press, b.row, b.col + 3);
    });
    at_next_wait([] {
        EXPECT_EQ(screen_char(2, 2), ' ') << "the list is closed";
        EXPECT_EQ(cells_text(FIELD_ROW, FIELD_COL, 12), "b.txt       ");
        headless_push_key(keys::enter);
    });
    at_next_wait([] {
        EXPECT_EQ(cells_text(0, 0, 5), "b.txt");
        headless_push_key(keys::f(10));
    });
    overtype_editor();
}

}  // namespace
