// F3 row insert and Shift-F3 row delete.
#include <algorithm>
#include <cstring>

#include "canvas/canvas.h"
#include "drawing/drawing.h"

namespace {

// Row 23, just below the painted area, takes part in the shift.
constexpr int16_t LAST_SHIFTED_ROW = 23;
static_assert(LAST_SHIFTED_ROW == PAINTING_ROWS - 1);

void blank_row(Painting& painting, int16_t row) {
    std::fill(std::begin(painting.cells[row]), std::end(painting.cells[row]), PaintedCell{' ', BLANK_ATTRIBUTE});
}

// Rows first to LAST_SHIFTED_ROW moved one row down (`down`) or up, as
// whole cells, and the row left open blanked.
void shift_rows(int16_t first, bool down) {
    const int16_t row = current_window->row;
    const int16_t col = current_window->col;
    if (first >= 0 && first <= LAST_SHIFTED_ROW) {
        Painting painting;
        read_painting_rows(painting, first, LAST_SHIFTED_ROW);
        const auto moved_rows = static_cast<std::size_t>(LAST_SHIFTED_ROW - first);
        if (down) {
            std::memmove(painting.cells[first + 1], painting.cells[first], moved_rows * sizeof painting.cells[0]);
            blank_row(painting, first);
        } else {
            if (moved_rows > 0)
                std::memmove(painting.cells[first], painting.cells[first + 1], moved_rows * sizeof painting.cells[0]);
            blank_row(painting, LAST_SHIFTED_ROW);
        }
        write_painting_rows(painting, first, LAST_SHIFTED_ROW);
    }
    place_cursor(row, col, current_window);
}

}  // namespace

void insert_row() {
    const int16_t row = current_window->row;
    shift_rows(row, true);
    fields_insert_row(row);
}

void delete_row() {
    const int16_t row = current_window->row;
    shift_rows(row, false);
    fields_delete_row(row);
}
