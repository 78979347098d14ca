// The pen dialog's S and J: the box style and joining the pen draws with.
#include <cstring>

#include "canvas/canvas.h"
#include "editor_fixture.h"

namespace {

class PenBoxTest : public EditorTest {};

// Screen positions of the dialog's box line and of its sample box.
constexpr int BOX_LINE_ROW = 16;
constexpr int BOX_LINE_COL = 14;
constexpr int SAMPLE_TOP = 14;
constexpr int SAMPLE_LEFT = 60;

struct PenKeysCase {
    const char* name;
    std::vector<uint16_t> keys;   // in the dialog, before the key that closes it
    uint16_t closing;
    int16_t style;                // the pen's style and joining afterwards
    bool joining;
    const char* shown;            // the box line just before the closing key
    const char* sample_top;       // the sample box's top edge then
};

std::ostream& operator<<(std::ostream& os, const PenKeysCase& c) { return os << c.name; }

const PenKeysCase pen_keys_cases[] = {
    {"nothing pressed", {}, keys::enter, 1, true, "S box style 1      J joining on ", "\xC9\xCD\xCD\xCD\xCD\xBB"},
    {"S steps to style 2", {keys::ch('s')}, keys::enter, 2, true, "S box style 2", "\xDA\xC4\xC4\xC4\xC4\xBF"},
    {"S three times: style 4", {keys::ch('S'), keys::ch('s'), keys::ch('S')}, keys::enter, 4, true,
     "S box style 4", "\xD6\xC4\xC4\xC4\xC4\xB7"},
    {"S four times comes back to style 1", std::vector<uint16_t>(4, keys::ch('s')), keys::enter, 1, true,
     "S box style 1", "\xC9\xCD\xCD\xCD\xCD\xBB"},
    {"J turns joining off", {keys::ch('j')}, keys::enter, 1, false, "S box style 1      J joining off",
     "\xC9\xCD\xCD\xCD\xCD\xBB"},
    {"J twice turns it on again", {keys::ch('J'), keys::ch('j')}, keys::enter, 1, true,
     "S box style 1      J joining on ", "\xC9\xCD\xCD\xCD\xCD\xBB"},
    {"Esc leaves the pen as it was", {keys::ch('s'), keys::ch('s'), keys::ch('j')}, keys::esc, 1, true,
     "S box style 3      J joining off", "\xD5\xCD\xCD\xCD\xCD\xB8"},
};

class PenKeysTest : public PenBoxTest, public ::testing::WithParamInterface<PenKeysCase> {};

TEST_P(PenKeysTest, SetTheStyleAndJoiningOnEnterOnly) {
    const PenKeysCase& c = GetParam();
    const Snapshot before = Snapshot::take();
    headless_push_key(keys::f12);
    for (uint16_t k : c.keys) headless_push_key(k);
    std::string line;
    std::string sample;
    at_next_wait([&] {
        line = cells_text(BOX_LINE_ROW, BOX_LINE_COL, static_cast<int>(std::strlen(c.shown)));
        sample = cells_text(SAMPLE_TOP, SAMPLE_LEFT, 6);
        headless_push_key(c.closing);
        headless_push_key(END_EDITOR);
    });
    run_editor();

    EXPECT_EQ(line, c.shown);
    EXPECT_EQ(sample, c.sample_top);
    EXPECT_EQ(current_pen().box_style, c.style);
    EXPECT_EQ(current_pen().joining, c.joining);
    EXPECT_TRUE(same_screen(before, Snapshot::take())) << "the dialog gives the cells back";
}

INSTANTIATE_TEST_SUITE_P(Cases, PenKeysTest, ::testing::ValuesIn(pen_keys_cases), CaseName{});

// The style chosen is the one F5 draws, and with joining off a box over
// another's corner overwrites it.
TEST_F(PenBoxTest, F5DrawsInThePensStyleAndJoiningAsChosen) {
    run_editor({keys::f(5), keys::f(5), keys::down, keys::right, keys::right, keys::f(5), END_EDITOR});
    EXPECT_EQ(cells_text(0, 0, 3), "\xC9\xCD\xBB");
    run_editor({keys::f12, keys::ch('s'), keys::ch('j'), keys::enter, keys::pgup, keys::home, keys::right,
                keys::right, keys::f(5), keys::f(5), keys::down, keys::right, keys::f(5), END_EDITOR});
    EXPECT_EQ(cells_text(0, 0, 4), "\xC9\xCD\xDA\xBF") << "a single box over the corner, not joined";
    run_editor({keys::f12, keys::ch('j'), keys::enter, keys::pgup, keys::home, keys::f(5), keys::f(5),
                keys::down, keys::right, keys::f(5), END_EDITOR});
    EXPECT_EQ(cells_text(0, 0, 4), "\xDA\xC2\xDA\xBF") << "joined: the single corner on the double edge, ┬";
}

}  // namespace

namespace {

// Screen row and column of the help's row that says what F5 draws.
constexpr int HELP_PEN_ROW = 17;
constexpr int HELP_LEFT = 1;

TEST_F(PenBoxTest, TheHelpSaysWhichStyleF5Draws) {
    std::vector<std::string> shown;
    const auto look_then = [&](std::vector<uint16_t> next) {
        return [&shown, next = std::move(next)] {
            std::string row = cells_text(HELP_PEN_ROW, HELP_LEFT, 78);
            row.erase(row.find_last_not_of(' ') + 1);
            shown.push_back(row);
            for (uint16_t k : next) headless_push_key(k);
        };
    };
    headless_push_keys({keys::f(1)});
    at_next_wait(look_then({keys::esc, keys::f12, keys::ch('s'), keys::ch('s'), keys::ch('j'), keys::enter,
                            keys::f(1)}));
    at_next_wait(look_then({keys::esc, END_EDITOR}));
    run_editor();
    ASSERT_EQ(shown.size(), 2u);
    const std::string keys_text = " F12: S steps the style, J joining";
    EXPECT_EQ(shown[0], "F5 draws box style 1 \xC9\xCD\xBB \xBA \xC8\xBC, joining on." + keys_text);
    EXPECT_EQ(shown[1], "F5 draws box style 3 \xD5\xCD\xB8 \xB3 \xD4\xBE, joining off." + keys_text);
}

}  // namespace
