// The entry field: typing over, appending, Backspace, Left and Right.
#include <cstring>

#include "screenfile_fixture.h"

namespace {

constexpr int ROW = 5;
constexpr int COL = 10;

struct FieldCase {
    const char* name;
    const char* initial;
    int16_t max;
    std::vector<uint16_t> keys;
    int16_t result;
    const char* text;
    int16_t position;
    int16_t length;
    int cursor_col;           // window column of the cursor at the end
    std::string cells;        // the field's cells at the end; '#' is untouched background
};

std::ostream& operator<<(std::ostream& out, const FieldCase& c) {
    return out << c.name;
}

std::vector<uint16_t> chars(const std::string& text, std::vector<uint16_t> then) {
    std::vector<uint16_t> words;
    for (char c : text) words.push_back(keys::ch(c));
    words.insert(words.end(), then.begin(), then.end());
    return words;
}

using keys::backspace;
using keys::enter;
using keys::esc;
using keys::left;
using keys::right;

const FieldCase field_cases[] = {
    {"13 characters into 12 cells", "", 12, chars("abcdefghijklm", {enter}), 13, "abcdefghijkm", 12, 12, COL + 11,
     "abcdefghijkm"},
    {"Left from past a full text", "", 12, chars("abcdefghijkl", {left, enter}), 13, "abcdefghijkl", 10, 12, COL + 10,
     "abcdefghijkl"},
    {"Right from there goes back past the end", "", 12, chars("abcdefghijkl", {left, right, enter}), 13,
     "abcdefghijkl", 12, 12, COL + 11, "abcdefghijkl"},
    {"two characters typed after Left on a full text", "", 12, chars("abcdefghijkl", {left, keys::ch('X'), keys::ch('Y'), enter}),
     13, "abcdefghijXY", 12, 12, COL + 11, "abcdefghijXY"},
    {"Backspace inside the text does nothing", "", 12, chars("abc", {left, backspace, enter}), 13, "abc", 2, 3,
     COL + 2, "abc#########"},
    {"Backspace on an empty text does nothing", "", 12, {backspace, enter}, 13, "", 0, 0, COL, "############"},
    {"Backspace removes the last character of a full text", "", 12, chars("abcdefghijkl", {backspace, enter}), 13,
     "abcdefghijk", 11, 11, COL + 11, "abcdefghijk "},
    {"Backspace at the end, then typing appends again", "", 12, chars("abc", {backspace, keys::ch('Z'), enter}), 13,
     "abZ", 3, 3, COL + 3, "abZ#########"},
    {"Right at the end and Left at the start do nothing", "", 12, chars("ab", {right, left, left, left, enter}), 13,
     "ab", 0, 2, COL, "ab##########"},
    {"characters outside the set are ignored", "", 12,
     {keys::ch(' '), keys::ch('-'), keys::ch('/'), keys::ch('\\'), keys::ch(':'), keys::tab, key_word(0, 0x80),
      key_word(0, 0xC9), keys::f(1), keys::up, enter},
     13, "", 0, 0, COL, "############"},
    {"Esc keeps what was typed", "", 12, chars("ab", {esc}), -27, "ab", 2, 2, COL + 2, "ab##########"},
    {"Enter on an empty field", "", 12, {enter}, 13, "", 0, 0, COL, "############"},
    {"the initial text is shown and Enter accepts it", "old.txt", 12, {enter}, 13, "old.txt", 0, 7, COL,
     "old.txt#####"},
    {"typing goes over the initial text from the first cell", "longname.c", 12, chars("ab", {enter}), 13,
     "abngname.c", 2, 10, COL + 2, "abngname.c##"},
    {"Right through the initial text, then Backspace", "abc", 12, {right, right, right, right, backspace, enter}, 13,
     "ab", 2, 2, COL + 2, "ab #########"},
    {"typing over the initial text runs on into appending", "ab", 12, chars("xyz", {enter}), 13, "xyz", 3, 3,
     COL + 3, "xyz#########"},
    {"a full initial text and a character typed past Right", "abcdefghijkl", 12,
     {right, right, right, right, right, right, right, right, right, right, right, keys::ch('Z'), enter}, 13,
     "abcdefghijkZ", 12, 12, COL + 11, "abcdefghijkZ"},
    {"Left from past a full text of two", "", 2, chars("ab", {left, keys::ch('Z'), enter}), 13, "Zb", 1, 2, COL + 1,
     "Zb"},
};

class FieldCases : public ScreenfileTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(FieldCases, TheEntryEndsWithTextPositionAndCursor) {
    const FieldCase& c = GetParam();
    paint(ROW, 0, std::string(80, '#'));
    char text[40];
    std::strcpy(text, c.initial);
    for (uint16_t k : c.keys) headless_push_key(k);

    const int16_t result = edit_field(text, c.max, &main_window, ROW, COL, name_chars);

    EXPECT_EQ(result, c.result);
    EXPECT_STREQ(text, c.text);
    EXPECT_EQ(field_position, c.position);
    EXPECT_EQ(field_length, c.length);
    EXPECT_EQ(main_window.row, ROW);
    EXPECT_EQ(main_window.col, c.cursor_col);
    EXPECT_EQ(hardware_cursor().row, ROW);
    EXPECT_EQ(hardware_cursor().col, c.cursor_col);
    EXPECT_EQ(cells_text(ROW, COL, c.max), c.cells);
    EXPECT_EQ(cells_text(ROW, 0, COL), std::string(COL, '#')) << "cells before the field";
    EXPECT_EQ(cells_text(ROW, COL + c.max, 80 - COL - c.max), std::string(static_cast<size_t>(80 - COL - c.max), '#'))
        << "cells after the field";
    expect_no_keys_left();
}

INSTANTIATE_TEST_SUITE_P(Keys, FieldCases, ::testing::ValuesIn(field_cases));

TEST_F(ScreenfileTest, AFieldOfNoCellsReadsNoKey) {
    char text[4] = "ab";
    keys({keys::enter});
    EXPECT_EQ(edit_field(text, 0, &main_window, 3, 7, name_chars), 0);
    EXPECT_EQ(headless_keys_pending(), 1u);
    EXPECT_STREQ(text, "ab");
    EXPECT_EQ(hardware_cursor().row, 3);
    EXPECT_EQ(hardware_cursor().col, 7);
}

TEST_F(ScreenfileTest, TypedCharactersTakeTheWindowAttribute) {
    paint(ROW, 0, std::string(80, '#'));
    main_window.attr = 3;
    char text[13] = "";
    keys({keys::ch('a'), keys::enter});
    edit_field(text, 12, &main_window, ROW, COL, name_chars);
    EXPECT_EQ(screen_attr(ROW, COL), screen_attribute(3, &main_window));
    EXPECT_NE(screen_attr(ROW, COL + 1), screen_attribute(3, &main_window)) << "an untouched cell";
}

}  // namespace
