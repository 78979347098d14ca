// The screen read back into screen_text.
#include <cstring>

#include "canvas/canvas.h"
#include "screenfile/screenfile.h"

namespace {

constexpr int16_t LAST_ROW = 22;
constexpr std::size_t MAX_ROW_LENGTH = 80;

// The characters of the painting's rows 0 to 22, each with a NUL after its
// 80 characters. The cursor stays where it is.
void read_rows() {
    const Painting painting = read_painting();
    for (int16_t row = 0; row <= LAST_ROW; ++row) {
        for (int16_t col = 0; col < PAINTING_COLS; ++col)
            screen_text[row][col] = static_cast<char>(painting.cells[row][col].character);
        screen_text[row][PAINTING_COLS] = '\0';
    }
}

// Length of the row without its run of trailing blanks.
std::size_t trimmed_length(int16_t row) {
    const char* text = screen_text[row];
    std::size_t length = strnlen(text, MAX_ROW_LENGTH);
    while (length > 0 && text[length - 1] == ' ') --length;
    return length;
}

}  // namespace

int16_t capture_rows() {
    read_rows();
    const int16_t last = last_used_row();
    for (int16_t row = 0; row <= last; ++row) trim_row(row);
    return last;
}

int16_t capture_lines() {
    read_rows();
    const int16_t last = last_used_row();
    // A text line cannot hold character 10: it would end the line there.
    line_feed_cells = 0;
    for (int16_t row = 0; row <= last; ++row) {
        for (char* c = screen_text[row]; *c != '\0'; ++c) {
            if (*c != '\n') continue;
            *c = ' ';
            ++line_feed_cells;
        }
        trim_row_with_line_end(row);
    }
    return last;
}

int16_t last_used_row() {
    int16_t row = LAST_ROW;
    for (; row >= 0; --row) {
        const char* text = screen_text[row];
        std::size_t blanks = 0;
        while (blanks < MAX_ROW_LENGTH && text[blanks] == ' ') ++blanks;
        if (blanks < MAX_ROW_LENGTH) break;
    }
    return row;
}

void trim_row(int16_t row) {
    screen_text[row][trimmed_length(row)] = '\0';
}

void trim_row_with_line_end(int16_t row) {
    const std::size_t length = trimmed_length(row);
    screen_text[row][length] = '\n';
    screen_text[row][length + 1] = '\0';
}
