#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "editor/undo.h"
#include "editor_fixture.h"
#include "window/window.h"

namespace {

constexpr uint16_t CTRL_Z = key_word(44, 0x1A);
constexpr uint16_t CTRL_Y = key_word(21, 0x19);

// Rows 0 to 23 as shown and the cursor: what an undo puts back.
struct Shown {
    Snapshot screen;
    Position cursor;

    static Shown capture() { return {Snapshot::take(), cursor_of(main_window)}; }
};

::testing::AssertionResult same_painting(const Shown& expected, const Shown& actual) {
    // Row 24 is the status line's, which no step records.
    Snapshot wanted = expected.screen;
    for (int c = 0; c < SCREEN_COLS; ++c)
        wanted.cells[24 * SCREEN_COLS + c] = actual.screen.cells[24 * SCREEN_COLS + c];
    ::testing::AssertionResult cells = same_screen(wanted, actual.screen);
    if (!cells) return cells;
    if (!(expected.cursor == actual.cursor))
        return ::testing::AssertionFailure() << "cursor " << actual.cursor << ", expected " << expected.cursor;
    return ::testing::AssertionSuccess();
}

std::string status_position(Position p) {
    char text[32];
    std::snprintf(text, sizeof text, "ROW: %2d   COL: %2d", p.row, p.col);
    return text;
}

void expect_shown(const Shown& expected) {
    EXPECT_TRUE(same_painting(expected, Shown::capture()));
    EXPECT_EQ(hardware_position(), expected.cursor);
    // The status line shows the result at once.
    EXPECT_EQ(cells_text(24, 46, 17), status_position(expected.cursor));
}

class UndoTest : public EditorTest {};

struct StepCase {
    const char* name;
    Position start;
    std::vector<uint16_t> keys;
    const char* file = nullptr;   // the bytes of "pic" in the working directory, if any
};

std::ostream& operator<<(std::ostream& os, const StepCase& c) { return os << c.name; }

std::vector<uint16_t> repeated(uint16_t key, int n) { return std::vector<uint16_t>(static_cast<std::size_t>(n), key); }

std::vector<uint16_t> join(std::initializer_list<std::vector<uint16_t>> parts) {
    std::vector<uint16_t> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

const uint16_t F3 = keys::f(3), F4 = keys::f(4), F5 = keys::f(5), F6 = keys::f(6);
const uint16_t SF3 = keys::shift_f(3), SF4 = keys::shift_f(4), SF5 = keys::shift_f(5), SF6 = keys::shift_f(6);

const StepCase step_cases[] = {
    // Marked from its lower-right corner: the cells stay, the cursor goes to the field.
    {"F2 marks a field", {4, 9},
     join({{keys::f(2), keys::f(2)}, repeated(keys::up, 2), repeated(keys::left, 5),
           {keys::f(2), keys::ch('n'), keys::ch('o'), keys::enter}})},
    {"a run of typing with Alt keys and Backspace", {2, 10},
     {keys::ch('a'), keys::ch('b'), keys::ch('\xB0'), keys::alt_key(0), keys::backspace, keys::ch('c')}},
    {"typing at column 78", {3, 78}, {keys::ch('a'), keys::ch('b')}},
    {"Backspaces", {3, 20}, repeated(keys::backspace, 3)},
    {"Ctrl-Break", {9, 30}, {keys::ctrl_break}},
    {"Del", {3, 10}, {keys::del}},
    {"F3 row insert", {5, 7}, {F3}},
    {"Shift-F3 row delete", {5, 7}, {SF3}},
    {"F5 box draw", {2, 3}, join({{F5, F5}, repeated(keys::down, 3), repeated(keys::right, 7), {F5}})},
    {"Shift-F5 box erase", {2, 3}, join({{SF5, SF5}, repeated(keys::down, 3), repeated(keys::right, 7), {SF5}})},
    {"Shift-F4 line draw", {3, 10}, join({{SF4, SF4}, repeated(keys::right, 5), {SF4, keys::alt_key(3)}})},
    {"F6 move", {2, 3},
     join({{F6, F6}, repeated(keys::down, 2), repeated(keys::right, 7), {F6}, repeated(keys::down, 8),
           repeated(keys::right, 17), {F6}})},
    {"Shift-F6 copy onto itself shifted", {2, 3},
     join({{SF6, SF6}, repeated(keys::down, 2), repeated(keys::right, 7), {SF6}, {keys::right, SF6}})},
    {"F4 character draw session", {4, 4},
     join({{F4, keys::ch('*')}, repeated(keys::right, 3), {keys::down, keys::alt_key(5)}, repeated(keys::up, 5),
           {F4}})},
    {"F4 character draw down to row 22 and back up", {20, 4},
     join({{F4, keys::ch('#')}, repeated(keys::down, 2), {keys::end}, repeated(keys::up, 22), {F4}})},
    // The pen's 0x07 over a painting of other attributes.
    {"Shift-F12 colours a block", {2, 3},
     join({{keys::shift_f12, keys::shift_f12}, repeated(keys::down, 3), repeated(keys::right, 7), {keys::shift_f12}})},
    {"F8 load", {6, 6}, {keys::f(8), keys::ch('p'), keys::ch('i'), keys::ch('c'), keys::enter},
     "first line\r\n\xC9\xCD\xBB\r\n"},
};

// A command that paints without being one step of the history would be
// skipped by an undo: every such command of the editor's table has a case.
TEST(UndoCommandTest, EveryCommandThatChangesCellsHasAStepCase) {
    for (const EditorCommand& command : editor_commands()) {
        if ((command.traits & CHANGES_CELLS) == 0) continue;
        bool found = false;
        for (const StepCase& c : step_cases) found = found || code_of(c.keys.front()) == command.key;
        EXPECT_TRUE(found) << "no step case begins with key code " << command.key;
    }
}

class UndoStepTest : public UndoTest, public ::testing::WithParamInterface<StepCase> {};

// Each step is undone back to the cells and cursor it found, and redone to
// those it left; the painted pattern has a different character and
// attribute in every cell, so a cell put back wrong shows.
TEST_P(UndoStepTest, UndoAndRedoPutBackEveryCellAndTheCursor) {
    const StepCase& c = GetParam();
    std::optional<ScratchDirectory> dir;
    if (c.file != nullptr) {
        dir.emplace();
        dir->write("pic", c.file);
    }
    paint_pattern();
    Shown before;
    Shown after;
    at_next_wait([&] {
        current_window->row = static_cast<int16_t>(c.start.row);
        current_window->col = static_cast<int16_t>(c.start.col);
        move_hardware_cursor(current_window);
        before = Shown::capture();
        for (uint16_t k : c.keys) headless_push_key(k);
    });
    at_next_wait([&] {
        after = Shown::capture();
        EXPECT_FALSE(same_painting(before, after)) << "the step changed nothing";
        headless_push_key(CTRL_Z);
    });
    at_next_wait([&] {
        SCOPED_TRACE("undone");
        expect_shown(before);
        headless_push_key(CTRL_Y);
    });
    at_next_wait([&] {
        SCOPED_TRACE("redone");
        expect_shown(after);
        headless_push_keys({CTRL_Z, CTRL_Z});
    });
    at_next_wait([&] {
        SCOPED_TRACE("undone again, and nothing older to undo");
        expect_shown(before);
        headless_push_keys({CTRL_Y, CTRL_Y});
    });
    at_next_wait([&] {
        SCOPED_TRACE("redone again, and nothing newer to redo");
        expect_shown(after);
        headless_push_key(END_EDITOR);
    });
    overtype_editor();
}

INSTANTIATE_TEST_SUITE_P(Steps, UndoStepTest, ::testing::ValuesIn(step_cases), CaseName());

TEST_F(UndoTest, AnyKeyOtherThanTypingEndsATypingRun) {
    Shown start;
    Shown after_ab;
    Shown after_cd;
    at_next_wait([&] {
        start = Shown::capture();
        headless_push_keys({keys::ch('a'), keys::ch('b')});
    });
    at_next_wait([&] {
        after_ab = Shown::capture();
        // Tab and Enter type nothing: they end the run like a cursor key.
        headless_push_keys({keys::right, keys::ch('c'), keys::ch('d'), keys::tab});
    });
    at_next_wait([&] {
        after_cd = Shown::capture();
        headless_push_keys({keys::enter, keys::ch('e'), CTRL_Z});
    });
    at_next_wait([&] {
        SCOPED_TRACE("e undone: the cursor goes back to where e was typed");
        Shown expected = after_cd;
        expected.cursor = {1, 0};
        expect_shown(expected);
        headless_push_key(CTRL_Z);
    });
    at_next_wait([&] {
        SCOPED_TRACE("cd undone: the cursor goes back to where c was typed");
        Shown expected = after_ab;
        expected.cursor = {0, 3};
        expect_shown(expected);
        headless_push_key(CTRL_Z);
    });
    at_next_wait([&] {
        SCOPED_TRACE("ab undone");
        expect_shown(start);
        headless_push_key(END_EDITOR);
    });
    overtype_editor();
}

TEST_F(UndoTest, ANewChangeAfterAnUndoDropsWhatCouldBeRedone) {
    at_next_wait([] { headless_push_keys({keys::ch('a'), CTRL_Z, keys::ch('b'), CTRL_Y}); });
    at_next_wait([] {
        EXPECT_EQ(cells_text(0, 0, 2), "b ");
        EXPECT_EQ(cursor_of(main_window), (Position{0, 1}));
        headless_push_keys({CTRL_Z, CTRL_Z});
    });
    at_next_wait([] {
        EXPECT_EQ(cells_text(0, 0, SCREEN_COLS), std::string(80, ' '));
        EXPECT_EQ(cursor_of(main_window), (Position{0, 0}));
        headless_push_key(END_EDITOR);
    });
    overtype_editor();
}

TEST_F(UndoTest, NothingToUndoOrRedoChangesNothing) {
    const Snapshot pattern = paint_pattern();
    start_at({4, 4}, {CTRL_Z, CTRL_Y, CTRL_Z});
    at_next_wait([&] {
        expect_shown(Shown{pattern, {4, 4}});
        headless_push_key(END_EDITOR);
    });
    overtype_editor();
}

// A box erase over blanks changes no cell: it leaves no step, so the next
// undo reaches the typing before it, and what could be redone stays.
TEST_F(UndoTest, AStepThatChangesNoCellLeavesNoStep) {
    const std::vector<uint16_t> erase_on_blanks =
        join({{keys::down, keys::down, SF5, SF5, keys::down, keys::right, SF5}});
    at_next_wait([&] {
        headless_push_key(keys::ch('x'));
        for (uint16_t k : erase_on_blanks) headless_push_key(k);
        headless_push_key(CTRL_Z);
    });
    at_next_wait([&] {
        EXPECT_EQ(cells_text(0, 0, SCREEN_COLS), std::string(80, ' '));
        EXPECT_EQ(cursor_of(main_window), (Position{0, 0}));
        for (uint16_t k : erase_on_blanks) headless_push_key(k);
        headless_push_key(CTRL_Y);
    });
    at_next_wait([] {
        EXPECT_EQ(cells_text(0, 0, 2), "x ");
        EXPECT_EQ(cursor_of(main_window), (Position{0, 1}));
        headless_push_key(END_EDITOR);
    });
    overtype_editor();
}

// A thousand single-character steps, each undone on its own, in order, back
// to the empty screen.
TEST_F(UndoTest, AThousandStepsAreUndoneOneByOneToTheFirst) {
    constexpr int STEPS = 1000;
    auto cell_of = [](int i) { return Position{i / 78, i % 78}; };
    auto char_of = [](int i) { return static_cast<char>('A' + i % 26); };
    at_next_wait([&] {
        for (int i = 0; i < STEPS; ++i) {
            headless_push_key(keys::ch(char_of(i)));
            // Ins has no command: it ends the typing run where it stands.
            headless_push_key(i % 78 == 77 ? keys::enter : keys::ins);
        }
    });
    for (int i = STEPS - 1; i >= 0; --i) {
        at_next_wait([&, i] {
            const Position p = cell_of(i);
            if (i == STEPS - 1) {
                EXPECT_EQ(screen_char(p.row, p.col), static_cast<uint8_t>(char_of(i)));
            }
            headless_push_key(CTRL_Z);
        });
        at_next_wait([&, i] {
            const Position p = cell_of(i);
            ASSERT_EQ(screen_char(p.row, p.col), ' ') << "step " << i;
            ASSERT_EQ(cursor_of(main_window), p) << "step " << i;
            if (i > 0) {
                const Position q = cell_of(i - 1);
                ASSERT_EQ(screen_char(q.row, q.col), static_cast<uint8_t>(char_of(i - 1))) << "step " << i;
            }
        });
    }
    at_next_wait([] { headless_push_key(CTRL_Z); });
    at_next_wait([] {
        for (int r = 0; r < 24; ++r) EXPECT_EQ(cells_text(r, 0, SCREEN_COLS), std::string(80, ' ')) << "row " << r;
        EXPECT_EQ(cursor_of(main_window), (Position{0, 0}));
        headless_push_key(END_EDITOR);
    });
    overtype_editor();
}

// Full-screen steps through the history's own interface: the memory stays
// within its bound by dropping the oldest, and every step kept undoes in
// order back to the oldest one kept.
TEST_F(UndoTest, TheHistoryDropsItsOldestStepsToStayWithinItsMemory) {
    auto paint = [](int i) {
        for (int r = 0; r < 24; ++r)
            for (int c = 0; c < SCREEN_COLS; ++c)
                poke_cell(r, c, static_cast<uint8_t>('A' + (r + c + i) % 26), static_cast<uint8_t>(1 + i % 7));
    };
    constexpr int STEPS = 1500;
    UndoHistory history;
    paint(0);
    for (int i = 1; i <= STEPS; ++i) {
        main_window.row = static_cast<int16_t>(i % 23);
        begin_step(&history);
        paint(i);
        main_window.col = static_cast<int16_t>(i % 79);
        ASSERT_TRUE(end_step(&history));
        ASSERT_LE(history.memory, UNDO_MEMORY_LIMIT);
    }
    const std::size_t kept = history.steps.size();
    EXPECT_LT(kept, static_cast<std::size_t>(STEPS)) << "nothing was dropped";
    EXPECT_GE(kept, 1000u) << "a thousand full-screen steps fit";
    for (std::size_t n = 0; n < kept; ++n) ASSERT_TRUE(undo_step(&history));
    EXPECT_FALSE(undo_step(&history));
    const int oldest = STEPS - static_cast<int>(kept);
    for (int r = 0; r < 24; ++r)
        for (int c = 0; c < SCREEN_COLS; ++c)
            ASSERT_EQ(screen_char(r, c), static_cast<uint8_t>('A' + (r + c + oldest) % 26)) << r << "," << c;
    EXPECT_EQ(cursor_of(main_window), (Position{(oldest + 1) % 23, oldest % 79}));
}

// The same steps on the other machines the program meets: a multitasking
// host that shows only the cells announced from its shadow buffer, a
// monochrome adapter, a colour adapter that needs retrace-synchronised access.
TEST_F(UndoTest, UndoAndRedoReachTheScreenOnEveryMachine) {
    struct Machine {
        const char* name;
        MachineConfig config;
    };
    const Machine machines[] = {
        {"shadow host", {3, Adapter::ega_active, true}},
        {"monochrome", {7, Adapter::plain, false}},
        {"colour adapter with snow", {3, Adapter::plain, false}},
    };
    for (const Machine& m : machines) {
        SCOPED_TRACE(m.name);
        program_reset();
        headless_boot(m.config);
        init_display();
        clear_screen();
        const uint64_t snow = machine_counters().snow_accesses;
        Shown before;
        Shown after;
        at_next_wait([&] {
            headless_type("Hello");
            headless_push_keys({keys::enter, keys::f(3), keys::ch('x')});
        });
        at_next_wait([&] {
            before = Shown::capture();
            headless_push_keys({keys::ctrl_break, keys::f(5), keys::f(5), keys::down, keys::right, keys::f(5)});
        });
        at_next_wait([&] {
            after = Shown::capture();
            headless_push_keys({CTRL_Z, CTRL_Z});
        });
        at_next_wait([&] {
            expect_shown(before);
            headless_push_keys({CTRL_Y, CTRL_Y});
        });
        at_next_wait([&] {
            expect_shown(after);
            headless_push_key(END_EDITOR);
        });
        overtype_editor();
        EXPECT_EQ(machine_counters().snow_accesses, snow) << "every access in step with the retrace";
    }
}

class CharDrawUndoTest : public UndoTest {};

// In character draw each typed pen character and each run of arrow steps is
// a step; when F4 ends it, the session is one step of the editor.
TEST_F(CharDrawUndoTest, StrokesAreUndoneOneByOneAndTheSessionIsOneEditorStep) {
    paint_pattern();
    Shown start;
    Shown after_pen;
    Shown after_strokes;
    at_next_wait([&] {
        current_window->row = 6;
        current_window->col = 10;
        move_hardware_cursor(current_window);
        start = Shown::capture();
        headless_push_keys({F4, keys::ch('*')});
    });
    at_next_wait([&] {
        after_pen = Shown::capture();
        headless_push_keys({keys::right, keys::right, keys::down, keys::home});
    });
    at_next_wait([&] {
        after_strokes = Shown::capture();
        headless_push_key(CTRL_Z);
    });
    at_next_wait([&] {
        SCOPED_TRACE("the arrow run undone");
        EXPECT_TRUE(same_painting(after_pen, Shown::capture()));
        EXPECT_EQ(cells_text(24, 1, 16), "MODE:  CHAR DRAW");
        headless_push_key(CTRL_Z);
    });
    at_next_wait([&] {
        SCOPED_TRACE("the pen character undone");
        EXPECT_TRUE(same_painting(start, Shown::capture()));
        headless_push_key(CTRL_Y);
    });
    at_next_wait([&] {
        SCOPED_TRACE("the pen character redone");
        EXPECT_TRUE(same_painting(after_pen, Shown::capture()));
        headless_push_keys({F4, CTRL_Z});
    });
    at_next_wait([&] {
        SCOPED_TRACE("the session undone in the editor");
        EXPECT_EQ(cells_text(24, 1, 16), "MODE:   OVERTYPE");
        EXPECT_TRUE(same_painting(start, Shown::capture()));
        headless_push_key(CTRL_Y);
    });
    at_next_wait([&] {
        SCOPED_TRACE("the session redone: the pen, not the undone arrow run");
        Shown expected = after_pen;
        EXPECT_TRUE(same_painting(expected, Shown::capture()));
        headless_push_key(END_EDITOR);
    });
    overtype_editor();
}

// A stroke that drew on row 0 and ended on row 22, where the status line
// covers row 0 and holds its cells: undoing it puts row 0 back beneath the
// status line, and redoing it draws there again, so the painting is right
// when the line leaves the top row.
TEST_F(CharDrawUndoTest, UndoAndRedoUnderTheStatusLineOnTheTopRowReachRow0) {
    for (const bool redo : {false, true}) {
        SCOPED_TRACE(redo ? "undone and redone" : "undone");
        SetUp();
        const Snapshot pattern = paint_pattern();
        start_at({1, 5}, join({{F4, keys::ch('#'), keys::up}, repeated(keys::down, 22), {keys::end}}));
        at_next_wait([&] {
            ASSERT_EQ(status_row(), 0);
            headless_push_key(CTRL_Z);
        });
        at_next_wait([&] {
            // The cursor is back on row 1, so the status line stays on top.
            EXPECT_EQ(status_row(), 0);
            EXPECT_EQ(cursor_of(main_window), (Position{1, 5}));
            if (redo) headless_push_key(CTRL_Y);
        });
        if (redo) {
            at_next_wait([&] {
                EXPECT_EQ(status_row(), 0);
                EXPECT_EQ(cursor_of(main_window), (Position{22, 5}));
            });
        }
        at_next_wait([&] { headless_push_key(F4); });
        at_next_wait([&] {
            EXPECT_EQ(status_row(), 24);
            Snapshot expected = pattern;
            for (int r = 0; r <= 22; ++r)
                if (r == 1 || redo) expected.set(r, 5, '#', COLOUR_ATTR_0);
            const Position cursor = redo ? Position{22, 5} : Position{1, 5};
            EXPECT_TRUE(same_painting(Shown{expected, cursor}, Shown::capture()));
            headless_push_key(END_EDITOR);
        });
        overtype_editor();
        TearDown();
    }
}

}  // namespace
