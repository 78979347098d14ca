// Screen addresses of window cells and buffers, attribute bytes, the hardware cursor.
#include "window/started.h"
#include "window/window_internal.h"

namespace {

// Maps window positions and attributes to what the display takes. Both cursor routines add the
// window's edges to its cursor, so their results follow the edge mode in force.
constexpr const char* location_message = "The window element wn.location must be 0";

}  // namespace

namespace started {

uint8_t screen_attribute(uint8_t attribute, const Window* window) {
    if (logical_attrs != 1) return attribute;
    const uint8_t* map = window->palette != nullptr ? window->palette : palette;
    // Maps hold 32 entries; a larger index would read past them.
    return map[attribute & 0x1F];
}

Address cell_address(Window* window) {
    if (window->location != 0) started::window_fatal(location_message, "");
    const int page_offset = video_mode == 7 ? 0 : static_cast<int8_t>(window->page) * page_bytes;
    // Two bytes a cell: top 2, row 3, left 10, col 5 on 80 columns give (5 * 80 + 15) * 2 = 830,
    // plus the page's start.
    int offset = ((window->row + window->top) * screen_cols + window->left + window->col) * 2 + page_offset;
    if (offset > page_offset + page_bytes - 2) offset = page_offset + page_bytes - 2;
    return Address{screen_buffer.segment, static_cast<uint16_t>(screen_buffer.offset + offset)};
}

Address buffer_address(const void* buffer) {
    return program_address(buffer);
}

}  // namespace started

uint16_t move_hardware_cursor(Window* window) {
    const int page = video_mode == 7 ? 0 : window->page;
    const int row = window->top + window->row;
    const int col = window->left + window->col;
    RegisterBlock regs{};
    // Video service function 2 takes the page in BH, the row in DH and the column in DL; row 5,
    // column 15 make DX 0x050F.
    regs.ax = 0x0200;
    regs.bx = static_cast<uint16_t>((page & 0xFF) << 8);
    regs.dx = static_cast<uint16_t>((row & 0xFF) << 8 | (col & 0xFF));
    return video_interrupt(&regs, &regs);
}
