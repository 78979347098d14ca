// Shift-F12: a marked block given the pen's attribute.
#include "canvas/canvas.h"
#include "drawing/drawing.h"
#include "drawing/marking.h"

void colour_block() {
    const std::optional<Corners> corners = prompt_corners("COLOUR", "SF12 MARK UL", "SF12 MARK LR", KEY_SHIFT_F12);
    if (!corners) return;
    const Mark ul = corners->first;
    const Mark lr = corners->second;
    clear_marks(ul, lr);
    if (lr.row < ul.row || lr.col < ul.col) return;
    // The marks keep to rows 0 to 22 and columns 0 to 78: inside the painting.
    Painting painting;
    read_painting_rows(painting, ul.row, lr.row);
    const uint8_t attribute = current_pen().attribute;
    for (int16_t row = ul.row; row <= lr.row; ++row)
        for (int16_t col = ul.col; col <= lr.col; ++col) painting.cells[row][col].attribute = attribute;
    write_painting_rows(painting, ul.row, lr.row);
}
