// F4 character draw.
#include "editor/editor.h"
#include "editor/undo.h"

namespace {

// The only way out of character draw.
constexpr const char* INSTRUCTION = "F4 TO EXIT";

bool status_line_on_top() {
    return status_window.top == 0;
}

void move_status_line(int16_t position) {
    close_status_line();
    open_status_line(position);
}

// The status line on the top row holds row 0 as it was when it moved there
// and puts that back when it closes, so it has to leave before anything is
// written on row 0.
void uncover_row(int16_t row) {
    if (row == 0 && status_line_on_top()) move_status_line(2);
}

// The pen lands in the cursor's cell and the cursor stays on it.
void put_pen(uint8_t pen) {
    uncover_row(current_window->row);
    put_char(pen, current_window);
    --current_window->col;
}

bool is_arrow(KeyCode key) {
    return key == KEY_UP || key == KEY_DOWN || key == KEY_LEFT || key == KEY_RIGHT;
}

}  // namespace

void char_draw() {
    uint8_t pen = 32;
    current_window = &main_window;
    Window* const w = current_window;
    // One step per pen stroke: a typed pen character, or a run of arrow
    // steps. The editor makes the whole session one step of its own.
    UndoHistory strokes;
    show_status("CHAR DRAW", INSTRUCTION, pen);
    KeyCode key;
    do {
        key = read_key();
        if (const uint8_t character = alt_key_character(key)) key = character;
        if (is_arrow(key)) {
            begin_step(&strokes);
        } else {
            end_step(&strokes);
        }
        switch (key) {
        case KEY_UP:
            if (w->row > 0) { --w->row; put_pen(pen); }
            break;
        case KEY_DOWN:
            if (w->row < LAST_PAINT_ROW) { ++w->row; put_pen(pen); }
            break;
        case KEY_LEFT:
            if (w->col > 0) { --w->col; put_pen(pen); }
            break;
        case KEY_RIGHT:
            if (w->col < LAST_PAINT_COL) { ++w->col; put_pen(pen); }
            break;
        case KEY_HOME: w->col = 0; break;
        case KEY_END: w->col = LAST_PAINT_COL; break;
        case KEY_PGUP: w->row = 0; break;
        case KEY_PGDN: w->row = LAST_PAINT_ROW; break;
        case KEY_F1: show_alt_table(); break;
        case KEY_CTRL_Z: undo_step(&strokes); break;
        case KEY_CTRL_Y: redo_step(&strokes); break;
        default: break;
        }
        if (const uint8_t typed = typed_character(key)) {
            pen = typed;
            begin_cursor_row_step(&strokes);
            put_pen(pen);
            end_step(&strokes);
            move_hardware_cursor(w);
        } else {
            if (w->row == LAST_PAINT_ROW) move_status_line(1);
            if (w->row == 0) move_status_line(2);
            show_status("CHAR DRAW", INSTRUCTION, pen);
            move_hardware_cursor(w);
        }
    } while (key != KEY_F4);
    // The editor and the commands it runs write row 0 and capture it, which
    // the status line must not be covering.
    if (status_line_on_top()) move_status_line(2);
}
