#include <vector>

#include "editor_fixture.h"

namespace {

class ModeTextTest : public EditorTest {};

struct ModeCase {
    const char* name;
    // The command's key and the keys that take it to its end.
    std::vector<uint16_t> keys;
    const char* mode;   // the status line's mode field afterwards
    // Whether rows 0 to 23 stay blank: a key taken by the editor instead of
    // the command would show there.
    bool blank = true;
};

std::ostream& operator<<(std::ostream& os, const ModeCase& c) { return os << c.name; }

constexpr const char* OVERTYPE = "  OVERTYPE";
constexpr const char* DATA = "  DATA    ";

const ModeCase mode_cases[] = {
    {"F2 given up", {}, DATA},
    {"F3 row insert", {keys::f(3)}, OVERTYPE},
    {"F4 character draw", {keys::f(4), keys::f(4)}, OVERTYPE},
    {"F5 box draw", {keys::f(5), keys::f(5), keys::f(5)}, OVERTYPE, false},
    {"F6 move", {keys::f(6), keys::f(6), keys::f(6), keys::f(6)}, OVERTYPE},
    {"Shift-F3 row delete", {keys::shift_f(3)}, OVERTYPE},
    {"Shift-F4 line draw", {keys::shift_f(4), keys::shift_f(4), keys::shift_f(4), keys::esc}, OVERTYPE},
    {"Shift-F5 box erase", {keys::shift_f(5), keys::shift_f(5), keys::shift_f(5)}, OVERTYPE},
    {"Shift-F6 copy", {keys::shift_f(6), keys::shift_f(6), keys::shift_f(6), keys::shift_f(6)}, OVERTYPE},
    {"F1 help", {keys::f(1), keys::esc}, DATA},
    {"F8 ASCII load given up", {keys::f(8), keys::esc, keys::ch('q')}, DATA},
    {"F9 ASCII save given up", {keys::f(9), keys::esc, keys::ch('q')}, DATA},
    // The screen is blank, so there is nothing to print.
    // Its message stands in the status line's place until the next key.
    {"Shift-F2 print", {keys::shift_f(2), keys::home}, DATA},
    {"cursor keys and typing", {keys::down, keys::ch('w'), keys::alt_key(2), keys::enter}, DATA, false},
    {"Ctrl-Break", {keys::ctrl_break}, DATA},
    {"unassigned keys", {keys::ins, key_word(133, 0)}, DATA},
    // No fields: its message stands in the status line's place until the next key.
    {"Shift-F9 field list with no fields", {keys::shift_f(9), keys::home}, DATA},
    {"Shift-F7 export given up", {keys::shift_f(7), keys::esc}, DATA},
    {"Shift-F1 directory", {keys::shift_f(1), keys::esc}, DATA},
    {"Del", {keys::del}, DATA},
    {"typing undone and redone", {keys::ch('a'), keys::ctrl('z'), keys::ctrl('y'), keys::ctrl('z')}, DATA},
};

class ModeTextCaseTest : public ModeTextTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ModeTextCaseTest, F2SetsDataUntilADrawingCommandRuns) {
    const ModeCase& c = GetParam();
    // F2, then Esc at its first corner: no field, the mode text stays.
    headless_push_keys({keys::f(2), keys::esc});
    for (uint16_t k : c.keys) headless_push_key(k);
    at_next_wait([&c] {
        EXPECT_EQ(cells_text(24, 1, 16), std::string("MODE: ") + c.mode);
        for (int r = 0; c.blank && r < 24; ++r) EXPECT_EQ(screen_row(r), std::string(80, ' ')) << "row " << r;
        headless_push_key(END_EDITOR);
    });
    EXPECT_EQ(overtype_editor(), KEY_SHIFT_F10);
    EXPECT_STREQ(mode_text, c.mode + 2);
}

INSTANTIATE_TEST_SUITE_P(Commands, ModeTextCaseTest, ::testing::ValuesIn(mode_cases), CaseName());

TEST_F(ModeTextTest, EveryStartOfTheEditorShowsOvertype) {
    EXPECT_EQ(run_editor({keys::f(2), keys::esc, keys::f(7)}), KEY_F7);
    at_next_wait([] {
        EXPECT_EQ(cells_text(24, 1, 16), "MODE:   OVERTYPE");
        headless_push_key(END_EDITOR);
    });
    overtype_editor();
}

}  // namespace
