// Announcing changed cells to a shadow host: one span, and once for a batch of writes.
#include "window/announcement_batch.h"
#include "window/started.h"

void started::notify_region(int16_t first_row, int16_t last_row, int16_t first_col, int16_t last_col,
                            Window* window) {
    const int16_t row = window->row;
    const int16_t col = window->col;
    window->row = first_row;
    window->col = first_col;
    const Address first = started::cell_address(window);
    window->row = last_row;
    window->col = last_col;
    const Address last = started::cell_address(window);
    window->row = row;
    window->col = col;

    // A span that ends before it begins names no cell.
    auto screen_order = [window](int16_t r, int16_t c) {
        return (window->top + r) * screen_cols + window->left + c;
    };
    if (screen_order(last_row, last_col) < screen_order(first_row, first_col)) return;
    // The count in 16-bit offsets: a first cell above the screen start has
    // an offset that wrapped below 0, and the count runs on across the wrap.
    const auto cells = static_cast<uint16_t>(static_cast<uint16_t>(last.offset - first.offset) / 2 + 1);
    RegisterBlock regs{};
    regs.ax = 0xFF00;
    regs.es = first.segment;
    regs.di = first.offset;
    regs.cx = cells;
    video_interrupt(&regs, &regs);
}

void AnnouncementBatch::announce(int16_t first_row, int16_t last_row, int16_t first_col,
                                 int16_t last_col, Window* window) {
    shadow_update = noted_;
    if (host_waits()) started::notify_region(first_row, last_row, first_col, last_col, window);
}
