// Scrolling a window's area up or down.
#include <algorithm>

#include "window/announcement_batch.h"
#include "window/started.h"

namespace started {

// Copies rows within screen memory, blanks the vacated ones, then shifts the cursor by the same
// count. Addresses are all taken from the window's first cell, found by setting the cursor to 0,
// 0. Since blanking moves the cursor too, its final row is set after the loops.
int16_t scroll_window(int16_t count, int16_t direction, Window* window) {
    const int16_t row = window->row;
    const int16_t col = window->col;
    const auto height = window_height(window);
    const auto width = window_width(window);

    if (count == 0) {
        started::clear_window(window);
        return 1;
    }
    if (count > height - 1) {
        started::clear_window(window);
        if (direction == SCROLL_DOWN) set_cursor(height, 0, window);
        return 1;
    }

    set_cursor(0, 0, window);
    const Address top_left = started::cell_address(window);
    const int row_bytes = screen_cols * 2;
    auto row_address = [&](int i) {
        return Address{top_left.segment, static_cast<uint16_t>(top_left.offset + i * row_bytes)};
    };
    const uint16_t move_code = SCREEN_TO_SCREEN | COPY_CELLS;
    auto blank_row = [&](int i) {
        set_cursor(static_cast<int16_t>(i), 0, window);
        started::put_cells(' ', width, window);
    };

    AnnouncementBatch batch;

    if (direction == SCROLL_UP) {
        // Going downwards reads each row before it is overwritten. Height 10, count 3: rows 3 to 9
        // move to 0 to 6, and 7 to 9 are blanked once copied. With count 7 the loop also starts at
        // 3, as rows 3 to 6 only need blanking.
        const int first = std::min<int>(count, height - count);
        for (int i = first; i <= height - 1; ++i) {
            if (i >= count) video_transfer(move_code, width, row_address(i), row_address(i - count));
            if (i >= height - count) blank_row(i);
        }
        window->row = static_cast<int16_t>(row - count);
    } else if (direction == SCROLL_DOWN) {
        // The mirror case runs upwards: height 10, count 3 moves rows 6 to 0 onto 9 to 3.
        const int first = std::max<int>(height - 1 - count, count - 1);
        for (int i = first; i >= 0; --i) {
            if (i + count <= height - 1) {
                video_transfer(move_code, width, row_address(i), row_address(i + count));
            }
            if (i <= count - 1) blank_row(i);
        }
        set_cursor(static_cast<int16_t>(row + count), 0, window);
    } else {
        window->row = row;
    }

    normalize_cursor(window);
    batch.announce(0, static_cast<int16_t>(height - 1), 0, static_cast<int16_t>(width - 1), window);
    // Restored after normalize_cursor, which therefore worked with column 0.
    window->col = col;
    return 1;
}

}  // namespace started
