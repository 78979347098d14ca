// Shared fixture of the drawing tests: a booted headless machine with the
// editor's window set-up, a painted screen and pictures to compare against.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/drawing.h"
#include "drawing/marking.h"
#include "editor/editor.h"
#include "machine/headless.h"
#include "support/attrs.h"
#include "support/screen.h"

// Rows the drawing commands own: the painted area and the row below it.
constexpr int LAST_CHECKED_ROW = 23;

// The characters of the screen. Texts given to `put` may use stand-ins for
// the double-line glyphs: [ ] { } for the corners UL, UR, LL, LR, = and |
// for the edges.
struct Picture {
    std::array<std::string, SCREEN_ROWS> rows;

    static Picture filled(char c);
    // Every cell a letter that depends on its position, never a blank.
    static Picture pattern();
    static Picture of_screen();
    Picture& put(int row, int col, std::string_view text);
    char at(int row, int col) const { return rows[static_cast<size_t>(row)][static_cast<size_t>(col)]; }
};

// The glyph a stand-in stands for; other characters as they are.
uint8_t glyph(char stand_in);

// Compares rows first_row..last_row of the screen with `expected`, one
// failure per differing row, showing both rows with the stand-ins put back.
void expect_screen(const Picture& expected, int first_row = 0, int last_row = LAST_CHECKED_ROW);
// Every cell of the rows has this attribute.
void expect_attrs(uint8_t attr, int first_row = 0, int last_row = LAST_CHECKED_ROW);

// The attributes of every cell of the screen, row by row.
struct Colours {
    std::array<std::array<uint8_t, SCREEN_COLS>, SCREEN_ROWS> cells{};

    // An attribute for every cell that depends on its position: never 0x07,
    // and neighbours differ, so a cell that keeps, loses or moves its
    // attribute shows.
    static Colours pattern();
    static Colours of_screen();
    uint8_t at(int row, int col) const { return cells[static_cast<size_t>(row)][static_cast<size_t>(col)]; }
    uint8_t& at(int row, int col) { return cells[static_cast<size_t>(row)][static_cast<size_t>(col)]; }
};

// Gives every cell of rows 0..23 its attribute in `colours`, characters kept.
void colour(const Colours& colours);
// Compares the attributes of rows first_row..last_row with `expected`, one
// failure per differing row, naming its first differing column.
void expect_colours(const Colours& expected, int first_row = 0, int last_row = LAST_CHECKED_ROW);

// Keys that take the marking cursor from anywhere to (row, col) and then
// press `key` (row at most 22, col at most 78).
std::vector<uint16_t> mark_at(int row, int col, uint16_t key);
void push(const std::vector<uint16_t>& words);

struct Cell {
    int row;
    int col;
};

class DrawingTest : public ::testing::Test {
protected:
    void SetUp() override { boot(3); }
    // Every command gives back the marks it highlighted, whichever way it
    // ends: none is left for the hang-up rescue to lay back.
    void TearDown() override { EXPECT_EQ(highlighted_cell_count(), 0) << "cells left listed as highlighted"; }
    // A fresh machine in video `mode`, set up as the editor leaves it for its
    // commands: current_window is main_window with blank filling off, the
    // status line open at the bottom and the cursor at (0, 0).
    void boot(uint8_t mode);
    // Writes rows 0..23 of the picture in the window attribute.
    void paint(const Picture& picture);
    void cursor_to(int row, int col);
    void expect_cursor(int row, int col);
    void expect_no_keys_left();
};
