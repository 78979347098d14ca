// The text file F9 writes: code page 437 lines with CR LF.
#include <cstring>

#include "formats/formats.h"

namespace {

// The characters of a row as the text file holds them: up to the first cell
// holding 0 (which ended the row's text when rows were C strings), without
// the trailing blanks.
std::size_t row_length(const PaintedCell* row) {
    std::size_t length = 0;
    while (length < PAINTING_COLS && row[length].character != 0) ++length;
    while (length > 0 && (row[length - 1].character == ' ' || row[length - 1].character == '\n')) --length;
    return length;
}

}  // namespace

std::size_t format_cp437_text_into(const Painting& painting, char* buffer, std::size_t size) {
    std::size_t used = 0;
    const auto put = [&](char c) {
        if (used < size) buffer[used++] = c;
    };
    const int16_t last = last_used_row(painting);
    for (int16_t r = 0; r <= last; ++r) {
        const PaintedCell* const row = painting.cells[r];
        const std::size_t length = row_length(row);
        // A text line cannot hold character 10: it would end the line there.
        for (std::size_t c = 0; c < length; ++c) put(row[c].character == '\n' ? ' ' : static_cast<char>(row[c].character));
        put('\r');
        put('\n');
    }
    return used;
}

std::string format_cp437_text(const Screen& screen, const FormatNames&) {
    char bytes[CP437_TEXT_MAX_BYTES];
    return std::string(bytes, format_cp437_text_into(screen.cells, bytes, sizeof bytes));
}

int16_t count_line_feed_cells(const Painting& painting) {
    int16_t count = 0;
    const int16_t last = last_used_row(painting);
    for (int16_t r = 0; r <= last; ++r)
        for (int16_t c = 0; c < PAINTING_COLS && painting.cells[r][c].character != 0; ++c)
            if (painting.cells[r][c].character == '\n') ++count;
    return count;
}
