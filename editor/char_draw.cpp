// F4 character draw.
#include "editor/editor.h"
#include "editor/undo.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The ways out of character draw: F4, or Enter where a session started from
// the command menu has no F4.
constexpr const char* INSTRUCTION = "F4/ENTER: EXIT";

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

// The pen lands in the cursor's cell, in the pen's attribute, and the
// cursor stays on it.
void put_pen(uint8_t pen) {
    uncover_row(current_window->row);
    put_char_in(pen, current_pen().attribute, current_window);
    --current_window->col;
}

bool is_arrow(KeyCode key) {
    return key == KEY_UP || key == KEY_DOWN || key == KEY_LEFT || key == KEY_RIGHT;
}

struct CharDraw {
    Window* w = nullptr;
    uint8_t pen = 32;
    // One step per pen stroke: a typed pen character, or a run of arrow
    // steps. The editor makes the whole session one step of its own.
    UndoHistory strokes;
};

void act(CharDraw& d, KeyCode key) {
    Window* const w = d.w;
    if (is_arrow(key)) {
        begin_step(&d.strokes);
    } else {
        end_step(&d.strokes);
    }
    switch (key) {
    case KEY_UP:
        if (w->row > 0) { --w->row; put_pen(d.pen); }
        break;
    case KEY_DOWN:
        if (w->row < LAST_PAINT_ROW) { ++w->row; put_pen(d.pen); }
        break;
    case KEY_LEFT:
        if (w->col > 0) { --w->col; put_pen(d.pen); }
        break;
    case KEY_RIGHT:
        if (w->col < LAST_PAINT_COL) { ++w->col; put_pen(d.pen); }
        break;
    case KEY_HOME: w->col = 0; break;
    case KEY_END: w->col = LAST_PAINT_COL; break;
    case KEY_PGUP: w->row = 0; break;
    case KEY_PGDN: w->row = LAST_PAINT_ROW; break;
    case KEY_F1: show_alt_table("F4 AGAIN TO EXIT CHAR DRAW"); break;
    case KEY_CTRL_Z: undo_step(&d.strokes); break;
    case KEY_CTRL_Y: redo_step(&d.strokes); break;
    default: break;
    }
    if (const uint8_t typed = typed_character(key)) {
        d.pen = typed;
        begin_cursor_row_step(&d.strokes);
        put_pen(d.pen);
        end_step(&d.strokes);
        move_hardware_cursor(w);
    } else {
        if (w->row == LAST_PAINT_ROW) move_status_line(1);
        if (w->row == 0) move_status_line(2);
        show_status("CHAR DRAW", INSTRUCTION, d.pen);
        move_hardware_cursor(w);
    }
}

// A press of the left button lifts the pen to that cell; a drag with it
// held goes to the cell it reports in arrow steps, each drawing as the key
// does, along the axis with more of the way left first.
void mouse(CharDraw& d, const MouseReport& m) {
    if (m.button != MouseButton::left) return;
    Window* const w = d.w;
    if (m.action == MouseAction::press) {
        if (m.row < 0 || m.row > LAST_PAINT_ROW || m.col < 0 || m.col > LAST_PAINT_COL) return;
        w->row = m.row;
        w->col = m.col;
        act(d, 0);
        return;
    }
    if (m.action != MouseAction::drag) return;
    const auto row = std::clamp<int16_t>(m.row, 0, LAST_PAINT_ROW);
    const auto col = std::clamp<int16_t>(m.col, 0, LAST_PAINT_COL);
    // Each step gets one cell nearer; the bound is only a guard.
    for (int steps = 0; (w->row != row || w->col != col) && steps < 256; ++steps) {
        const int rows_left = std::abs(row - w->row);
        const int cols_left = std::abs(col - w->col);
        if (rows_left > cols_left) {
            act(d, row > w->row ? KEY_DOWN : KEY_UP);
        } else {
            act(d, col > w->col ? KEY_RIGHT : KEY_LEFT);
        }
    }
}

}  // namespace

void char_draw() {
    current_window = &main_window;
    CharDraw d;
    d.w = current_window;
    show_status("CHAR DRAW", INSTRUCTION, d.pen);
    for (;;) {
        // The mouse draws; a paste is ignored on purpose: the pen is one
        // character, typed.
        const Event event = read_event({MouseUse::gestures, PasteUse::ignored});
        if (event.kind == InputKind::mouse) {
            mouse(d, event.mouse);
            continue;
        }
        KeyCode key = event_key(event);
        if (const uint8_t character = alt_key_character(key)) key = character;
        if (key == KEY_ENTER) key = KEY_F4;
        act(d, key);
        if (key == KEY_F4) break;
    }
    // The editor and the commands it runs write row 0 and capture it, which
    // the status line must not be covering.
    if (status_line_on_top()) move_status_line(2);
}
