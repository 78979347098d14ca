// Shift-F4 line draw.
#include "canvas/canvas.h"
#include "drawing/drawing.h"
#include "drawing/marking.h"

namespace {

// "No character chosen". The Ctrl-K key (code 11) and Esc choose it too; a
// typed glyph of code 11 or 27 is a line character like any other.
constexpr uint8_t NO_LINE_CHAR = 0;
constexpr KeyCode KEY_CTRL_K = 11;

// F1 shows the Alt-key table and asks again; every extended key without a
// character cancels.
uint8_t choose_line_char() {
    for (;;) {
        const KeyCode key = read_key();
        if (key == KEY_F1) {
            show_alt_table();
            continue;
        }
        if (key == KEY_ESC || key == KEY_CTRL_K) return NO_LINE_CHAR;
        if (const uint8_t typed = typed_character(key)) return typed;
        if (key > 0 && key < 32) return static_cast<uint8_t>(key);   // Enter, Tab, Backspace …
        return alt_key_character(key);
    }
}

}  // namespace

void line_draw() {
    current_window = &main_window;
    const Mark start = prompt_mark("LINE DRAW", "SF4 MARK START", KEY_SHIFT_F4, true);
    const Mark end = prompt_mark("LINE DRAW", "SF4 MARK END", KEY_SHIFT_F4, false);
    const auto dr = static_cast<int16_t>(end.row - start.row);
    const auto dc = static_cast<int16_t>(end.col - start.col);
    if (dr < 0 || dc < 0) {
        clear_marks(start, end);
        return;
    }

    show_status("LINE DRAW", "SELECT CHAR", 32);
    const uint8_t character = choose_line_char();
    const bool one_cell = dr == 0 && dc == 0;
    const bool diagonal = dr > 0 && dc > 0;
    if (character == NO_LINE_CHAR || one_cell || diagonal) {
        clear_marks(start, end);
        return;
    }

    if (dc == 0) {
        clear_mark(start.row, start.col);
        for (int16_t row = start.row; row < end.row; ++row) put_char_at(row, start.col, character);
    } else {
        place_cursor(start.row, start.col, current_window);
        for (int16_t col = start.col; col < end.col; ++col) put_char_at(start.row, col, character);
    }
    set_cursor(end.row, end.col, current_window);
}
