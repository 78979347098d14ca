// The status line: opening, writing and closing status_window.
#include "canvas/canvas.h"

namespace {

constexpr int16_t STATUS_ATTR = 2;

}  // namespace

bool status_line_open() {
    return status_window.saved_by_open != nullptr;
}

void open_status_line(int16_t position) {
    define_window(&status_window, position == 1 ? 0 : 24, 0, 1, 80, &frame_none);
    status_window.save_under = 1;
    status_window.attr = STATUS_ATTR;
    status_window.options |= OPT_NO_FILL;
    open_window(&status_window);
}

void show_status(const char* mode, const char* instruction, int16_t character) {
    // A typed glyph shows as itself; the control keys below 31 as a blank.
    if (character >= KEY_GLYPH) character = typed_character(character);
    else if (character < 31) character = 32;
    if (status_line_open()) {
        place_cursor(0, 0, &status_window);
        write_formatted(&status_window,
                        "MODE: %10.10s  INSTRUCT: %14.14s   ROW: %2d   COL: %2d   CHAR: %c", mode,
                        instruction, current_window->row, current_window->col, character);
    }
    move_hardware_cursor(current_window);
}

int16_t close_status_line() {
    return close_window(&status_window);
}
