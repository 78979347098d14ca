/*
 * Writes one character into current_window at a given cell, dropping columns outside its width.
 */
#include "canvas/canvas.h"
#include "drawing/marking.h"

void put_char_at(int16_t row, int16_t col, uint8_t character) {
    Window* window = current_window;
    if (col < 0 || col > window->right - window->left) return;
    set_cursor(row, col, window);
    put_char(character, window);
}
