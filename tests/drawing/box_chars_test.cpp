// The table of arms against the Unicode names, and joining over every pair
// of arms that can meet.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "drawing/box_chars.h"
#include "unicode_box_names.h"

namespace {

std::ostream& operator<<(std::ostream& os, Weight w) {
    return os << (w == Weight::none ? "none" : w == Weight::single ? "single" : "double");
}

std::string describe(const Arms& a) {
    std::ostringstream os;
    os << "{up " << a.up << ", down " << a.down << ", left " << a.left << ", right " << a.right << "}";
    return os.str();
}

// The arms a Unicode box-drawing name spells out: "BOX DRAWINGS" and either
// one weight (LIGHT, DOUBLE) followed by directions joined by AND, or
// directions each followed by its weight ("UP DOUBLE AND LEFT SINGLE").
// VERTICAL is up and down, HORIZONTAL left and right.
Arms arms_named(const std::string& name) {
    std::istringstream words(name);
    std::string word;
    words >> word;
    EXPECT_EQ(word, "BOX");
    words >> word;
    EXPECT_EQ(word, "DRAWINGS");
    const auto weight_of = [](const std::string& w) {
        if (w == "LIGHT" || w == "SINGLE") return Weight::single;
        if (w == "DOUBLE") return Weight::doubled;
        ADD_FAILURE() << "no weight: " << w;
        return Weight::none;
    };
    Arms arms;
    std::vector<Weight*> pending;   // the directions that wait for a weight
    std::optional<Weight> common;
    while (words >> word) {
        if (word == "AND") continue;
        if (word == "LIGHT" || word == "SINGLE" || word == "DOUBLE") {
            if (pending.empty()) common = weight_of(word);
            for (Weight* arm : pending) *arm = weight_of(word);
            pending.clear();
        } else if (word == "UP") {
            pending = {&arms.up};
        } else if (word == "DOWN") {
            pending = {&arms.down};
        } else if (word == "LEFT") {
            pending = {&arms.left};
        } else if (word == "RIGHT") {
            pending = {&arms.right};
        } else if (word == "VERTICAL") {
            pending = {&arms.up, &arms.down};
        } else if (word == "HORIZONTAL") {
            pending = {&arms.left, &arms.right};
        } else {
            ADD_FAILURE() << "unknown word " << word << " in " << name;
        }
        if (common && !pending.empty()) {
            for (Weight* arm : pending) *arm = *common;
            pending.clear();
        }
    }
    EXPECT_TRUE(pending.empty()) << "a direction without a weight in " << name;
    return arms;
}

// The arms of a code page 437 byte by its Unicode name; none for the others.
Arms named_arms_of(uint8_t character) {
    for (const UnicodeBoxName& n : unicode_box_names)
        if (n.cp437 == character) return arms_named(n.name);
    return {};
}

const char* name_of(uint8_t character) {
    for (const UnicodeBoxName& n : unicode_box_names)
        if (n.cp437 == character) return n.name;
    return "(no box-drawing character)";
}

TEST(BoxCharsTest, TheNameParserReadsBothSpellings) {
    using namespace box_weights;
    EXPECT_EQ(arms_named("BOX DRAWINGS VERTICAL SINGLE AND RIGHT DOUBLE"), (Arms{S, S, N, D}));
    EXPECT_EQ(arms_named("BOX DRAWINGS DOUBLE UP AND LEFT"), (Arms{D, N, D, N}));
    EXPECT_EQ(arms_named("BOX DRAWINGS LIGHT DOWN AND HORIZONTAL"), (Arms{N, S, S, S}));
}

TEST(BoxCharsTest, EveryEntryHasTheArmsItsUnicodeNameSpells) {
    std::set<uint8_t> listed;
    for (const BoxChar& entry : box_chars) {
        EXPECT_TRUE(listed.insert(entry.character).second) << int{entry.character} << " is listed twice";
        const Arms named = named_arms_of(entry.character);
        EXPECT_EQ(entry.arms, named) << name_of(entry.character) << ": the table has " << describe(entry.arms)
                                     << ", the name " << describe(named);
    }
    EXPECT_EQ(listed.size(), std::size(unicode_box_names)) << "every box-drawing character is in the table";
    for (int c = 0; c < 256; ++c) {
        const bool box = named_arms_of(static_cast<uint8_t>(c)) != Arms{};
        EXPECT_EQ(arms_of(static_cast<uint8_t>(c)).has_value(), box) << c;
    }
}

// Every arm set that box draw or line draw can bring to a cell: a box
// character's arms, or, at a line's first or last cell, those arms less the
// one pointing out of the line.
std::vector<Arms> drawn_arm_sets() {
    std::vector<Arms> sets;
    const auto add = [&](Arms a) {
        for (const Arms& s : sets)
            if (s == a) return;
        sets.push_back(a);
    };
    for (const UnicodeBoxName& n : unicode_box_names) {
        const Arms a = arms_named(n.name);
        add(a);
        for (Weight Arms::*arm : {&Arms::up, &Arms::down, &Arms::left, &Arms::right}) {
            Arms less = a;
            less.*arm = Weight::none;
            add(less);
        }
    }
    return sets;
}

// New over old, for every pair: the joined character exists; it has every
// arm of the new one as it is; every arm the old one has where the new one
// has none, in the old weight, unless the new one has an arm of the other
// weight on that axis (up and down, or left and right), whose weight it
// then takes; and no other arm.
TEST(BoxCharsTest, EveryPairThatCanMeetJoinsAsTheRuleSays) {
    const std::vector<Arms> drawn_sets = drawn_arm_sets();
    int pairs = 0;
    for (const Arms& drawn : drawn_sets) {
        for (const UnicodeBoxName& old : unicode_box_names) {
            ++pairs;
            const Arms old_arms = arms_named(old.name);
            const std::optional<uint8_t> joined = joined_char(drawn, old.cp437);
            ASSERT_TRUE(joined.has_value());
            ASSERT_NE(*joined, 0) << describe(drawn) << " over " << old.name << " has no character";
            const Arms got = named_arms_of(*joined);
            const auto expect_arm = [&](Weight Arms::*arm, Weight Arms::*other, const char* direction) {
                Weight want = drawn.*arm;
                if (want == Weight::none && old_arms.*arm != Weight::none)
                    want = drawn.*other != Weight::none ? drawn.*other : old_arms.*arm;
                EXPECT_EQ(got.*arm, want) << direction << " of " << describe(drawn) << " over " << old.name
                                          << ": " << name_of(*joined);
            };
            expect_arm(&Arms::up, &Arms::down, "up");
            expect_arm(&Arms::down, &Arms::up, "down");
            expect_arm(&Arms::left, &Arms::right, "left");
            expect_arm(&Arms::right, &Arms::left, "right");
        }
    }
    EXPECT_GT(pairs, 40 * 40);
}

TEST(BoxCharsTest, NothingJoinsACellWithoutABoxCharacter) {
    for (uint8_t old : {uint8_t{' '}, uint8_t{'x'}, uint8_t{0}, uint8_t{0xB2}, uint8_t{0xDB}})
        EXPECT_FALSE(joined_char(*arms_of(0xC5), old).has_value()) << int{old};
}

// The meetings a user sees most, by name.
struct Meeting {
    const char* name;
    uint8_t drawn;
    uint8_t old;
    uint8_t joined;
};

std::ostream& operator<<(std::ostream& os, const Meeting& m) { return os << m.name; }

const Meeting meetings[] = {
    {"a single line across a double edge", 0xC4, 0xBA, 0xD7},           // ─ over ║: ╫
    {"a double line across a single edge", 0xCD, 0xB3, 0xD8},           // ═ over │: ╪
    {"double across double", 0xBA, 0xCD, 0xCE},                        // ║ over ═: ╬
    {"single across single", 0xB3, 0xC4, 0xC5},                        // │ over ─: ┼
    {"a double corner on a single line", 0xC9, 0xC4, 0xCB},             // ╔ over ─: ╦
    {"a double-across corner on a double line", 0xD5, 0xCD, 0xD1},      // ╒ over ═: ╤
    {"a single corner on a double line: single across", 0xDA, 0xCD, 0xC2},  // ┌ over ═: ┬
    {"a corner beside a corner", 0xC9, 0xBB, 0xCB},                     // ╔ over ╗: ╦
    {"a lower corner beside a lower corner", 0xC8, 0xBC, 0xCA},         // ╚ over ╝: ╩
    {"a single edge over a double one", 0xB3, 0xBA, 0xB3},              // │ over ║: │
    {"a double junction over a single cross", 0xCE, 0xC5, 0xCE},        // ╬ over ┼: ╬
    {"a single corner over a double tee", 0xDA, 0xCB, 0xC2},            // ┌ over ╦: ┬
};

class MeetingTest : public ::testing::TestWithParam<Meeting> {};

TEST_P(MeetingTest, GivesTheJunction) {
    const Meeting& m = GetParam();
    EXPECT_EQ(joined_char(*arms_of(m.drawn), m.old), m.joined)
        << name_of(m.drawn) << " over " << name_of(m.old) << " gives "
        << name_of(joined_char(*arms_of(m.drawn), m.old).value_or(0));
}

INSTANTIATE_TEST_SUITE_P(Cases, MeetingTest, ::testing::ValuesIn(meetings));

// Each style's six characters have the arms of their place in the outline,
// across in the style's horizontal weight and down in its vertical one.
TEST(BoxCharsTest, EachStyleDrawsItsOutline) {
    using namespace box_weights;
    struct Weights {
        Weight across;
        Weight down;
    };
    const Weights styles[BOX_STYLE_COUNT] = {{D, D}, {S, S}, {D, S}, {S, D}};
    for (int16_t style = 1; style <= BOX_STYLE_COUNT; ++style) {
        const Weight a = styles[style - 1].across;
        const Weight d = styles[style - 1].down;
        const BoxStyle& s = box_style(style);
        SCOPED_TRACE("style " + std::to_string(style));
        EXPECT_EQ(named_arms_of(s.upper_left), (Arms{N, d, N, a}));
        EXPECT_EQ(named_arms_of(s.horizontal), (Arms{N, N, a, a}));
        EXPECT_EQ(named_arms_of(s.upper_right), (Arms{N, d, a, N}));
        EXPECT_EQ(named_arms_of(s.vertical), (Arms{d, d, N, N}));
        EXPECT_EQ(named_arms_of(s.lower_right), (Arms{d, N, a, N}));
        EXPECT_EQ(named_arms_of(s.lower_left), (Arms{d, N, N, a}));
    }
    EXPECT_EQ(&box_style(0), &box_style(1));
    EXPECT_EQ(&box_style(5), &box_style(1));
}

}  // namespace
