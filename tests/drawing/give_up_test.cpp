// Esc at any prompt of a drawing or block command: the command ends and the
// screen, attributes included, and the cursor are as the command found them.
#include "drawing_fixture.h"

namespace {

struct GiveUpCase {
    const char* name;
    void (*command)();
    std::vector<std::vector<uint16_t>> marks;   // the marks taken before Esc
};

std::ostream& operator<<(std::ostream& os, const GiveUpCase& c) { return os << c.name; }

const uint16_t f5 = keys::f(5);
const uint16_t sf5 = keys::shift_f(5);
const uint16_t f6 = keys::f(6);
const uint16_t sf6 = keys::shift_f(6);
const uint16_t sf4 = keys::shift_f(4);

// The cell (2, 3) has an attribute of its own (logical 3) before the
// command, so that a highlight taken off as a cleared mark (logical 1) or
// as the window's attribute would show.
const GiveUpCase give_up_cases[] = {
    {"box draw, first corner", box_draw, {}},
    {"box draw, second corner", box_draw, {mark_at(2, 3, f5)}},
    {"box erase, second corner", box_erase, {mark_at(2, 3, sf5)}},
    {"move, destination", move_block, {mark_at(2, 3, f6), mark_at(4, 10, f6)}},
    {"copy, first corner", copy_block, {}},
    {"copy, destination after two marks on one cell", copy_block, {mark_at(2, 3, sf6), mark_at(2, 3, sf6)}},
    {"line draw, end", line_draw, {mark_at(2, 3, sf4)}},
    {"line draw, the character", line_draw, {mark_at(2, 3, sf4), mark_at(2, 9, sf4)}},
};

class GiveUpTest : public DrawingTest, public ::testing::WithParamInterface<GiveUpCase> {};

TEST_P(GiveUpTest, EscLeavesTheScreenAndCursorAsTheyWere) {
    const GiveUpCase& c = GetParam();
    paint(Picture::pattern());
    cursor_to(2, 3);
    set_region_attr(3, region_cell, current_window);
    cursor_to(7, 20);
    const Snapshot before = Snapshot::take();
    for (const auto& mark : c.marks) push(mark);
    push({keys::esc, keys::ch('z')});

    c.command();

    EXPECT_TRUE(same_screen(before, Snapshot::take(), 0, LAST_CHECKED_ROW));
    expect_cursor(7, 20);
    EXPECT_EQ(headless_keys_pending(), 1u) << "the key after Esc is left to the editor";
}

INSTANTIATE_TEST_SUITE_P(Prompts, GiveUpTest, ::testing::ValuesIn(give_up_cases));

}  // namespace
