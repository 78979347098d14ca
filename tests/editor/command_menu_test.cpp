// The command menu of Ctrl-P: its list is the command table's, a command
// chosen there does what its key does, and closing it leaves everything.
#include <optional>
#include <string>
#include <vector>

#include "editor/undo.h"
#include "editor_fixture.h"

namespace {

// Screen rows and columns of the menu's text: what was typed, the entries,
// the keys; the key of an entry in its first 6 columns, then its name.
constexpr int FILTER_ROW = 2;
constexpr int FIRST_ENTRY_ROW = 3;
constexpr int PAGE_SIZE = 19;
constexpr int TEXT_COL = 2;
constexpr int NAME_COL = TEXT_COL + 7;

const uint16_t CTRL_P = keys::ctrl('p');

std::vector<uint16_t> typed(const std::string& text) {
    std::vector<uint16_t> words;
    for (const char c : text) words.push_back(keys::ch(c));
    return words;
}

std::vector<uint16_t> join(std::initializer_list<std::vector<uint16_t>> parts) {
    std::vector<uint16_t> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

std::string trimmed(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// The entry rows whose cells carry the highlight, as screen rows.
std::vector<int> highlighted_rows() {
    std::vector<int> rows;
    for (int r = FIRST_ENTRY_ROW; r < FIRST_ENTRY_ROW + PAGE_SIZE; ++r) {
        if (screen_attr(r, TEXT_COL) == COLOUR_ATTR_2 && screen_attr(r, 77) == COLOUR_ATTR_2) rows.push_back(r);
    }
    return rows;
}

// Everything a key could change that the user can see or get back to.
struct EditorState {
    Snapshot screen;
    Position cursor;
    Position hardware;
    std::size_t steps;
    std::size_t applied;
    bool step_open;
    uint64_t history;
    bool changed;
    std::string mode;

    static EditorState take() {
        return {Snapshot::take(),
                cursor_of(main_window),
                hardware_position(),
                edit_history.steps.size(),
                edit_history.applied,
                edit_history.open,
                history_state(&edit_history),
                painting_changed(),
                mode_text};
    }
};

void expect_same(const EditorState& expected, const EditorState& actual) {
    EXPECT_TRUE(same_screen(expected.screen, actual.screen));
    EXPECT_EQ(expected.cursor, actual.cursor) << "the editor's cursor";
    EXPECT_EQ(expected.hardware, actual.hardware) << "the hardware cursor";
    EXPECT_EQ(expected.steps, actual.steps) << "the steps of the history";
    EXPECT_EQ(expected.applied, actual.applied) << "the steps applied";
    EXPECT_EQ(expected.step_open, actual.step_open) << "an open step";
    EXPECT_EQ(expected.history, actual.history) << "the history's state";
    EXPECT_EQ(expected.changed, actual.changed) << "the mark of unsaved changes";
    EXPECT_EQ(expected.mode, actual.mode) << "the mode text";
}

class CommandMenuTest : public EditorTest {
protected:
    ScratchDirectory dir_;

    // Types "menu" on row 1 and "items here" on row 2, then "xy" after
    // "menu", whose step is still open with the cursor at (1, 13).
    static void paint_a_little() {
        headless_push_keys({keys::down, keys::right, keys::right});
        headless_type("menu");
        headless_push_key(keys::enter);
        headless_type("items here");
        headless_push_keys({keys::up, keys::right});
        headless_type("xy");
    }
};

// The menu lists the table's rows in its order, each with the key the help
// screen writes for it, and opens on the first.
TEST_F(CommandMenuTest, ListsEveryCommandOfTheTableWithItsKey) {
    const auto commands = editor_commands();
    headless_push_key(CTRL_P);
    for (std::size_t i = 0; i < commands.size(); ++i) {
        at_next_wait([&commands, i] {
            const EditorCommand& command = commands[i];
            SCOPED_TRACE(command.name);
            const std::vector<int> rows = highlighted_rows();
            ASSERT_EQ(rows.size(), 1u);
            if (i < PAGE_SIZE) {
                EXPECT_EQ(rows[0], FIRST_ENTRY_ROW + static_cast<int>(i));
            }
            EXPECT_EQ(trimmed(cells_text(rows[0], TEXT_COL, 6)), key_label(command.key));
            EXPECT_EQ(trimmed(cells_text(rows[0], NAME_COL, COMMAND_NAME_WIDTH)), command.name);
            EXPECT_NE(cells_text(rows[0], TEXT_COL, 76).find(command.note), std::string::npos);
            headless_push_key(keys::down);
        });
    }
    at_next_wait([&commands] {
        // Down on the last entry stays there.
        EXPECT_EQ(trimmed(cells_text(highlighted_rows().at(0), NAME_COL, COMMAND_NAME_WIDTH)),
                  commands.back().name);
        headless_push_keys({keys::esc, END_EDITOR});
    });
    overtype_editor();
}

TEST_F(CommandMenuTest, HomeEndPgUpPgDnAndTheWheelMoveThroughTheList) {
    const auto commands = editor_commands();
    ASSERT_GT(commands.size(), static_cast<std::size_t>(PAGE_SIZE)) << "the list has a second page";
    const std::size_t last = commands.size() - 1;
    // Each step, then the command shown first and the one highlighted.
    struct Move {
        std::vector<uint16_t> keys;
        bool wheel_down;   // with no keys: one turn of the wheel
        std::size_t first;
        std::size_t highlighted;
    };
    const Move moves[] = {
        {{keys::end}, false, last - PAGE_SIZE + 1, last},
        {{keys::home}, false, 0, 0},
        {{keys::pgdn}, false, 1, PAGE_SIZE},
        {{keys::pgup}, false, 0, 0},
        {{}, true, std::min<std::size_t>(3, last - PAGE_SIZE + 1), std::min<std::size_t>(3, last - PAGE_SIZE + 1)},
        {{}, false, 0, std::min<std::size_t>(3, last - PAGE_SIZE + 1)},
    };
    headless_push_key(CTRL_P);
    for (const Move& m : moves) {
        at_next_wait([&m] {
            if (!m.keys.empty()) {
                for (const uint16_t k : m.keys) headless_push_key(k);
            } else {
                headless_push_mouse(m.wheel_down ? MouseButton::wheel_down : MouseButton::wheel_up,
                                    MouseAction::press, 10, 10);
            }
        });
        at_next_wait([&m, &commands] {
            EXPECT_EQ(trimmed(cells_text(FIRST_ENTRY_ROW, NAME_COL, COMMAND_NAME_WIDTH)), commands[m.first].name);
            const std::vector<int> rows = highlighted_rows();
            ASSERT_EQ(rows.size(), 1u);
            EXPECT_EQ(trimmed(cells_text(rows[0], NAME_COL, COMMAND_NAME_WIDTH)), commands[m.highlighted].name);
        });
    }
    at_next_wait([] { headless_push_keys({keys::esc, END_EDITOR}); });
    overtype_editor();
}

TEST_F(CommandMenuTest, TypingKeepsTheCommandsWhoseNamesHoldItAndBackspaceTakesBack) {
    headless_push_keys({CTRL_P, keys::ch('B'), keys::ch('o'), keys::ch('X')});
    at_next_wait([] {
        EXPECT_EQ(trimmed(cells_text(FILTER_ROW, TEXT_COL, 76)), "Type to find: box");
        EXPECT_EQ(trimmed(cells_text(FIRST_ENTRY_ROW, TEXT_COL, 23)), "F5     Box draw");
        EXPECT_EQ(trimmed(cells_text(FIRST_ENTRY_ROW + 1, TEXT_COL, 23)), "S-F5   Box erase");
        EXPECT_EQ(trimmed(cells_text(FIRST_ENTRY_ROW + 2, TEXT_COL, 76)), "");
        EXPECT_EQ(highlighted_rows(), std::vector<int>{FIRST_ENTRY_ROW});
        EXPECT_EQ(hardware_position(), (Position{FILTER_ROW, TEXT_COL + 17})) << "the cursor after the text";
        headless_push_keys({keys::ch('z'), keys::ch('9')});
    });
    at_next_wait([] {
        EXPECT_EQ(trimmed(cells_text(FIRST_ENTRY_ROW, TEXT_COL, 76)),
                  "No command's name holds \"boxz9\": Backspace takes back.");
        EXPECT_TRUE(highlighted_rows().empty());
        // Enter with nothing to run does nothing.
        headless_push_keys({keys::enter, keys::backspace, keys::backspace, keys::down});
    });
    at_next_wait([] {
        EXPECT_EQ(trimmed(cells_text(FILTER_ROW, TEXT_COL, 76)), "Type to find: box");
        EXPECT_EQ(highlighted_rows(), std::vector<int>{FIRST_ENTRY_ROW + 1});
        headless_push_keys({keys::esc, END_EDITOR});
    });
    overtype_editor();
}

// Closing the menu, however it was moved or filtered, leaves cells,
// attributes, both cursors, the history (its open typing step too), the
// unsaved mark and the status line as the key before left them.
TEST_F(CommandMenuTest, ClosingWithNothingChosenLeavesEverythingAsItWas) {
    const struct {
        const char* name;
        std::vector<uint16_t> keys;   // after Ctrl-P
    } cases[] = {
        {"Esc at once", {keys::esc}},
        {"Ctrl-P again", {CTRL_P}},
        {"moved, then Esc", {keys::end, keys::up, keys::pgup, keys::down, keys::esc}},
        {"a filter that matches nothing, then Esc", {keys::ch('q'), keys::ch('q'), keys::ch('x'), keys::esc}},
        {"filtered, taken back, then Esc", {keys::ch('c'), keys::backspace, keys::backspace, keys::esc}},
        {"the wheel, a paste and a click outside the entries, then Esc", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        program_reset();
        headless_boot();
        init_display();
        clear_screen();
        paint_a_little();
        std::optional<EditorState> before;
        at_next_wait([&] {
            before = EditorState::take();
            EXPECT_TRUE(before->step_open && before->changed) << "the fixture's typing is an open step";
            headless_push_key(CTRL_P);
            if (c.keys.empty()) {
                headless_push_mouse(MouseButton::wheel_down, MouseAction::press, 10, 10);
                headless_paste("box");
                headless_push_mouse(MouseButton::left, MouseAction::press, 22, 10);
                headless_push_mouse(MouseButton::left, MouseAction::release, 22, 10);
                headless_push_key(keys::esc);
            }
            for (const uint16_t k : c.keys) headless_push_key(k);
        });
        at_next_wait([&] {
            ASSERT_TRUE(before.has_value());
            expect_same(*before, EditorState::take());
            // The typing goes on in the same step: one undo takes it all.
            headless_type("z");
            headless_push_key(keys::ctrl('z'));
        });
        at_next_wait([] {
            EXPECT_EQ(trimmed(cells_text(1, 0, 80)), "  menu") << "one undo took xy and z";
            EXPECT_EQ(trimmed(cells_text(2, 0, 80)), "items here");
            headless_push_key(END_EDITOR);
        });
        overtype_editor();
    }
}

// A command chosen in the menu does exactly what its key does: the same
// cells, cursor, history, unsaved mark, mode text and status line, and the
// same key ends the editor.
struct ChosenCase {
    const char* name;
    std::vector<uint16_t> by_key;
    std::vector<uint16_t> by_menu;
    bool changes_cells = true;   // the key way changes cells of the painting
};

std::ostream& operator<<(std::ostream& os, const ChosenCase& c) { return os << c.name; }

const ChosenCase chosen_cases[] = {
    {"box draw, marked with Enter",
     {keys::f(5), keys::down, keys::f(5), keys::down, keys::down, keys::right, keys::right, keys::f(5)},
     join({{CTRL_P}, typed("box"), {keys::enter, keys::down, keys::enter, keys::down, keys::down, keys::right,
                                    keys::right, keys::enter}})},
    {"box erase, the second entry of its filter",
     join({{keys::up, keys::shift_f(5)}, std::vector<uint16_t>(9, keys::left),
           {keys::shift_f(5), keys::down, keys::down, keys::right, keys::right, keys::right, keys::right,
            keys::shift_f(5)}}),
     join({{keys::up, CTRL_P}, typed("box"), {keys::down, keys::enter}, std::vector<uint16_t>(9, keys::left),
           {keys::enter, keys::down, keys::down, keys::right, keys::right, keys::right, keys::right, keys::enter}})},
    {"copy of \"menu\", its last mark with Enter",
     join({{keys::shift_f(6)}, std::vector<uint16_t>(11, keys::left),
           {keys::shift_f(6), keys::right, keys::right, keys::right, keys::shift_f(6), keys::down, keys::down,
            keys::down, keys::shift_f(6)}}),
     join({{CTRL_P}, typed("copy"), {keys::enter}, std::vector<uint16_t>(11, keys::left),
           {keys::enter, keys::right, keys::right, keys::right, keys::enter, keys::down, keys::down, keys::down,
            keys::enter}})},
    {"line draw, then an Alt key",
     {keys::shift_f(4), keys::home, keys::shift_f(4), keys::end, keys::shift_f(4), keys::alt_key(3)},
     join({{CTRL_P}, typed("line dr"), {keys::enter, keys::home, keys::enter, keys::end, keys::enter,
                                       keys::alt_key(3)}})},
    {"line insert", {keys::f(3)}, join({{CTRL_P}, typed("insert"), {keys::enter}})},
    {"undo of the open typing", {keys::ctrl('z')}, join({{CTRL_P}, typed("undo"), {keys::enter}})},
    {"clear screen, picked with the arrows", {keys::ctrl_break},
     join({{CTRL_P}, typed("clear"), {keys::end, keys::home, keys::enter}})},
    {"blank cell", {keys::left, keys::del}, join({{keys::left, CTRL_P}, typed("blank"), {keys::enter}})},
    {"help, closed by a key", {keys::f(1), keys::ch('k')}, join({{CTRL_P}, typed("help"), {keys::enter, keys::ch('k')}}),
     false},
    {"a function key inside the menu", {keys::f(3)}, {CTRL_P, keys::ch('b'), keys::f(3)}},
    {"start again ends the editor", {keys::shift_f(10)}, join({{CTRL_P}, typed("start"), {keys::enter}}), false},
    {"exit asks first", {keys::f(10), keys::ch('n')}, join({{CTRL_P}, typed("exit"), {keys::enter, keys::ch('n')}}),
     false},
};

class ChosenCommandTest : public CommandMenuTest, public ::testing::WithParamInterface<ChosenCase> {
protected:
    struct Outcome {
        EditorState state;
        KeyCode ended_by;
    };

    // From a fresh start with a little typed, runs the keys and takes what
    // they left when the editor next waits, or when they ended it.
    Outcome run(const std::vector<uint16_t>& keys) {
        program_reset();
        headless_boot();
        init_display();
        clear_screen();
        paint_a_little();
        for (const uint16_t k : keys) headless_push_key(k);
        waited_.reset();
        at_next_wait([this] {
            waited_ = EditorState::take();
            headless_push_key(END_EDITOR);
        });
        const KeyCode ended_by = overtype_editor();
        if (waited_) return {*waited_, ended_by};
        const EditorState state = EditorState::take();
        // The step still waits: the editor, entered again, runs it and ends.
        overtype_editor();
        return {state, ended_by};
    }

private:
    std::optional<EditorState> waited_;
};

TEST_P(ChosenCommandTest, DoesWhatItsKeyDoes) {
    const ChosenCase& c = GetParam();
    const Outcome untouched = run({});
    const Outcome by_key = run(c.by_key);
    const Outcome by_menu = run(c.by_menu);
    EXPECT_EQ(c.changes_cells, !same_screen(untouched.state.screen, by_key.state.screen, 0, 23))
        << "the case shows what it means to";
    expect_same(by_key.state, by_menu.state);
    EXPECT_EQ(by_key.ended_by, by_menu.ended_by);
}

INSTANTIATE_TEST_SUITE_P(Commands, ChosenCommandTest, ::testing::ValuesIn(chosen_cases), CaseName{});

TEST_F(CommandMenuTest, AClickOnAnEntryRunsIt) {
    const auto commands = editor_commands();
    std::size_t insert = 0;
    while (commands[insert].key != KEY_F3) ++insert;
    headless_push_key(CTRL_P);
    at_next_wait([&] {
        headless_push_mouse(MouseButton::left, MouseAction::press, FIRST_ENTRY_ROW + static_cast<int>(insert), 30);
        headless_push_mouse(MouseButton::left, MouseAction::release, FIRST_ENTRY_ROW + static_cast<int>(insert), 30);
    });
    at_next_wait([] {
        EXPECT_EQ(screen_char(2, 2), ' ') << "the menu is closed";
        headless_push_key(END_EDITOR);
    });
    poke_text(0, 0, "row zero");
    overtype_editor();
    EXPECT_EQ(cells_text(1, 0, 8), "row zero") << "F3 inserted a row at the cursor's row";
    EXPECT_EQ(cells_text(0, 0, 8), "        ");
}

}  // namespace
