#include "editor_fixture.h"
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
        for (int r = 0; r < ROWS; ++r) {
            SCOPED_TRACE("row " + std::to_string(r));
            EXPECT_EQ(row_text(r), std::string(80, ' '));
            for (int c = 0; c < COLS; ++c) ASSERT_EQ(screen_attr(r, c), PAINT_ATTR);
        }
    }
};

TEST_F(ProgramTest, F10ClearsTheScreenAndExitsWithStatus0AskingNothing) {
    headless_push_keys({keys::ch('a'), keys::down, keys::alt_key(0), keys::f(10), keys::ch('y')});
    EXPECT_EQ(run_program(), 0);
    expect_cleared_screen();
    EXPECT_EQ(hardware_position(), (Position{0, 0}));
    EXPECT_EQ(cursor_of(main_window), (Position{0, 0}));
    EXPECT_EQ(headless_keys_pending(), 1u) << "no question read a key after F10";
}

TEST_F(ProgramTest, F10AsTheFirstKey) {
    paint_pattern();
    headless_push_key(keys::f(10));
    EXPECT_EQ(run_program(), 0);
    expect_cleared_screen();
    EXPECT_EQ(hardware_position(), (Position{0, 0}));
}

TEST_F(ProgramTest, ShiftF10StartsTheEditorAgain) {
    headless_push_keys({keys::ch('a'), keys::ch('b'), keys::down, keys::f(2), keys::shift_f(10)});
    at_next_wait([] {
        EXPECT_EQ(row_text(24),
                  " MODE:   OVERTYPE  INSTRUCT:    F1 FOR HELP   ROW:  1   COL:  2   CHAR:         ");
        EXPECT_EQ(cursor_of(main_window), (Position{0, 0}));
        EXPECT_EQ(hardware_position(), (Position{0, 0}));
        EXPECT_EQ(cells_text(0, 0, 3), "ab ");
        headless_push_keys({keys::ch('c'), keys::f(10)});
    });
    EXPECT_EQ(run_program(), 0);
    expect_cleared_screen();
}

}  // namespace
