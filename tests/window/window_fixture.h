// Shared set-up for the window layer tests: a freshly booted machine, a
// screen full of known cells, and a model of what the screen should show.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "machine/headless.h"
#include "machine/machine.h"
#include "support/attrs.h"
#include "support/screen.h"
#include "window/window.h"
#include "window/window_internal.h"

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

// What every visible cell should hold: the pattern, then what a test sets.
class ScreenModel {
public:
    ScreenModel() : cells_(Snapshot::take()) {
        for (int row = 0; row < 25; ++row)
            for (int col = 0; col < cells_.cols; ++col) set(row, col, pattern_char(row, col), PATTERN_ATTR);
    }

    void set(int row, int col, uint8_t character, uint8_t attr) { cells_.set(row, col, character, attr); }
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

    // Every visible cell against the model.
    ::testing::AssertionResult matches_screen() const { return same_screen(cells_, Snapshot::take()); }

private:
    Snapshot cells_;
};

// Every visible cell equals the cell the program wrote (a shadow host that
// missed an announcement leaves a stale visible cell).
inline ::testing::AssertionResult no_stale_cells() {
    return same_screen(Snapshot::take_program(), Snapshot::take()) << "\n  (expected: what the program wrote)";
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
