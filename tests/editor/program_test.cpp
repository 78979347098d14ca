#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "editor_fixture.h"
#include "screenfile/screenfile.h"
#include "window/window.h"

namespace {

class ProgramTest : public EditorTest {
protected:
    // Runs the whole program until it exits and returns the exit status.
    static int run_program() {
        try {
            program_main();
        } catch (const ProgramExit& exit) {
            return exit.status;
        }
    }

    static void expect_cleared_screen() {
        for (int r = 0; r < SCREEN_ROWS; ++r) {
            SCOPED_TRACE("row " + std::to_string(r));
            EXPECT_EQ(screen_row(r), std::string(80, ' '));
            for (int c = 0; c < SCREEN_COLS; ++c) ASSERT_EQ(screen_attr(r, c), COLOUR_ATTR_0);
        }
    }
};

// With nothing changed since the start (cursor keys change nothing, and a
// change undone is none), F10 leaves at once and reads no further key.
TEST_F(ProgramTest, F10WithoutChangesExitsWithStatus0AskingNothing) {
    headless_push_keys({keys::down, keys::ch('a'), keys::ctrl('z'), keys::right, keys::f(10), keys::ch('y')});
    EXPECT_EQ(run_program(), 0);
    expect_cleared_screen();
    EXPECT_EQ(hardware_position(), (Position{0, 0}));
    EXPECT_EQ(cursor_of(main_window), (Position{0, 0}));
    EXPECT_EQ(headless_keys_pending(), 1u) << "no question read a key after F10";
}

// With unsaved changes F10 asks on the status line, the cursor just after
// the question. Any answer but Y stays: the answer is neither typed nor run
// and the status text comes back; Y (or y) leaves with status 0.
TEST_F(ProgramTest, F10WithChangesAsksAndOnlyYLeaves) {
    const char question[] = " Leave without saving? Y leaves, any other key stays";
    for (const char yes : {'Y', 'y'}) {
        SCOPED_TRACE(std::string("answered ") + yes);
        SetUp();
        headless_push_keys({keys::ch('a'), keys::f(10)});
        at_next_wait([&] {
            EXPECT_EQ(screen_row(24), question + std::string(80 - sizeof question + 1, ' '));
            EXPECT_EQ(hardware_position(), (Position{24, 53}));
            headless_push_key(keys::ch('n'));
        });
        at_next_wait([&] {
            EXPECT_EQ(cells_text(0, 0, 2), "a ") << "the answer is not typed";
            EXPECT_EQ(screen_row(24),
                      " MODE:   OVERTYPE  INSTRUCT:    F1 FOR HELP   ROW:  0   COL:  1   CHAR:   *MOD* ");
            EXPECT_EQ(hardware_position(), (Position{0, 1}));
            headless_push_keys({keys::f(10), keys::esc});
        });
        at_next_wait([&] {
            EXPECT_EQ(cells_text(0, 0, 2), "a ") << "Esc stays too";
            headless_push_keys({keys::f(10)});
        });
        at_next_wait([&] { headless_push_key(keys::ch(yes)); });
        EXPECT_EQ(run_program(), 0);
        expect_cleared_screen();
        TearDown();
    }
}

TEST_F(ProgramTest, F10AsTheFirstKey) {
    paint_pattern();
    headless_push_key(keys::f(10));
    EXPECT_EQ(run_program(), 0);
    expect_cleared_screen();
    EXPECT_EQ(hardware_position(), (Position{0, 0}));
}

TEST_F(ProgramTest, ShiftF10StartsTheEditorAgain) {
    headless_push_keys({keys::ch('a'), keys::ch('b'), keys::down, keys::f(2), keys::esc, keys::shift_f(10)});
    at_next_wait([] {
        EXPECT_EQ(screen_row(24),
                  " MODE:   OVERTYPE  INSTRUCT:    F1 FOR HELP   ROW:  0   COL:  0   CHAR:   *MOD* ");
        EXPECT_EQ(cursor_of(main_window), (Position{0, 0}));
        EXPECT_EQ(hardware_position(), (Position{0, 0}));
        EXPECT_EQ(cells_text(0, 0, 3), "ab ");
        headless_push_keys({keys::ch('c'), keys::f(10), keys::ch('y')});
    });
    EXPECT_EQ(run_program(), 0);
    expect_cleared_screen();
}

// A run stopped inside ASCII load, with the status line and the dialog open
// and the name half typed: program_reset gives every program variable its
// start value and releases the cells the status line saved.
TEST_F(ProgramTest, ResetAfterARunStoppedInADialogGivesTheStartValues) {
    headless_push_keys({keys::ch('a'), keys::f(2), keys::esc, keys::f(8)});
    headless_type("in.txt");
    EXPECT_THROW(run_program(), KeysExhausted);
    current_window = &full_window;
    ASSERT_NE(status_window.saved_by_open, nullptr);
    ASSERT_STREQ(mode_text, "DATA    ");
    ASSERT_EQ(load_mode, 1);
    ASSERT_STREQ(file_name, "in.txt");
    ASSERT_EQ(field_length, 6);
    const std::size_t held = heap_in_use();

    program_reset();
    EXPECT_EQ(current_window, &main_window);
    EXPECT_STREQ(mode_text, "OVERTYPE");
    EXPECT_EQ(status_window.saved_by_open, nullptr);
    EXPECT_EQ(status_window.bottom, 0);
    EXPECT_EQ(load_mode, 0);
    EXPECT_STREQ(file_name, "");
    EXPECT_EQ(field_position, 0);
    EXPECT_EQ(field_length, 0);
    EXPECT_EQ(dialog_window.bottom, 0);
    EXPECT_EQ(screen_file, nullptr);
    EXPECT_LT(heap_in_use(), held) << "the status line's saved cells were not released";
}

// F7 writes files into the working directory: give each test its own.
class ProgramFileTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        old_dir_ = std::filesystem::current_path();
        char pattern[] = "/tmp/editor_f7_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        std::filesystem::current_path(dir_);
    }
    void TearDown() override {
        std::filesystem::current_path(old_dir_);
        std::filesystem::remove_all(dir_);
        ProgramTest::TearDown();
    }
    std::filesystem::path old_dir_;
    std::filesystem::path dir_;
};

TEST_F(ProgramFileTest, F7GivenUpAtTheFileNameGoesBackToTheEditor) {
    headless_type("Hello");
    headless_push_keys({keys::down, keys::f(7), keys::esc, keys::ch('q')});
    at_next_wait([] {
        // Back in the editor: no procedure-name dialog is waiting, the
        // painted row is unchanged and the cursor is where it was, as the
        // status line says.
        EXPECT_EQ(cells_text(0, 0, 6), "Hello ");
        for (int r = 1; r < 24; ++r) EXPECT_EQ(screen_row(r), std::string(80, ' ')) << "row " << r;
        EXPECT_EQ(cells_text(24, 1, 16), "MODE:   OVERTYPE");
        EXPECT_EQ(cells_text(24, 46, 17), "ROW:  1   COL:  5");
        EXPECT_EQ(cursor_of(main_window), (Position{1, 5}));
        EXPECT_EQ(hardware_position(), (Position{1, 5}));
        headless_push_keys({keys::f(10), keys::ch('y')});
    });
    EXPECT_EQ(run_program(), 0);
    EXPECT_TRUE(std::filesystem::is_empty(std::filesystem::current_path()));
}

TEST_F(ProgramFileTest, F7WithAFileWritesTheProcedureAndGoesBackToTheEditor) {
    headless_type("Hi there");
    headless_push_key(keys::f(7));
    headless_type("OUT.C");
    headless_push_keys({keys::enter, keys::ch('1')});
    headless_type("draw_it");
    headless_push_key(keys::enter);
    at_next_wait([] {
        EXPECT_EQ(cells_text(0, 0, 9), "Hi there ");
        for (int r = 1; r < 24; ++r) EXPECT_EQ(screen_row(r), std::string(80, ' ')) << "row " << r;
        EXPECT_EQ(cursor_of(main_window), (Position{0, 8}));
        // The editor's first status line tells what F7 did, until a key.
        EXPECT_EQ(screen_row(24), " Saved 1 row to OUT.C" + std::string(59, ' '));
        headless_push_key(keys::right);
    });
    at_next_wait([] {
        EXPECT_EQ(cells_text(24, 46, 17), "ROW:  0   COL:  9");
        // A procedure is no save the painting can be loaded from.
        EXPECT_EQ(cells_text(24, 74, 5), "*MOD*");
        headless_push_keys({keys::f(10), keys::ch('y')});
    });
    EXPECT_EQ(run_program(), 0);
    std::ifstream file("OUT.C", std::ios::binary);
    ASSERT_TRUE(file) << "no file written";
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_NE(text.str().find("draw_it ()"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("cprintf(\"Hi there\\r\\n\");"), std::string::npos) << text.str();
}

}  // namespace
