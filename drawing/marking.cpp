// The marking prompt, marks taken and cleared, and cells put at fixed places.
#include <cstring>
#include <iterator>

#include "canvas/canvas.h"
#include "drawing/drawing.h"
#include "drawing/marking.h"

namespace {

constexpr uint8_t HIGHLIGHT_ATTR = 2;
constexpr uint8_t CLEARED_ATTR = 1;

// The one cell a transfer reads or writes: it has to be a program area.
uint8_t transfer_cell[2];

void copy_cell(uint8_t* cell, int16_t direction) {
    program_register(transfer_cell, sizeof transfer_cell);
    if (direction == REGION_WRITE) std::memcpy(transfer_cell, cell, sizeof transfer_cell);
    transfer_region(transfer_cell, current_window, region_cell, direction);
    if (direction == REGION_READ) std::memcpy(cell, transfer_cell, sizeof transfer_cell);
}

}  // namespace

bool mark_corner(const char* mode, const char* instruction, KeyCode initiating_key) {
    for (;;) {
        show_status(mode, instruction, 32);
        move_hardware_cursor(current_window);
        const KeyCode key = read_key();
        // The initiating key marks, even were it a cursor key; Esc gives up.
        if (key == initiating_key) return true;
        if (key == KEY_ESC) return false;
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

Mark cursor_mark() {
    return Mark{current_window->row, current_window->col};
}

std::optional<Mark> prompt_mark(const char* mode, const char* instruction, KeyCode key, bool highlight) {
    if (!mark_corner(mode, instruction, key)) return std::nullopt;
    Mark mark = cursor_mark();
    copy_cell(mark.cell_before, REGION_READ);
    if (highlight) highlight_mark();
    return mark;
}

void give_up_marks(Mark start, std::initializer_list<Mark> marks) {
    // Two marks on one cell: the later one saw the earlier one's highlight.
    for (auto mark = std::rbegin(marks); mark != std::rend(marks); ++mark) {
        Mark cell = *mark;
        set_cursor(cell.row, cell.col, current_window);
        copy_cell(cell.cell_before, REGION_WRITE);
    }
    place_cursor(start.row, start.col, current_window);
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
