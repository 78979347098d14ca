// A screen file's lines as the rows a load lays over the screen.
#include <cstring>

#include "screenfile/screenfile.h"

namespace {

constexpr std::size_t ROW_CHARS = 80;

// Reads the next line into `row`: its characters and line end, or its first
// 80 characters when it is longer, the rest then being the next line. The
// 82-byte row has room for 81 characters, so a line of exactly 80 keeps its
// line end; a character read beyond the 80th is carried over to the next row.
bool read_row(DosFile* file, char* row, char& carry) {
    std::size_t start = 0;
    if (carry != '\0') {
        row[0] = carry;
        row[1] = '\0';
        carry = '\0';
        start = 1;
    }
    if (dos_fgets(row + start, static_cast<int>(ROW_CHARS + 2 - start), file) == nullptr) return start > 0;
    const std::size_t length = std::strlen(row);
    if (length > ROW_CHARS && row[ROW_CHARS] != '\n') {
        carry = row[ROW_CHARS];
        row[ROW_CHARS] = '\0';
    }
    return true;
}

}  // namespace

int16_t read_screen_rows(DosFile* file, char (&rows)[23][82]) {
    char carry = '\0';
    int16_t count = 0;
    while (count < 23 && read_row(file, rows[count], carry)) ++count;
    return count;
}

Painting painting_of_rows(const char (&rows)[23][82], int16_t count) {
    Painting painting;
    for (auto& row : painting.cells)
        for (PaintedCell& cell : row) cell = {' ', LOAD_ATTRIBUTE};
    for (int16_t r = 0; r < count && r < 23; ++r)
        for (std::size_t c = 0; c < ROW_CHARS && rows[r][c] != '\0' && rows[r][c] != '\n'; ++c)
            painting.cells[r][c].character = static_cast<uint8_t>(rows[r][c]);
    return painting;
}
