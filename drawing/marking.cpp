// The marking prompt, marks taken and cleared, and cells put at fixed places.
#include "canvas/canvas.h"
#include "drawing/drawing.h"
#include "drawing/marking.h"

namespace {

constexpr uint8_t HIGHLIGHT_ATTR = 2;
constexpr uint8_t CLEARED_ATTR = 1;

}  // namespace

void mark_corner(const char* mode, const char* instruction, KeyCode initiating_key) {
    for (;;) {
        show_status(mode, instruction, 32);
        move_hardware_cursor(current_window);
        const KeyCode key = read_key();
        // The initiating key is the only way out, even were it a cursor key.
        if (key == initiating_key) return;
        move_cursor_key(current_window, key);
    }
}

void highlight_mark() {
    set_region_attr(HIGHLIGHT_ATTR, region_cell, current_window);
}

void clear_mark(int16_t row, int16_t col) {
    place_cursor(row, col, current_window);
    set_region_attr(CLEARED_ATTR, region_cell, current_window);
}

Mark prompt_mark(const char* mode, const char* instruction, KeyCode key, bool highlight) {
    mark_corner(mode, instruction, key);
    const Mark mark{current_window->row, current_window->col};
    if (highlight) highlight_mark();
    return mark;
}

void clear_marks(Mark first, Mark second) {
    clear_mark(second.row, second.col);
    clear_mark(first.row, first.col);
}

void put_char_at(int16_t row, int16_t col, uint8_t character) {
    Window* window = current_window;
    if (col < 0 || col > window->right - window->left) return;
    set_cursor(row, col, window);
    put_char(character, window);
}
