// What the tests read back from the headless machine's visible screen: a
// snapshot of every cell, a comparison that names the cells that differ, and
// bytes made readable in failure messages.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

constexpr int SCREEN_ROWS = 25;
constexpr int SCREEN_COLS = 80;

// Every cell of 25 rows of `cols` columns, character and attribute.
struct Snapshot {
    int cols = SCREEN_COLS;
    std::vector<uint16_t> cells;   // character in the low byte, attribute in the high byte

    // The visible screen, `visible_columns()` wide.
    static Snapshot take();
    // The memory the program writes (the shadow buffer with a shadow host).
    static Snapshot take_program();

    uint8_t ch(int row, int col) const { return static_cast<uint8_t>(word(row, col)); }
    uint8_t attr(int row, int col) const { return static_cast<uint8_t>(word(row, col) >> 8); }
    // Sets one cell; throws std::out_of_range outside the snapshot.
    void set(int row, int col, uint8_t character, uint8_t attribute);

private:
    uint16_t word(int row, int col) const { return cells.at(static_cast<std::size_t>(row * cols + col)); }
};

// Success when rows first_row..last_row of both snapshots hold the same
// characters and attributes; otherwise names the count of differing cells
// and the first few (row, column, expected and actual character and attribute).
::testing::AssertionResult same_screen(const Snapshot& expected, const Snapshot& actual, int first_row = 0,
                                       int last_row = SCREEN_ROWS - 1);

// The status line's column that shows the character after "CHAR:", drawn
// in the pen's attribute.
constexpr int STATUS_CHAR_COL = 72;
// Success when every cell of the visible `row` has `line_attr` but the one
// after "CHAR:", which has `pen_attr`; otherwise names the first that differs.
::testing::AssertionResult status_line_attrs(int row, uint8_t line_attr, uint8_t pen_attr);

// `count` characters of a visible row from `col` on.
std::string cells_text(int row, int col, int count);

// A character shown in a message as another, printable one.
struct StandIn {
    char stand_in;
    uint8_t glyph;
};

// The bytes with each glyph of `stand_ins` shown as its stand-in, the other
// bytes outside 32..126 as \xNN.
std::string readable(std::string_view bytes, std::span<const StandIn> stand_ins = {});
