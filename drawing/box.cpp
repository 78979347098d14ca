// F5 box draw and Shift-F5 box erase.
#include <algorithm>

#include "canvas/canvas.h"
#include "drawing/box_chars.h"
#include "drawing/drawing.h"
#include "drawing/marking.h"

namespace {

constexpr BoxStyle blanks{' ', ' ', ' ', ' ', ' ', ' '};

struct BoxCommand {
    KeyCode key;
    const char* mode;
    const char* first_prompt;
    const char* second_prompt;
    bool erase;
};

// A box-drawing character joins the cell's one with all its arms; a blank
// has none and is written as it is. Box draw writes in the pen's attribute,
// box erase its blanks in BLANK_ATTRIBUTE.
void put_outline_char(int16_t row, int16_t col, uint8_t character, bool erase) {
    const uint8_t attribute = erase ? BLANK_ATTRIBUTE : current_pen().attribute;
    put_drawn_at(row, col, character, arms_of(character).value_or(Arms{}), attribute);
}

// Every cell of the outline is written at its own position, clockwise from
// the upper-left corner, so a right edge in the screen's last column stays
// there instead of carrying the rest of the outline into the next rows.
void draw_outline(Mark ul, int16_t width, int16_t height, const BoxStyle& c, bool erase) {
    const int16_t top = ul.row;
    const int16_t left = ul.col;
    const auto right = static_cast<int16_t>(left + width);
    const auto bottom = static_cast<int16_t>(top + height);

    put_outline_char(top, left, c.upper_left, erase);
    for (int16_t col = static_cast<int16_t>(left + 1); col < right; ++col)
        put_outline_char(top, col, c.horizontal, erase);
    put_outline_char(top, right, c.upper_right, erase);
    for (int16_t row = static_cast<int16_t>(top + 1); row < bottom; ++row)
        put_outline_char(row, right, c.vertical, erase);
    put_outline_char(bottom, right, c.lower_right, erase);
    for (int16_t col = static_cast<int16_t>(right - 1); col > left; --col)
        put_outline_char(bottom, col, c.horizontal, erase);
    put_outline_char(bottom, left, c.lower_left, erase);
    for (int16_t row = static_cast<int16_t>(bottom - 1); row > top; --row)
        put_outline_char(row, left, c.vertical, erase);
}

void run_box(const BoxCommand& command) {
    const std::optional<Corners> corners =
        prompt_corners(command.mode, command.first_prompt, command.second_prompt, command.key);
    if (!corners) return;
    const Mark ul = corners->first;
    const Mark lr = corners->second;
    const auto w = static_cast<int16_t>(lr.col - ul.col);
    const auto h = static_cast<int16_t>(lr.row - ul.row);
    if (w < 0 || h < 0) {
        clear_marks(ul, lr);
        return;
    }
    // Both marks given back before the outline covers them.
    clear_marks(ul, lr);
    const BoxStyle& chars = command.erase ? blanks : box_style(current_pen().box_style);
    draw_outline(ul, std::max<int16_t>(w, 1), std::max<int16_t>(h, 1), chars, command.erase);
    set_cursor(static_cast<int16_t>(ul.row + 1), static_cast<int16_t>(ul.col + 1), current_window);
}

}  // namespace

void box_draw() {
    run_box({KEY_F5, "BOX DRAW", "F5 MARK UL", "F5 MARK LR", false});
}

void box_erase() {
    run_box({KEY_SHIFT_F5, "BOX ERASE", "SF5 MARK UL", "SF5 MARK LR", true});
}
