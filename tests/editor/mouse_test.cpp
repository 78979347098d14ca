// The mouse and pastes in the overtype editor, character draw and the
// marking prompts, driven through the headless front-end.
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "editor_fixture.h"
#include "window/window.h"

namespace {

// Scan code 44 makes this word the undo key. The same 0x1A with scan code 0 is typed as a
// character, and NothingInAPasteIsACommand depends on that difference.
constexpr uint16_t CTRL_Z = key_word(44, 0x1A);

// Only queues the two halves of a click. Nothing reacts until the editor next reads its input, so
// a caller looks at the effect in an at_next_wait step or after the editor has returned.
void click(int row, int col, MouseButton button = MouseButton::left) {
    headless_push_mouse(button, MouseAction::press, row, col);
    headless_push_mouse(button, MouseAction::release, row, col);
}

// Needs at least one cell. The first is the press, each later one a single drag report, and the
// release repeats the last, so {2,3}, {24,79}, {5,10} is pressed at (2,3) and let go at (5,10).
// Cells between the given ones are not filled in here.
void drag_through(const std::vector<Position>& cells) {
    headless_push_mouse(MouseButton::left, MouseAction::press, cells.front().row, cells.front().col);
    for (std::size_t i = 1; i < cells.size(); ++i)
        headless_push_mouse(MouseButton::left, MouseAction::drag, cells[i].row, cells[i].col);
    headless_push_mouse(MouseButton::left, MouseAction::release, cells.back().row, cells.back().col);
}

// Blanks are kept, so the wanted string must be padded to `count` characters.
std::string row_text(int row, int col, int count) {
    std::string s;
    for (int c = col; c < col + count; ++c) s += static_cast<char>(screen_char(row, c));
    return s;
}

// Every session starts from a fresh boot, so the results of several sessions in one test can be
// compared with each other, most usefully a run by keys with a run by mouse.
class MouseTest : public EditorTest {
protected:
    // Rows 0 to 23 and the cursor after the editor ran from `start` on what
    // `queue` queues (and the steps it gives to at_next_wait), then F10; the
    // machine is booted afresh first.
    struct Result {
        Snapshot screen;
        Position cursor;
    };
    Result session(Position start, const std::function<void()>& queue) {
        program_reset();
        headless_boot();
        init_display();
        clear_screen();
        // The cursor is placed from inside the running editor, because the editor sets its own
        // start cell when it is entered and a position set earlier would be lost.
        at_next_wait([start, queue] {
            current_window->row = static_cast<int16_t>(start.row);
            current_window->col = static_cast<int16_t>(start.col);
            queue();
            // Steps run in the order they were registered. Those that `queue` adds come before
            // this one, so the ending key is pushed only after all of them have had their turn.
            at_next_wait([] { headless_push_key(END_EDITOR); });
        });
        overtype_editor();
        return {Snapshot::take(), cursor_of(main_window)};
    }

    // Rows 0 to 23 and the cursor; the status line is not compared.
    void expect_same(const Result& keys, const Result& mouse) {
        // Row 24 of the mouse run is copied into a local copy of the keys' screen. It then matches
        // itself, and same_screen can go over the whole screen while only rows 0 to 23 decide.
        Snapshot wanted = keys.screen;
        for (int col = 0; col < SCREEN_COLS; ++col)
            wanted.set(24, col, mouse.screen.ch(24, col), mouse.screen.attr(24, col));
        EXPECT_TRUE(same_screen(wanted, mouse.screen));
        EXPECT_EQ(keys.cursor, mouse.cursor);
    }
};

// Where the press must have no effect, `expected` is simply the session's start, (2,2).
struct ClickCase {
    const char* name;
    MouseButton button;
    Position at;
    Position expected;
};

// The area ends at row 22 and column 78, so (22,78) still takes the cursor while row 23 and column
// 79 do not. The table's cases push a press without a release: the press alone has to move the
// cursor.
TEST_F(MouseTest, AClickInThePaintedAreaPutsTheCursorThere) {
    const ClickCase cases[] = {
        {"inside", MouseButton::left, {5, 20}, {5, 20}},
        {"last painted cell", MouseButton::left, {22, 78}, {22, 78}},
        {"on the status line", MouseButton::left, {24, 20}, {2, 2}},
        {"row 23", MouseButton::left, {23, 20}, {2, 2}},
        {"column 79", MouseButton::left, {5, 79}, {2, 2}},
        {"right button", MouseButton::right, {5, 20}, {2, 2}},
        {"wheel", MouseButton::wheel_down, {5, 20}, {2, 2}},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = session({2, 2}, [&c] {
            headless_push_mouse(c.button, MouseAction::press, c.at.row, c.at.col);
        });
        EXPECT_EQ(r.cursor, c.expected);
    }
    // The status line follows at once.
    session({0, 0}, [] {
        click(7, 33);
        // This has to be looked at while the editor waits, since closing the status line gives row
        // 24 its former contents back.
        at_next_wait([] {
            EXPECT_EQ(hardware_position(), (Position{7, 33}));
            EXPECT_NE(screen_row(24).find("ROW:  7   COL: 33"), std::string::npos) << screen_row(24);
        });
    });
}

// CR LF, LF and CR each count as one line break. The first line begins at the cursor, column 4,
// and the later ones at column 0.
TEST_F(MouseTest, APasteTypesItsLinesAsOneUndoStep) {
    session({2, 4}, [] {
        headless_paste("one\r\ntwo\nthree\rfour\tx");
        at_next_wait([] {
            EXPECT_EQ(row_text(2, 4, 3), "one");
            EXPECT_EQ(row_text(3, 0, 3), "two");
            EXPECT_EQ(row_text(4, 0, 5), "three");
            // The tab advances five columns, as the Tab key does: "four" leaves the cursor on
            // column 4, the tab takes it to 9, and x lands there, leaving the cursor on 10.
            EXPECT_EQ(row_text(5, 0, 10), "four     x");
            EXPECT_EQ(cursor_of(main_window), (Position{5, 10}));
            // A single undo must take back all four lines and also return the cursor to where the
            // paste began.
            headless_push_key(CTRL_Z);
        });
        at_next_wait([] {
            for (int row = 2; row <= 5; ++row) EXPECT_EQ(row_text(row, 0, 10), std::string(10, ' '));
            EXPECT_EQ(cursor_of(main_window), (Position{2, 4}));
        });
    });
}

TEST_F(MouseTest, NothingInAPasteIsACommand) {
    // Words no terminal puts in a paste, and control bytes: none acts. A
    // code page glyph of the control range (scan code 0) is a character.
    const Result r = session({1, 0}, [] {
        headless_push_paste({keys::f(10), CTRL_Z, keys::esc, keys::backspace, keys::ctrl_break, keys::f(5),
                             keys::ch('A'), key_word(0, 0x1A), keys::alt_key(0)});
        // The literal is split before C because C is a hexadecimal digit and would otherwise be
        // read as part of the \x1a escape.
        headless_paste("B\x1b[21~\x1a" "C");
    });
    // Of the first paste only A and the glyph with scan code 0 are typed. The second loses its
    // 0x1B and 0x1A bytes and leaves B[21~C. Together they fill columns 0 to 7, so the cursor ends
    // on column 8.
    EXPECT_EQ(r.screen.ch(1, 0), 'A');
    EXPECT_EQ(r.screen.ch(1, 1), 0x1A);
    EXPECT_EQ(r.screen.ch(1, 2), 'B');
    EXPECT_EQ(r.screen.ch(1, 3), '[');
    EXPECT_EQ(r.screen.ch(1, 7), 'C');
    EXPECT_EQ(r.cursor, (Position{1, 8}));
}

TEST_F(MouseTest, ADragAtTheMarkingPromptDrawsTheBoxTheKeysDraw) {
    const Result keys = session({2, 3}, [] {
        // The first F5 starts the command and the second marks the corner at (2,3). Three Downs
        // and seven Rights lead to (5,10), where the last F5 marks the opposite corner.
        headless_push_keys({keys::f(5), keys::f(5)});
        for (int i = 0; i < 3; ++i) headless_push_key(keys::down);
        for (int i = 0; i < 7; ++i) headless_push_key(keys::right);
        headless_push_keys({keys::f(5)});
    });
    const struct {
        const char* name;
        std::function<void()> gesture;
    } gestures[] = {
        {"drag down-right", [] { headless_push_drag(2, 3, 5, 10); }},
        {"drag up-left", [] { headless_push_drag(5, 10, 2, 3); }},
        {"two clicks", [] { click(2, 3); click(5, 10); }},
        {"drag leaving the painted area",
         [] { drag_through({{2, 3}, {24, 79}, {5, 10}}); }},
    };
    for (const auto& g : gestures) {
        SCOPED_TRACE(g.name);
        // The start differs from the keys' run on purpose: from (0,0) the corners can come only
        // from the mouse. The cursor is compared too, so even the drag released at (2,3) must
        // leave it where the keys do.
        const Result mouse = session({0, 0}, [&g] {
            headless_push_key(keys::f(5));
            g.gesture();
        });
        expect_same(keys, mouse);
    }
}

TEST_F(MouseTest, TheRectangleIsOutlinedWhileDraggingAndGivenBackAfter) {
    session({0, 0}, [] {
        // The final outline's bottom edge covers 'a' and 'b' in columns 5 and 6, while 'c' in
        // column 7 lies just outside. Their different attribute shows whether each cell gets its
        // own back or merely the window's.
        poke_text(4, 5, "abc", COLOUR_ATTR_1);
        headless_push_key(keys::f(5));
        headless_push_mouse(MouseButton::left, MouseAction::press, 2, 3);
        headless_push_mouse(MouseButton::left, MouseAction::drag, 6, 8);
        // The rectangle shrinks here, so the larger outline drawn to (6,8) must have been taken
        // down again.
        headless_push_mouse(MouseButton::left, MouseAction::drag, 4, 6);
        at_next_wait([] {
            // The outline of (2,3)-(4,6): its edges highlighted, nothing else.
            for (int col = 3; col <= 6; ++col) {
                EXPECT_EQ(screen_attr(2, col), COLOUR_ATTR_2) << col;
                EXPECT_EQ(screen_attr(4, col), COLOUR_ATTR_2) << col;
            }
            EXPECT_EQ(screen_attr(3, 3), COLOUR_ATTR_2);
            EXPECT_EQ(screen_attr(3, 4), COLOUR_ATTR_0);
            EXPECT_EQ(screen_attr(6, 8), COLOUR_ATTR_0);
            EXPECT_EQ(screen_attr(4, 7), COLOUR_ATTR_1);
            EXPECT_EQ(screen_char(4, 5), 'a');
            // A key gives every cell its own attribute back and goes on.
            headless_push_key(keys::right);
        });
        // No release was ever pushed: the key arriving in the middle of the drag is what removes
        // the outline.
        at_next_wait([] {
            EXPECT_EQ(screen_attr(2, 4), COLOUR_ATTR_0);
            EXPECT_EQ(screen_attr(4, 5), COLOUR_ATTR_1);
            EXPECT_EQ(screen_attr(4, 7), COLOUR_ATTR_1);
            headless_push_keys({keys::f(5), keys::f(5)});
        });
    });
}

TEST_F(MouseTest, CharacterDrawClickLiftsThePenAndADragDrawsAsArrowSteps) {
    const Result keys = session({3, 3}, [] {
        headless_push_keys({keys::f(4), keys::alt_key(3)});
        // Five Rights and two Downs go from (3,3) by (3,8) to (5,8), the path the mouse run drags
        // along.
        for (int i = 0; i < 5; ++i) headless_push_key(keys::right);
        for (int i = 0; i < 2; ++i) headless_push_key(keys::down);
        // These bring the cursor to (0,0), the cell the mouse run clicks.
        headless_push_keys({keys::pgdn, keys::pgup, keys::home});
        headless_push_keys({keys::down, keys::f(4)});
    });
    const Result mouse = session({3, 3}, [] {
        headless_push_keys({keys::f(4), keys::alt_key(3)});
        // One report may skip cells: the steps between are drawn.
        drag_through({{3, 3}, {3, 4}, {3, 8}, {5, 8}});
        click(0, 0);
        headless_push_keys({keys::down, keys::f(4)});
    });
    expect_same(keys, mouse);
    // 0xCD is the character of alt_key(3). The drag report for this cell jumped here from column
    // 4.
    EXPECT_EQ(mouse.screen.ch(3, 8), 0xCD);
    EXPECT_EQ(mouse.screen.ch(0, 0), ' ');
}

}  // namespace

namespace {

TEST_F(EditorTest, AClickClosesTheHelpScreensAsAKeyDoes) {
    const Snapshot before = paint_pattern();
    headless_push_key(keys::f(1));
    at_next_wait([] {
        EXPECT_EQ(screen_char(1, 0), 0xC9) << "the help is shown";
        // The position plays no part, as row 30 is below even the status line. The press alone has
        // to close the help.
        headless_push_mouse(MouseButton::left, MouseAction::press, 30, 30);
    });
    at_next_wait([&] {
        // Row 24 is left out because the editor is still running and its status line is showing.
        EXPECT_TRUE(same_screen(before, Snapshot::take(), 0, 23));
        headless_push_keys({keys::f(4), keys::f(1)});
    });
    at_next_wait([] {
        EXPECT_EQ(screen_char(15, 0), 0xDA) << "the Alt-key table is shown";
        headless_push_mouse(MouseButton::right, MouseAction::press, 3, 3);
        headless_push_mouse(MouseButton::right, MouseAction::release, 3, 3);
    });
    at_next_wait([&] {
        EXPECT_TRUE(same_screen(before, Snapshot::take(), 0, 23));
        // Closing the table leads back to character draw, so F4 must end that before END_EDITOR
        // can reach the editor.
        headless_push_keys({keys::f(4), END_EDITOR});
    });
    overtype_editor();
}

}  // namespace

namespace {

// Five of the eight characters fit the field, b.txt, which puts the cursor on column 26 + 5 = 31.
// The star, the space and the CR are the three left out, so the CR does not enter the name either.
TEST_F(EditorTest, APasteInANameFieldTypesWhatTheFieldTakes) {
    headless_push_key(keys::f(8));
    headless_paste("b.t*x t\r");
    at_next_wait([] {
        EXPECT_EQ(cells_text(16, 26, 12), "b.txt       ");
        EXPECT_EQ(cells_text(24, 1, 52), "3 PASTED CHARACTERS THE FIELD DOES NOT TAKE LEFT OUT");
        EXPECT_EQ(hardware_position(), (Position{16, 31}));
        headless_push_keys({keys::esc, keys::ch('q'), keys::f(10)});
    });
    overtype_editor();
}

}  // namespace

namespace {

// The prompts that ask for any key take a click as one, and no prompt takes
// a paste as an answer: a pasted Y, Q or digit answers nothing.
TEST_F(EditorTest, APromptForAnyKeyTakesAClickAndNoPromptTakesAPaste) {
    struct Case {
        const char* name;
        std::vector<uint16_t> keys;   // from the editor to the prompt
        int row, col;
        std::string text;             // the prompt, from (row, col)
    };
    const Case cases[] = {
        {"F10's question", {keys::ch('a'), keys::f(10)}, 24, 1, "Leave without saving? Y leaves"},
        {"the quit question", {keys::f(9), keys::esc}, 21, 7, "Press Q to quit, any other key"},
        {"a file that cannot be opened", {keys::f(8), keys::ch('s'), keys::ch('u'), keys::ch('b'), keys::enter},
         21, 7, "Press any key to re-enter file name."},
        {"a save that failed", {keys::ch('x'), keys::f(9), keys::ch('f'), keys::enter, keys::ch('2')}, 21, 7,
         "Press any key to continue."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // googletest runs SetUp and TearDown once around the whole body. The calls in the loop
        // give each prompt its own fresh start.
        SetUp();
        ScratchDirectory dir;
        // A directory cannot be loaded as a file, which brings up the prompt to re-enter the name.
        ASSERT_EQ(::mkdir("sub", 0755), 0);
        // On Linux /dev/full can be opened but every write to it fails for lack of space, so
        // saving to f fails after the file was opened.
        ASSERT_EQ(::symlink("/dev/full", "f"), 0);
        for (const uint16_t word : c.keys) headless_push_key(word);
        // The steps capture this and `c` by reference. That holds because overtype_editor() below
        // runs them before the loop's pass ends.
        const auto showing = [&c] { return cells_text(c.row, c.col, static_cast<int>(c.text.size())) == c.text; };
        at_next_wait([&] {
            EXPECT_TRUE(showing()) << cells_text(c.row, 0, 80);
            headless_paste("YyQq12 \r");
        });
        at_next_wait([&] {
            EXPECT_TRUE(showing()) << "a paste is no answer";
            click(5, 5);
        });
        at_next_wait([&] {
            EXPECT_FALSE(showing()) << "a click is any key";
            // Back in the name field, or in the editor, which the press did
            // not reach.
            headless_push_keys({keys::esc, keys::ch('q')});
            at_next_wait([] { headless_push_key(END_EDITOR); });
        });
        overtype_editor();
        // The click that answered the prompt must not also have placed the cursor on its cell.
        EXPECT_NE(cursor_of(main_window), (Position{5, 5}));
        TearDown();
    }
}

}  // namespace
