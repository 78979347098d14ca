// The painting's last used row and its colours.
#include "formats/screen.h"

#include <algorithm>

// Row 23 is filled as well, though it is not a painted row.
Painting blank_painting() {
    Painting painting{};
    for (auto& row : painting.cells)
        for (PaintedCell& cell : row) cell = {' ', PLAIN_ATTRIBUTE};
    return painting;
}

// Scans upward from the last painted row; when no row stops it, the counter runs down to -1, which
// is the result. Attributes are ignored, so a row of coloured blanks does not count.
int16_t last_used_row(const Painting& painting) {
    int16_t row = LAST_PAINT_ROW;
    for (; row >= 0; --row) {
        const PaintedCell* cells = painting.cells[row];
        if (std::any_of(cells, cells + PAINTING_COLS, [](PaintedCell c) { return c.character != ' '; })) break;
    }
    return row;
}

bool painting_has_colours(const Painting& painting) {
    for (int16_t row = 0; row <= LAST_PAINT_ROW; ++row) {
        const PaintedCell* cells = painting.cells[row];
        // {0, 0} stands past a narrower screen's edge: no cell, no colour.
        if (std::any_of(cells, cells + PAINTING_COLS,
                        [](PaintedCell c) { return c.attribute != PLAIN_ATTRIBUTE && (c.character | c.attribute) != 0; }))
            return true;
    }
    return false;
}

// Same upward scan as last_used_row, but a blank in another attribute also stops it, so the result
// is never above that function's row.
int16_t last_shown_row(const Painting& painting) {
    int16_t row = LAST_PAINT_ROW;
    for (; row >= 0; --row) {
        const PaintedCell* cells = painting.cells[row];
        if (std::any_of(cells, cells + PAINTING_COLS,
                        [](PaintedCell c) { return c.character != ' ' || c.attribute != PLAIN_ATTRIBUTE; }))
            break;
    }
    return row;
}
