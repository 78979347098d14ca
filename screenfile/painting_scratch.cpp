// SCRATCH: stands in for the painting record until it lands in canvas.
#include "screenfile/painting_scratch.h"

int16_t last_used_row(const Painting& painting) {
    for (int16_t row = 22; row >= 0; --row)
        for (const PaintedCell& cell : painting.cells[row])
            if (cell.character != ' ') return row;
    return -1;
}
