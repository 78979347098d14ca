// The joined writes of box draw and line draw.
#include "canvas/canvas.h"
#include "drawing/box_chars.h"
#include "drawing/drawing.h"
#include "drawing/marking.h"

// Reads the cell before overwriting it, so that crossing lines merge: with joining on, a full ─
// over │ becomes ┼. The join goes by `drawn`, which at a line's ends has fewer arms than
// `character`.
void put_drawn_at(int16_t row, int16_t col, uint8_t character, Arms drawn, uint8_t attribute) {
    Window* window = current_window;
    const bool inside = row >= 0 && row <= window->bottom - window->top && col >= 0 &&
                        col <= window->right - window->left;
    if (current_pen().joining && inside && arms_of(character)) {
        // read_char is given no position, so the cursor must be on the cell first.
        set_cursor(row, col, window);
        const auto old = static_cast<uint8_t>(read_char(window));
        if (const std::optional<uint8_t> joined = joined_char(drawn, old)) character = *joined;
    }
    put_char_at(row, col, character, attribute);
}
