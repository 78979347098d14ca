// F3 row insert and Shift-F3 row delete.
#include <cstring>

#include "canvas/canvas.h"
#include "drawing/drawing.h"

const char blank_row_text[79] =
    "                                                                              ";

namespace {

// Row 23, just below the painted area, takes part in the shift.
constexpr int16_t LAST_SHIFTED_ROW = 23;

// 80 characters of a row and the NUL, with a byte to spare.
using RowText = char[82];

void copy_row(int16_t from, int16_t to, RowText& text) {
    Window* window = current_window;
    place_cursor(from, 0, window);
    region_text(text, window, region_rest_of_row, 0);
    place_cursor(to, 0, window);
    region_text(text, window, region_rest_of_row, 1);
}

// 78 blanks; the write pads the rest of the row with blanks.
void blank_row(int16_t row, RowText& text) {
    std::memcpy(text, blank_row_text, sizeof blank_row_text);
    place_cursor(row, 0, current_window);
    region_text(text, current_window, region_rest_of_row, 1);
}

}  // namespace

// Rows are copied from the bottom up, so each is read before it is overwritten.
void insert_row() {
    const int16_t row = current_window->row;
    const int16_t col = current_window->col;
    RowText text{};
    for (int16_t i = LAST_SHIFTED_ROW - 1; i >= row; --i) copy_row(i, static_cast<int16_t>(i + 1), text);
    blank_row(row, text);
    fields_insert_row(row);
    place_cursor(row, col, current_window);
}

// Rows are copied from the top down, so each is read before it is overwritten.
void delete_row() {
    const int16_t row = current_window->row;
    const int16_t col = current_window->col;
    RowText text{};
    for (int16_t i = static_cast<int16_t>(row + 1); i <= LAST_SHIFTED_ROW; ++i)
        copy_row(i, static_cast<int16_t>(i - 1), text);
    blank_row(LAST_SHIFTED_ROW, text);
    fields_delete_row(row);
    place_cursor(row, col, current_window);
}
