// Shift-F4 line draw.
#include "canvas/canvas.h"
#include "drawing/box_chars.h"
#include "drawing/drawing.h"
#include "drawing/marking.h"

namespace {

// "No character chosen": the extended keys without a character and the
// Ctrl-K key (code 11). A typed glyph of code 11 is a line character.
constexpr int16_t NO_LINE_CHAR = 0;
// The Esc key: the command ends with nothing changed.
constexpr int16_t GAVE_UP = -1;

// The prompt's instruction names Up, the key that shows the table where F1
// is taken by the terminal or missing from the keyboard.
constexpr char CHAR_PROMPT[] = "CHAR, UP: HELP";

// F1 or Up shows the Alt-key table and asks again. Returns the character,
// NO_LINE_CHAR or GAVE_UP.
int16_t choose_line_char() {
    for (;;) {
        // Keys only: a click names no character, and a paste is text, never
        // the line's character (an Alt key or a typed one).
        const KeyCode key = read_key();
        if (key == KEY_F1 || key == KEY_UP) {
            show_alt_table("A CHARACTER OR ALT KEY DRAWS THE LINE; ESC GIVES IT UP");
            continue;
        }
        if (key == KEY_ESC) return GAVE_UP;
        if (key == KEY_CTRL_K) return NO_LINE_CHAR;
        if (const uint8_t typed = typed_character(key)) return typed;
        if (key > 0 && key < 32) return key;   // Enter, Tab, Backspace ... draw their glyphs
        return alt_key_character(key);
    }
}

// The arms a line's character brings to one of its cells: all of them, but
// a line of more than one cell ends at its first and last cells, which bring
// no arm pointing out of the line there, so that a line ending on a box's
// edge meets it in a T instead of crossing it.
Arms line_arms(uint8_t character, bool vertical, bool first, bool last) {
    Arms arms = arms_of(character).value_or(Arms{});
    if (first && last) return arms;
    if (first) (vertical ? arms.up : arms.left) = Weight::none;
    if (last) (vertical ? arms.down : arms.right) = Weight::none;
    return arms;
}

}  // namespace

void line_draw() {
    current_window = &main_window;
    const Mark began = cursor_mark();
    const std::optional<Mark> first = prompt_mark("LINE DRAW", "SF4 MARK START", KEY_SHIFT_F4, true);
    if (!first) return give_up_marks(began, {});
    const std::optional<Mark> second = prompt_mark("LINE DRAW", "SF4 MARK END", KEY_SHIFT_F4, false);
    if (!second) return give_up_marks(began, {*first});
    const Mark start = *first;
    const Mark end = *second;
    const auto dr = static_cast<int16_t>(end.row - start.row);
    const auto dc = static_cast<int16_t>(end.col - start.col);
    if (dr < 0 || dc < 0) {
        clear_marks(start, end);
        return;
    }

    show_status("LINE DRAW", CHAR_PROMPT, 32);
    const int16_t chosen = choose_line_char();
    if (chosen == GAVE_UP) return give_up_marks(began, {start, end});
    const auto character = static_cast<uint8_t>(chosen);
    const bool one_cell = dr == 0 && dc == 0;
    const bool diagonal = dr > 0 && dc > 0;
    if (chosen == NO_LINE_CHAR || one_cell || diagonal) {
        clear_marks(start, end);
        return;
    }

    const uint8_t attribute = current_pen().attribute;
    // The start's mark given back before the line covers it.
    clear_mark(start);
    if (dc == 0) {
        for (int16_t row = start.row; row < end.row; ++row)
            put_drawn_at(row, start.col, character,
                         line_arms(character, true, row == start.row, row == end.row - 1), attribute);
    } else {
        for (int16_t col = start.col; col < end.col; ++col)
            put_drawn_at(start.row, col, character,
                         line_arms(character, false, col == start.col, col == end.col - 1), attribute);
    }
    set_cursor(end.row, end.col, current_window);
}
