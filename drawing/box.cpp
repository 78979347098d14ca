// F5 box draw and Shift-F5 box erase.
#include <algorithm>

#include "canvas/canvas.h"
#include "drawing/drawing.h"
#include "drawing/marking.h"

namespace {

struct BoxChars {
    uint8_t upper_left;
    uint8_t horizontal;
    uint8_t upper_right;
    uint8_t vertical;
    uint8_t lower_right;
    uint8_t lower_left;
};

constexpr BoxChars double_line{0xC9, 0xCD, 0xBB, 0xBA, 0xBC, 0xC8};
constexpr BoxChars blanks{' ', ' ', ' ', ' ', ' ', ' '};

struct BoxCommand {
    KeyCode key;
    const char* mode;
    const char* first_prompt;
    const char* second_prompt;
    const BoxChars* chars;
    bool in_pen;   // the outline in the pen's attribute; else blanks in BLANK_ATTRIBUTE
};

// Every cell of the outline is written at its own position, clockwise from
// the upper-left corner, so a right edge in the screen's last column stays
// there instead of carrying the rest of the outline into the next rows.
void draw_outline(Mark ul, int16_t width, int16_t height, const BoxChars& c, uint8_t attribute) {
    const auto put = [attribute](int16_t row, int16_t col, uint8_t character) {
        put_char_at(row, col, character, attribute);
    };
    const int16_t top = ul.row;
    const int16_t left = ul.col;
    const auto right = static_cast<int16_t>(left + width);
    const auto bottom = static_cast<int16_t>(top + height);

    put(top, left, c.upper_left);
    for (int16_t col = static_cast<int16_t>(left + 1); col < right; ++col)
        put(top, col, c.horizontal);
    put(top, right, c.upper_right);
    for (int16_t row = static_cast<int16_t>(top + 1); row < bottom; ++row)
        put(row, right, c.vertical);
    put(bottom, right, c.lower_right);
    for (int16_t col = static_cast<int16_t>(right - 1); col > left; --col)
        put(bottom, col, c.horizontal);
    put(bottom, left, c.lower_left);
    for (int16_t row = static_cast<int16_t>(bottom - 1); row > top; --row)
        put(row, left, c.vertical);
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
    clear_mark(ul);
    const uint8_t attribute = command.in_pen ? current_pen().attribute : BLANK_ATTRIBUTE;
    draw_outline(ul, std::max<int16_t>(w, 1), std::max<int16_t>(h, 1), *command.chars, attribute);
    set_cursor(static_cast<int16_t>(ul.row + 1), static_cast<int16_t>(ul.col + 1), current_window);
}

}  // namespace

void box_draw() {
    run_box({KEY_F5, "BOX DRAW", "F5 MARK UL", "F5 MARK LR", &double_line, true});
}

void box_erase() {
    run_box({KEY_SHIFT_F5, "BOX ERASE", "SF5 MARK UL", "SF5 MARK LR", &blanks, false});
}
