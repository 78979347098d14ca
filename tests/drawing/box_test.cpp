#include "drawing_fixture.h"

namespace {

struct BoxCase {
    const char* name;
    Cell ul;
    Cell lr;
    // The outline, drawn from `at`; 'x' is an untouched cell.
    Cell at;
    std::vector<std::string> outline;
    // One row below and one column right of `at`, even when the box is two by two and that cell is
    // its lower right corner.
    Cell cursor;
};

std::ostream& operator<<(std::ostream& os, const BoxCase& c) { return os << c.name; }

// A double-line outline around an untouched inside of the given size.
std::vector<std::string> framed(size_t inner_width, size_t inner_height) {
    // The inner size leaves out the edges: framed(77, 21) is 79 by 23 cells, which fills columns
    // 0..78 and rows 0..22.
    std::vector<std::string> lines{"[" + std::string(inner_width, '=') + "]"};
    lines.insert(lines.end(), inner_height, "|" + std::string(inner_width, 'x') + "|");
    lines.push_back("{" + std::string(inner_width, '=') + "}");
    return lines;
}

// A box is at least two cells wide and high. Marks that share a row or column get the far edge one
// cell beyond them: {4, 2} and {4, 6} give an outline on rows 4 and 5.
const BoxCase box_cases[] = {
    {"eight by four",
     {2, 3},
     {5, 10},
     {2, 3},
     {"[======]",
      "|xxxxxx|",
      "|xxxxxx|",
      "{======}"},
     {3, 4}},
    {"two by two: corners only", {2, 3}, {3, 4}, {2, 3}, {"[]", "{}"}, {3, 4}},
    {"both marks on one cell", {4, 7}, {4, 7}, {4, 7}, {"[]", "{}"}, {5, 8}},
    {"marks on one row", {4, 2}, {4, 6}, {4, 2}, {"[===]", "{===}"}, {5, 3}},
    {"marks in one column", {1, 9}, {4, 9}, {1, 9}, {"[]", "||", "||", "{}"}, {2, 10}},
    {"row 22: bottom edge on row 23", {22, 5}, {22, 8}, {22, 5}, {"[==]", "{==}"}, {23, 6}},
    {"both marks in column 78: right edge in column 79", {3, 78}, {6, 78}, {3, 78},
     {"[]", "||", "||", "{}"}, {4, 79}},
    {"marks at the corners of the painted area", {0, 0}, {22, 78}, {0, 0}, framed(77, 21), {1, 1}},
};

struct BoxCommand {
    const char* name;
    void (*run)();
    uint16_t key;
    bool blanks;
};

std::ostream& operator<<(std::ostream& os, const BoxCommand& c) { return os << c.name; }

const BoxCommand box_commands[] = {
    {"box_draw", box_draw, keys::f(5), false},
    {"box_erase", box_erase, keys::shift_f(5), true},
};

class BoxTest : public DrawingTest, public ::testing::WithParamInterface<std::tuple<BoxCommand, BoxCase>> {};

TEST_P(BoxTest, WritesExactlyTheOutline) {
    const auto& [command, c] = GetParam();
    paint(Picture::filled('x'));
    colour(Colours::pattern());
    current_pen().attribute = 0x1E;
    push(mark_at(c.ul.row, c.ul.col, command.key));
    push(mark_at(c.lr.row, c.lr.col, command.key));

    command.run();

    Picture expected = Picture::filled('x');
    Colours expected_colours = Colours::pattern();
    for (size_t i = 0; i < c.outline.size(); ++i) {
        std::string line = c.outline[i];
        const int row = c.at.row + static_cast<int>(i);
        for (size_t j = 0; j < line.size(); ++j) {
            // Inside cells are skipped before the blanking, so box erase too is expected to keep
            // their characters and attributes.
            if (line[j] == 'x') continue;
            if (command.blanks) line[j] = ' ';
            // The outline in the pen's attribute; box erase's blanks in 0x07.
            expected_colours.at(row, c.at.col + static_cast<int>(j)) = command.blanks ? 0x07 : 0x1E;
        }
        expected.put(row, c.at.col, line);
    }
    expect_screen(expected);
    // Both marks were highlighted; the outline covers them.
    expect_colours(expected_colours);
    expect_cursor(c.cursor.row, c.cursor.col);
    expect_no_keys_left();
}

INSTANTIATE_TEST_SUITE_P(Cases, BoxTest,
                         ::testing::Combine(::testing::ValuesIn(box_commands), ::testing::ValuesIn(box_cases)));

struct ReversedCase {
    const char* name;
    Cell first;
    Cell second;
};

std::ostream& operator<<(std::ostream& os, const ReversedCase& c) { return os << c.name; }

// A second mark left of or above the first ends the command with the cursor on the first mark. One
// column is enough here, {2, 10} then {2, 9}, whereas a block command with such marks still asks
// for its destination.
class ReversedBoxTest : public DrawingTest,
                        public ::testing::WithParamInterface<std::tuple<BoxCommand, ReversedCase>> {};

TEST_P(ReversedBoxTest, DrawsNothingAndGivesBothMarksBack) {
    const auto& [command, c] = GetParam();
    paint(Picture::filled('x'));
    colour(Colours::pattern());
    push(mark_at(c.first.row, c.first.col, command.key));
    push(mark_at(c.second.row, c.second.col, command.key));

    command.run();

    expect_screen(Picture::filled('x'));
    // Both marks give their cells back their own attributes.
    expect_colours(Colours::pattern());
    expect_cursor(c.first.row, c.first.col);
    expect_no_keys_left();
}

INSTANTIATE_TEST_SUITE_P(Cases, ReversedBoxTest,
                         ::testing::Combine(::testing::ValuesIn(box_commands),
                                            ::testing::Values(ReversedCase{"left and below", {2, 10}, {5, 3}},
                                                              ReversedCase{"right and above", {5, 3}, {2, 10}},
                                                              ReversedCase{"left and above", {5, 10}, {2, 3}},
                                                              ReversedCase{"one column left", {2, 10}, {2, 9}})));

using BoxEraseTest = DrawingTest;

TEST_F(BoxEraseTest, RemovesADrawnFrameAndKeepsItsContents) {
    // The frame from (2, 3) to (4, 10) encloses row 3, columns 4..9, exactly the six letters, so
    // an erase that reached one cell inwards would damage the word.
    paint(Picture::filled(' ').put(3, 4, "inside"));
    push(mark_at(2, 3, keys::f(5)));
    push(mark_at(4, 10, keys::f(5)));
    box_draw();
    push(mark_at(2, 3, keys::shift_f(5)));
    push(mark_at(4, 10, keys::shift_f(5)));

    box_erase();

    expect_screen(Picture::filled(' ').put(3, 4, "inside"));
    expect_attrs(COLOUR_ATTR_0);
}

}  // namespace

namespace {

using BoxEdgeTest = DrawingTest;

// A box with both marks in column 78 leaves the cursor in column 79, where
// the next box can be marked at once; its right side has no column left.
TEST_F(BoxEdgeTest, BoxMarkedInColumn79WritesNothingIntoColumnZero) {
    paint(Picture::filled('x'));
    push(mark_at(3, 78, keys::f(5)));
    // The second mark is taken on the same cell, which gives a two by two box in columns 78 and
    // 79.
    push({keys::f(5)});
    box_draw();
    expect_cursor(4, 79);
    // Both marks are taken where the first box left the cursor; mark_at goes no further than
    // column 78.
    push({keys::f(5), keys::f(5)});

    box_draw();

    // The second box has its left corners at (4, 79) and (5, 79), and its right ones would need
    // column 80. If they wrapped round, an 'x' in column 0 would be lost and the comparison would
    // fail.
    Picture expected = Picture::filled('x');
    // The second box's corner joins the first one's: ╔ over ╝ is ╬.
    expected.put(3, 78, "[]").put(4, 78, "{\xCE").put(5, 79, "{");
    expect_screen(expected);
}

}  // namespace
