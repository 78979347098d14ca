// Regions of a window as blocks of cells: sizes, copies, text and attributes.
#include <algorithm>
#include <cstring>

#include "window/announcement_batch.h"
#include "window/started.h"

namespace {

// Turns a region type plus the window's cursor and current edges into a block of cells, then moves
// that block between the screen and a packed buffer of character and attribute byte pairs. Text
// access and recolouring both size a scratch buffer with region_size, run it through
// transfer_region and release it before returning. Measurement and transfer must see the same
// edges and cursor, or the scratch buffer would not match the block moved.
struct Shape {
    int16_t row;
    int16_t col;
    int16_t rows;
    int16_t cols;
};

// With the cursor at column 70 of an 80-column window, the rest of the row is 10 columns. The rest
// of the window starts at column 0 of the cursor's row, not at the cursor.
Shape shape_of(RegionType type, const Window* window) {
    const auto height = window_height(window);
    const auto width = window_width(window);
    const int16_t row = window->row;
    const int16_t col = window->col;
    switch (type) {
    case region_cell: return {row, col, 1, 1};
    case region_rest_of_row: return {row, col, 1, static_cast<int16_t>(width - col)};
    case region_row: return {row, 0, 1, width};
    case region_rest_of_window: return {row, 0, static_cast<int16_t>(height - row), width};
    case region_window: return {0, 0, height, width};
    case region_rest_of_column: return {row, col, static_cast<int16_t>(height - row), 1};
    case region_column: return {0, col, height, 1};
    }
    // A type outside the enumeration gives an empty shape: size 0 and no rows to move.
    return {0, 0, 0, 0};
}

// Two bytes a cell, so 25 rows of 80 columns give 4000. The product must stay within 32767 to
// survive the narrowing.
int16_t byte_size(const Shape& shape) {
    return static_cast<int16_t>(shape.rows * shape.cols * 2);
}

Address advanced(Address address, int bytes) {
    return Address{address.segment, static_cast<uint16_t>(address.offset + bytes)};
}

}  // namespace

int16_t region_size(int16_t mode, RegionType type, Window* window) {
    // The inner flag has the same values as the mode number, so it can be handed back to
    // set_edge_mode.
    const uint8_t noted = window->inner;
    set_edge_mode(mode, window);
    const int16_t size = byte_size(shape_of(type, window));
    set_edge_mode(noted, window);
    return size;
}

namespace started {

int16_t transfer_region(uint8_t* buffer, Window* window, RegionType type, int16_t direction) {
    if (buffer == nullptr || (direction != REGION_READ && direction != REGION_WRITE)) return 0;
    const int16_t row = window->row;
    const int16_t col = window->col;
    int16_t result;

    if (type == region_rest_of_column || type == region_column) {
        const int16_t top = window->top;
        const int16_t left = window->left;
        const int16_t right = window->right;
        // Both edges on the cursor's column make the column a window one cell wide: left 10 and
        // col 3 put both at 13. The nested call then takes the row loop below.
        window->left = static_cast<int16_t>(left + col);
        window->right = window->left;
        if (type == region_rest_of_column) window->top = static_cast<int16_t>(top + row);
        result = started::transfer_region(buffer, window, region_window, direction);
        window->top = top;
        window->left = left;
        window->right = right;
    } else {
        AnnouncementBatch batch;
        const Shape shape = shape_of(type, window);
        // cell_address works from the cursor, so the cursor goes to the block's first cell until
        // the end of the call.
        set_cursor(shape.row, shape.col, window);
        const Address screen = started::cell_address(window);
        // A width of 0 or less moves nothing in any row; the buffer side of
        // such a row loop would step backwards out of the buffer.
        const int rows = shape.cols > 0 ? shape.rows : 0;
        for (int i = 0; i < rows; ++i) {
            // Screen rows lie a full screen width apart, buffer rows are packed: on 80 columns,
            // row 2 of a 10-column block is 320 bytes on in the screen but 40 in the buffer.
            const Address screen_row = advanced(screen, i * screen_cols * 2);
            const Address memory = started::buffer_address(buffer + i * shape.cols * 2);
            if (direction == REGION_WRITE) {
                video_transfer(TO_SCREEN | COPY_CELLS, shape.cols, memory, screen_row);
            } else {
                video_transfer(FROM_SCREEN | COPY_CELLS, shape.cols, screen_row, memory);
            }
        }
        if (direction == REGION_WRITE && rows > 0) {
            batch.announce(shape.row, static_cast<int16_t>(shape.row + shape.rows - 1), shape.col,
                           static_cast<int16_t>(shape.col + shape.cols - 1), window);
        }
        result = byte_size(shape);
    }

    set_cursor(row, col, window);
    return result;
}

int16_t region_text(char* text, Window* window, RegionType type, int16_t direction) {
    if (text == nullptr) return 0;
    const int16_t size = region_size(window->inner, type, window);
    uint8_t* scratch = alloc_buffer(static_cast<uint16_t>(size));
    if (scratch == nullptr) return -1;
    int16_t result;
    if (direction == REGION_READ) {
        // Text needs room for one byte more than the region has cells, for the NUL.
        const int cells = std::max(0, started::transfer_region(scratch, window, type, REGION_READ) / 2);
        for (int i = 0; i < cells; ++i) text[i] = static_cast<char>(scratch[2 * i]);
        text[cells] = '\0';
        result = static_cast<int16_t>(cells);
    } else {
        // A negative count would turn into a huge size_t in the comparison below, so it is raised
        // to 0 first.
        const int cells = std::max(0, size / 2);
        const int given = static_cast<int>(std::min<size_t>(cells, std::strlen(text)));
        const uint8_t attribute = started::screen_attribute(window->attr, window);
        for (int i = 0; i < cells; ++i) {
            scratch[2 * i] = i < given ? static_cast<uint8_t>(text[i]) : uint8_t{' '};
            scratch[2 * i + 1] = attribute;
        }
        started::transfer_region(scratch, window, type, REGION_WRITE);
        result = static_cast<int16_t>(size / 2);
    }
    free_buffer(scratch);
    return result;
}

int16_t set_region_attr(uint8_t attribute, RegionType type, Window* window) {
    const int16_t size = region_size(window->inner, type, window);
    uint8_t* scratch = alloc_buffer(static_cast<uint16_t>(size));
    if (scratch == nullptr) return -1;
    const uint8_t screen_attr = started::screen_attribute(attribute, window);
    // Reading first keeps the characters in the even bytes; only the odd attribute bytes change
    // before the block is written back.
    const int cells = std::max(0, started::transfer_region(scratch, window, type, REGION_READ) / 2);
    for (int i = 0; i < cells; ++i) scratch[2 * i + 1] = screen_attr;
    started::transfer_region(scratch, window, type, REGION_WRITE);
    free_buffer(scratch);
    return 0;
}

int16_t read_char(Window* window) {
    char text[2] = {};
    if (started::region_text(text, window, region_cell, REGION_READ) < 0) return 0;
    // The unsigned cast keeps codes from 128 up positive, clear of sign extension.
    return static_cast<uint8_t>(text[0]);
}

}  // namespace started
