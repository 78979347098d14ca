// The painting read from and written to the screen.
#include <algorithm>
#include <cstring>

#include "canvas/canvas.h"

namespace {

// The transfer routine moves cells only to and from program areas.
PaintedCell transfer_cells[PAINTING_ROWS * PAINTING_COLS];

int16_t rows_on_screen() { return std::min(screen_rows, PAINTING_ROWS); }
int16_t cols_on_screen() { return std::min(screen_cols, PAINTING_COLS); }

// While the status line covers row 0 (character draw moves it there), the
// painted row 0 is the copy it saved when it opened, which it puts back when
// it closes; null while row 0 is on the screen.
PaintedCell* row_0_beneath_status_line() {
    if (!status_line_open() || status_window.top != 0) return nullptr;
    return reinterpret_cast<PaintedCell*>(status_window.saved_by_open);
}

// The rows to move, clamped to the painting and the screen; false when none.
bool clamp_rows(int16_t& first, int16_t& last) {
    first = std::max(first, int16_t{0});
    last = std::min(last, static_cast<int16_t>(rows_on_screen() - 1));
    return first <= last && cols_on_screen() > 0;
}

// Moves rows first to last between transfer_cells (packed, cols_on_screen()
// cells a row) and the screen.
void transfer_rows(int16_t first, int16_t last, int16_t direction) {
    program_register(transfer_cells, sizeof transfer_cells);
    Window area;
    init_window(&area, first, last, 0, static_cast<int16_t>(cols_on_screen() - 1), 0, 0, &frame_none);
    transfer_region(reinterpret_cast<uint8_t*>(transfer_cells), &area, region_window, direction);
}

}  // namespace

Painting read_painting() {
    Painting painting;
    read_painting_rows(painting, 0, PAINTING_ROWS - 1);
    return painting;
}

void read_painting_rows(Painting& into, int16_t first, int16_t last) {
    init_display();
    const int16_t wanted_last = std::min(last, static_cast<int16_t>(PAINTING_ROWS - 1));
    for (int16_t row = std::max(first, int16_t{0}); row <= wanted_last; ++row)
        std::memset(into.cells[row], 0, sizeof into.cells[row]);
    if (!clamp_rows(first, last)) return;
    transfer_rows(first, last, REGION_READ);
    const auto cols = static_cast<std::size_t>(cols_on_screen());
    for (int16_t row = first; row <= last; ++row)
        std::memcpy(into.cells[row], transfer_cells + static_cast<std::size_t>(row - first) * cols,
                    cols * sizeof(PaintedCell));
    if (const PaintedCell* beneath = row_0_beneath_status_line(); beneath != nullptr && first == 0)
        std::memcpy(into.cells[0], beneath, cols * sizeof(PaintedCell));
}

void write_painting(const Painting& painting) {
    write_painting_rows(painting, 0, PAINTING_ROWS - 1);
}

void write_painting_rows(const Painting& painting, int16_t first, int16_t last) {
    init_display();
    if (!clamp_rows(first, last)) return;
    const auto cols = static_cast<std::size_t>(cols_on_screen());
    PaintedCell* const beneath = row_0_beneath_status_line();
    if (beneath != nullptr && first == 0) {
        std::memcpy(beneath, painting.cells[0], cols * sizeof(PaintedCell));
        if (last == 0) return;
        first = 1;
    }
    for (int16_t row = first; row <= last; ++row)
        std::memcpy(transfer_cells + static_cast<std::size_t>(row - first) * cols, painting.cells[row],
                    cols * sizeof(PaintedCell));
    transfer_rows(first, last, REGION_WRITE);
}

Screen read_screen() {
    return {read_painting(), data_fields};
}
