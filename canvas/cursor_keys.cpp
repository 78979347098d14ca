// The cursor-key moves within the painted area.
#include <algorithm>

#include "canvas/canvas.h"

// A cursor key changes only the window's row and col and returns true even at an edge where
// nothing moves; keep_cursor_in_painting corrects a position from elsewhere through place_cursor.
bool move_cursor_key(Window* window, KeyCode key) {
    switch (key) {
    case KEY_HOME: window->col = 0; return true;
    case KEY_UP: if (window->row > 0) --window->row; return true;
    case KEY_PGUP: window->row = 0; return true;
    case KEY_LEFT: if (window->col > 0) --window->col; return true;
    case KEY_RIGHT: if (window->col < LAST_PAINT_COL) ++window->col; return true;
    case KEY_END: window->col = LAST_PAINT_COL; return true;
    case KEY_DOWN: if (window->row < LAST_PAINT_ROW) ++window->row; return true;
    case KEY_PGDN: window->row = LAST_PAINT_ROW; return true;
    default: return false;
    }
}

void keep_cursor_in_painting(Window* window) {
    const auto row = std::clamp<int16_t>(window->row, 0, LAST_PAINT_ROW);
    const auto col = std::clamp<int16_t>(window->col, 0, LAST_PAINT_COL);
    // Row 24, column 79 becomes row 22, column 78; a cursor already inside makes no call.
    if (row != window->row || col != window->col) place_cursor(row, col, window);
}
