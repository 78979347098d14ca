// The painting's last used row.
#include "formats/screen.h"

#include <algorithm>

int16_t last_used_row(const Painting& painting) {
    int16_t row = LAST_PAINT_ROW;
    for (; row >= 0; --row) {
        const PaintedCell* cells = painting.cells[row];
        if (std::any_of(cells, cells + PAINTING_COLS, [](PaintedCell c) { return c.character != ' '; })) break;
    }
    return row;
}
