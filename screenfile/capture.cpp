#include <cstring>

#include "screenfile/screenfile.h"

char screen_text[23][82];

namespace {

constexpr int16_t LAST_ROW = 22;
// A row counts as blank by its first 79 cells; the cell in column 79 is
// never looked at.
constexpr int BLANK_TEST_WIDTH = 79;

int16_t capture(void (*trim)(int16_t)) {
    for (int16_t row = 0; row <= LAST_ROW; ++row) {
        place_cursor(row, 0, &main_window);
        region_text(screen_text[row], &main_window, region_rest_of_row, 0);
    }
    const int16_t last = last_used_row();
    for (int16_t row = 0; row <= last; ++row) trim(row);
    return last;
}

constexpr std::size_t MAX_ROW_LENGTH = 80;

// Length of the row without its run of trailing blanks.
std::size_t trimmed_length(int16_t row) {
    const char* text = screen_text[row];
    std::size_t length = strnlen(text, MAX_ROW_LENGTH);
    while (length > 0 && text[length - 1] == ' ') --length;
    return length;
}

}  // namespace

int16_t capture_rows() {
    return capture(trim_row);
}

int16_t capture_lines() {
    return capture(trim_row_with_line_end);
}

int16_t last_used_row() {
    int16_t row = LAST_ROW;
    for (; row >= 0; --row) {
        const char* text = screen_text[row];
        int blanks = 0;
        while (blanks < BLANK_TEST_WIDTH && text[blanks] == ' ') ++blanks;
        if (blanks < BLANK_TEST_WIDTH) break;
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
