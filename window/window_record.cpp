// The window record: definition, cursor rules, edge modes and scratch buffers.
#include "window/window.h"
#include "window/window_internal.h"

// Keeps a window's edges, cursor and edge mode in one record, plus a pair of buffer helpers that
// report through window_error. init_window has to come first, since it wipes the whole record,
// cursor and inner flag included. set_edge_mode then moves the stored edges in or out, and
// normalize_cursor measures against whichever edges are current. Cursor rows and columns count
// from the window's own corner, not the screen's.
void init_window(Window* window, int16_t top, int16_t bottom, int16_t left, int16_t right,
                 int16_t margin_left, int16_t margin_right, FrameStyle* frame) {
    *window = Window{};
    // Each edge is clamped on one side only; nothing keeps top <= bottom.
    window->top = top < 0 ? int16_t{0} : top;
    window->bottom = bottom > screen_rows - 1 ? static_cast<int16_t>(screen_rows - 1) : bottom;
    window->left = left < 0 ? int16_t{0} : left;
    window->right = right > screen_cols - 1 ? static_cast<int16_t>(screen_cols - 1) : right;
    window->attr = logical_attrs == 1 ? 1 : 7;
    window->options = OPT_WORD_WRAP;
    window->scroll = 1;
    window->margin_left = margin_left;
    window->margin_right = margin_right;
    window->frame = frame;
    window->frame_attr = logical_attrs == 1 ? 1 : 7;
}

// The far edges are computed before clamping, so a window that starts off screen is cut, not
// shifted: top -2 with height 5 gives rows 0 to 2.
void define_window(Window* window, int16_t top, int16_t left, int16_t height, int16_t width,
                   FrameStyle* frame) {
    init_window(window, top, static_cast<int16_t>(top + height - 1), left,
                static_cast<int16_t>(left + width - 1), 1, 1, frame);
}

void set_cursor(int16_t row, int16_t col, Window* window) {
    window->row = row;
    window->col = col;
}

void place_cursor(int16_t row, int16_t col, Window* window) {
    set_cursor(row, col, window);
    move_hardware_cursor(window);
}

int16_t normalize_cursor(Window* window) {
    const int width = window_width(window);
    const int16_t parked_row = window_height(window);
    if (width <= 0) {
        window->row = parked_row;
        window->col = 0;
        return 0;
    }
    // Columns past the width carry into rows: at width 10, row 2, column 23 becomes row 4, column
    // 3.
    int row = window->row + window->col / width;
    int col = window->col % width;
    if (col < 0) col = 0;
    if (row < 0) row = 0;
    if (row + window->top > window->bottom) {
        window->row = parked_row;
        window->col = 0;
        return 0;
    }
    window->row = static_cast<int16_t>(row);
    window->col = static_cast<int16_t>(col);
    return 1;
}

// The inner flag makes a repeated call harmless, as edges move only on a real change of mode.
int16_t set_edge_mode(int16_t mode, Window* window) {
    if (mode != 0 && mode != 1) return -1;
    // Worked out afresh on each call, so frame and margins must not change while inner is 1, or
    // the way back misses the old edges.
    const int16_t frame_step = draws_frame(window->frame) ? 1 : 0;
    if (mode == 0 && window->inner == 1) {
        window->left = static_cast<int16_t>(window->left - window->margin_left - frame_step);
        window->right = static_cast<int16_t>(window->right + window->margin_right + frame_step);
        window->top = static_cast<int16_t>(window->top - frame_step);
        window->bottom = static_cast<int16_t>(window->bottom + frame_step);
        window->inner = 0;
    } else if (mode == 1 && window->inner == 0) {
        window->left = static_cast<int16_t>(window->left + window->margin_left + frame_step);
        window->right = static_cast<int16_t>(window->right - window->margin_right - frame_step);
        window->top = static_cast<int16_t>(window->top + frame_step);
        window->bottom = static_cast<int16_t>(window->bottom - frame_step);
        window->inner = 1;
    }
    return 1;
}

uint8_t* alloc_buffer(uint16_t size) {
    // A region can measure 0 bytes; it still gets a buffer of its own.
    auto* buffer = static_cast<uint8_t*>(program_alloc(size == 0 ? 1 : size));
    if (buffer == nullptr) {
        window_error = 1;
        return nullptr;
    }
    window_error = 0;
    return buffer;
}

// A null buffer is accepted. The error flag is cleared either way, so read a failed allocation's
// window_error before freeing anything.
int16_t free_buffer(void* buffer) {
    if (buffer != nullptr) program_free(buffer);
    window_error = 0;
    return 1;
}
