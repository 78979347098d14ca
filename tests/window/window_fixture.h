// Shared set-up for the window layer tests: a freshly booted machine, a
// screen full of known cells, and a model of what the screen should show.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "machine/headless.h"
#include "machine/machine.h"
#include "window/window.h"

constexpr uint8_t PATTERN_ATTR = 0x5A;

// A printable, non-blank character that differs between neighbouring cells.
inline uint8_t pattern_char(int row, int col) {
    return static_cast<uint8_t>('!' + (row * 31 + col) % 90);
}

// Writes the pattern into the memory the program writes and into the visible
// screen, without going through the transfer routine.
inline void fill_screen_pattern() {
    const int cols = visible_columns();
    uint8_t* visible = fixed_area(visible_segment());
    uint8_t* program = fixed_area(screen_buffer.segment);
    for (int row = 0; row < 25; ++row) {
        for (int col = 0; col < cols; ++col) {
            const std::size_t at = static_cast<std::size_t>(row * cols + col) * 2;
            for (uint8_t* memory : {visible, program}) {
                memory[at] = pattern_char(row, col);
                memory[at + 1] = PATTERN_ATTR;
            }
        }
    }
}

// What every visible cell should hold.
class ScreenModel {
public:
    ScreenModel() : cols_(visible_columns()), cells_(static_cast<std::size_t>(25 * cols_)) {
        for (int row = 0; row < 25; ++row)
            for (int col = 0; col < cols_; ++col) set(row, col, pattern_char(row, col), PATTERN_ATTR);
    }

    void set(int row, int col, uint8_t character, uint8_t attr) {
        cells_.at(static_cast<std::size_t>(row * cols_ + col)) = {character, attr};
    }
    // A run of characters from (row, col) on along the row.
    void put(int row, int col, const std::string& text, uint8_t attr) {
        for (std::size_t i = 0; i < text.size(); ++i)
            set(row, col + static_cast<int>(i), static_cast<uint8_t>(text[i]), attr);
    }
    void fill(int row, int col, int count, uint8_t character, uint8_t attr) {
        for (int i = 0; i < count; ++i) set(row, col + i, character, attr);
    }
    // Rows top..bottom, columns left..right.
    void fill_rect(int top, int bottom, int left, int right, uint8_t character, uint8_t attr) {
        for (int row = top; row <= bottom; ++row) fill(row, left, right - left + 1, character, attr);
    }

    // Every visible cell against the model; reports the first few differences.
    ::testing::AssertionResult matches_screen() const {
        std::ostringstream out;
        int differences = 0;
        for (int row = 0; row < 25; ++row) {
            for (int col = 0; col < cols_; ++col) {
                const Cell want = cells_[static_cast<std::size_t>(row * cols_ + col)];
                const uint8_t ch = screen_char(row, col);
                const uint8_t attr = screen_attr(row, col);
                if (ch == want.character && attr == want.attr) continue;
                if (++differences <= 8) {
                    out << "\n  cell (" << row << ", " << col << "): has '" << printable(ch) << "'/0x"
                        << std::hex << int{attr} << ", expected '" << printable(want.character)
                        << "'/0x" << int{want.attr} << std::dec;
                }
            }
        }
        if (differences == 0) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << differences << " cells differ:" << out.str();
    }

private:
    struct Cell {
        uint8_t character;
        uint8_t attr;
    };
    static std::string printable(uint8_t c) {
        if (c >= 32 && c < 127) return std::string(1, static_cast<char>(c));
        std::ostringstream out;
        out << "\\x" << std::hex << int{c};
        return out.str();
    }
    int cols_;
    std::vector<Cell> cells_;
};

// Every visible cell equals the cell the program wrote (a shadow host that
// missed an announcement leaves a stale visible cell).
inline ::testing::AssertionResult no_stale_cells() {
    for (int row = 0; row < 25; ++row) {
        for (int col = 0; col < visible_columns(); ++col) {
            if (screen_char(row, col) != program_screen_char(row, col) ||
                screen_attr(row, col) != program_screen_attr(row, col)) {
                return ::testing::AssertionFailure() << "stale visible cell (" << row << ", " << col << ")";
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// Boots a fresh machine and window layer and starts the display; the screen
// then holds the pattern.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override { boot(MachineConfig{}); }

    void boot(const MachineConfig& config) {
        window_layer_reset();
        headless_boot(config);
        init_display();
        fill_screen_pattern();
    }

    // A window without frame or margins over rows top..bottom, columns left..right.
    static Window plain_window(int16_t top, int16_t bottom, int16_t left, int16_t right) {
        Window w;
        init_window(&w, top, bottom, left, right, 0, 0, nullptr);
        return w;
    }

    // Makes every later heap allocation fail.
    static void exhaust_heap() { set_heap_limit(heap_in_use()); }
};

// Attribute bytes of logical attributes 0, 1 and 2 in the colour column.
constexpr uint8_t COLOUR_ATTR_0 = 0x07;
constexpr uint8_t COLOUR_ATTR_1 = 0x17;
constexpr uint8_t COLOUR_ATTR_2 = 0x71;
