// Whatever a command leaves the cursor at, the editor goes on inside the
// painting: rows 0 to 22, columns 0 to 78. Typing never reaches row 23, the
// status line's row or column 79, and the status line shows where the
// cursor really is.
#include <cstdio>
#include <string>

#include "editor_fixture.h"

namespace {

class CursorBoundsTest : public EditorTest {};

struct BoundsCase {
    const char* name;
    Position start;
    uint16_t key;        // the command, pressed three times: start, first mark, second mark
    Position expected;   // where the cursor waits afterwards
};

std::ostream& operator<<(std::ostream& os, const BoundsCase& c) { return os << c.name; }

const BoundsCase bounds_cases[] = {
    {"Box draw with both marks at row 22, column 78", {22, 78}, keys::f(5), {22, 78}},
    {"Box draw with both marks on row 22", {22, 10}, keys::f(5), {22, 11}},
    {"Box draw with both marks in column 78", {5, 78}, keys::f(5), {6, 78}},
    {"Box erase with both marks at row 22, column 78", {22, 78}, keys::shift_f(5), {22, 78}},
};

class CursorBoundsCaseTest : public CursorBoundsTest, public ::testing::WithParamInterface<BoundsCase> {};

TEST_P(CursorBoundsCaseTest, TypingAfterTheCommandStaysInThePainting) {
    const BoundsCase& c = GetParam();
    start_at(c.start, {c.key, c.key, c.key});
    Snapshot after_command;
    at_next_wait([&] {
        EXPECT_EQ(cursor_of(main_window), c.expected);
        EXPECT_EQ(hardware_position(), c.expected);
        char where[32];
        std::snprintf(where, sizeof where, "ROW: %2d   COL: %2d", c.expected.row, c.expected.col);
        EXPECT_NE(cells_text(24, 0, 80).find(where), std::string::npos) << cells_text(24, 0, 80);
        after_command = Snapshot::take();
        for (const char ch : std::string("QWERTY")) headless_push_key(keys::ch(ch));
    });
    at_next_wait([&] {
        const Snapshot typed = Snapshot::take();
        // Typed from the cursor on, the last characters over one another in
        // column 78; nothing went to row 23, column 79 or under the status line.
        Snapshot expected = after_command;
        Position at = c.expected;
        for (const char ch : std::string("QWERTY")) {
            expected.set(at.row, at.col, static_cast<uint8_t>(ch), typed.attr(at.row, at.col));
            if (at.col < 78) ++at.col;
        }
        EXPECT_EQ(cursor_of(main_window), at);
        EXPECT_TRUE(same_screen(expected, typed, 0, 23));
        EXPECT_NE(cells_text(24, 0, 80).find("MODE:"), std::string::npos);
        headless_push_key(keys::ctrl('z'));
    });
    at_next_wait([&] {
        EXPECT_TRUE(same_screen(after_command, Snapshot::take(), 0, 23)) << "undo gives back the command's cells";
        headless_push_key(END_EDITOR);
    });
    overtype_editor();
}

INSTANTIATE_TEST_SUITE_P(Commands, CursorBoundsCaseTest, ::testing::ValuesIn(bounds_cases), CaseName());

}  // namespace
