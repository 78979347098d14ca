// Shared set-up of the editor tests: a freshly booted headless PC with the
// display started, helpers to paint and read the screen, and a way to look at
// the screen while the program waits for a key.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "machine/headless.h"

constexpr int ROWS = 25;
constexpr int COLS = 80;

// Attribute bytes of the logical attributes on the default colour adapter.
constexpr uint8_t PAINT_ATTR = 0x07;    // 0: main_window
constexpr uint8_t WINDOW_ATTR = 0x17;   // 1: a new window's default
constexpr uint8_t STATUS_ATTR = 0x71;   // 2: the status line
constexpr uint8_t HELP_ATTR = 0x71;     // 5: the Alt-key table

struct Position {
    int row;
    int col;
    friend bool operator==(Position, Position) = default;
    friend std::ostream& operator<<(std::ostream& os, Position p) {
        return os << "(" << p.row << ", " << p.col << ")";
    }
};

// Every cell of the visible screen, character in the low byte.
struct Screen {
    std::vector<uint16_t> cells;
    static Screen capture();
    uint8_t ch(int row, int col) const { return static_cast<uint8_t>(cells[row * COLS + col]); }
    uint8_t attr(int row, int col) const { return static_cast<uint8_t>(cells[row * COLS + col] >> 8); }
    void set(int row, int col, uint8_t character, uint8_t attribute);
};

// Lists the first differing cells, so a failure says where the screens part.
::testing::AssertionResult same_screen(const Screen& expected, const Screen& actual);

// Writes straight into video memory, past the window layer.
void poke_cell(int row, int col, uint8_t character, uint8_t attribute);
void poke_text(int row, int col, const std::string& text, uint8_t attribute = PAINT_ATTR);
// A different character and attribute in every cell of all 25 rows, so that
// a cell put back in the wrong place or in the wrong attribute shows.
Screen paint_pattern();

std::string row_text(int row);
std::string cells_text(int row, int col, int count);
Position cursor_of(const Window& window);
Position hardware_position();
// The row showing a status line ("MODE:" in column 1), or -1.
int status_row();

// A test name made of the letters and digits of a case's name.
std::string test_name(const char* case_name);
// For INSTANTIATE_TEST_SUITE_P: names each case after its `name` field.
struct CaseName {
    template <class Info>
    std::string operator()(const Info& info) const { return test_name(info.param.name); }
};

// Runs `step` the next time the program waits for a key and none is queued;
// steps run in the order they were given. A step usually looks at the screen
// and queues the next keys.
void at_next_wait(std::function<void()> step);

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Queues the keys and runs the editor until it returns.
    KeyCode run_editor(std::initializer_list<uint16_t> keys = {});
    // Puts the editor's cursor at `start` when it first waits for a key,
    // then queues the keys.
    void start_at(Position start, std::initializer_list<uint16_t> keys);
};
