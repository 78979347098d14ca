// The layer's only fatal error.
#include <string>

#include "window_fixture.h"

using FatalTest = WindowTest;

// The program's exit arrives here as a ProgramExit exception, which lets the test look at the
// screen afterwards. The two arguments join to 21 characters, and 59 blanks must fill the row to
// 80.
TEST_F(FatalTest, WindowFatalWritesOnTheBottomRowAndExitsWithStatusOne) {
    try {
        window_fatal("Something broke", ": here");
        FAIL() << "window_fatal returned";
    } catch (const ProgramExit& e) {
        EXPECT_EQ(e.status, 1);
    }
    EXPECT_EQ(screen_row(24), "Something broke: here" + std::string(59, ' '));
    EXPECT_EQ(screen_char(23, 0), pattern_char(23, 0));   // nothing scrolled
    const HardwareCursor hw = hardware_cursor();
    EXPECT_EQ(hw.row, 24);
    EXPECT_EQ(hw.col, 0);
}

TEST_F(FatalTest, WindowOutsideTheScreenStopsTheProgramAtItsFirstCell) {
    struct Case {
        const char* name;
        void (*run)(Window*);
    } cases[] = {
        {"put_char", [](Window* w) { put_char('x', w); }},
        {"write_string", [](Window* w) { write_string("x", w); }},
        {"read_char", [](Window* w) { read_char(w); }},
        {"scroll_window", [](Window* w) { scroll_window(1, SCROLL_UP, w); }},
    };
    for (const auto& c : cases) {
        for (bool shadow : {false, true}) {
            // Under a shadow host the message must be announced even when the
            // fault strikes inside a batch that has switched announcements off.
            SCOPED_TRACE(::testing::Message() << c.name << ", shadow host " << shadow);
            // The shadow host is part of the machine's configuration, so each pairing boots
            // afresh. Otherwise row 24 could still show the message of the case before.
            boot(MachineConfig{3, Adapter::ega_active, shadow});
            Window w;
            define_window(&w, 2, 2, 5, 20, nullptr);
            // Changed after define_window, so that the call under test is the first to meet the
            // bad value.
            w.location = 1;
            try {
                c.run(&w);
                // Unlike FAIL, this does not leave the test, so the remaining cases still run.
                ADD_FAILURE() << "returned";
            } catch (const ProgramExit& e) {
                EXPECT_EQ(e.status, 1);
            }
            EXPECT_EQ(screen_row(24), "The window element wn.location must be 0" + std::string(40, ' '));
        }
    }
}
