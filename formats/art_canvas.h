// The painting an art loader fills, and what it leaves out. For the
// loaders' own files.
#pragma once

#include <algorithm>
#include <bitset>
#include <cstdint>

#include "formats/art.h"

namespace art {

// A cell that shows nothing: a blank glyph (NUL, space, 255) on black,
// whatever its foreground and blink. Rows of such cells beyond the painting
// are not counted as lost.
constexpr bool shows_nothing(PaintedCell cell) {
    const bool blank_glyph = cell.character == ' ' || cell.character == 0 || cell.character == 0xFF;
    return blank_glyph && (cell.attribute & 0x70) == 0;
}

// Takes the cells at their places on an art grid of any size: those in
// rows 0 to 22 and columns 0 to 79 become the painting's, the others are
// counted by the rows they stand in.
class Canvas {
public:
    Canvas() {
        for (auto& row : read_.cells.cells)
            for (PaintedCell& cell : row) cell = {' ', PLAIN_ATTRIBUTE};
    }

    void put(uint64_t row, uint64_t col, PaintedCell cell) {
        if (row > LAST_PAINT_ROW) {
            if (!shows_nothing(cell)) last_beyond_ = std::max(last_beyond_, row);
            return;
        }
        given_ = std::max<uint64_t>(given_, row + 1);
        if (col >= PAINTING_COLS) {
            if (!shows_nothing(cell)) cut_.set(row);
            return;
        }
        read_.cells.cells[row][col] = cell;
    }

    // `count` cells of one kind from the cell numbered `first` of a grid
    // `width` cells wide (> 0), row after row.
    void put_run(uint64_t first, uint64_t count, PaintedCell cell, uint64_t width) {
        const uint64_t end = first + count;
        for (uint64_t i = first; i < end;) {
            const uint64_t row = i / width;
            const uint64_t col = i % width;
            if (row > LAST_PAINT_ROW) {
                // Only the last row matters here.
                put((end - 1) / width, 0, cell);
                return;
            }
            if (col >= PAINTING_COLS) {
                put(row, col, cell);
                i = std::min(end, (row + 1) * width);
                continue;
            }
            put(row, col, cell);
            ++i;
        }
    }

    // Rows the art has, whether or not they hold anything: they reach at
    // least this far.
    void reach(uint64_t rows) { given_ = std::max<uint64_t>(given_, std::min<uint64_t>(rows, LAST_PAINT_ROW + 1)); }

    ArtRead finish(bool cut_short) {
        read_.lines_not_loaded =
            last_beyond_ > LAST_PAINT_ROW ? static_cast<int32_t>(std::min<uint64_t>(last_beyond_ - LAST_PAINT_ROW, INT32_MAX)) : 0;
        read_.lines_cut = static_cast<int32_t>(cut_.count());
        read_.cut_short = cut_short;
        read_.rows_given = static_cast<int16_t>(std::min<uint64_t>(given_, LAST_PAINT_ROW + 1));
        return read_;
    }

private:
    ArtRead read_{};
    uint64_t last_beyond_ = 0;
    uint64_t given_ = 0;
    std::bitset<LAST_PAINT_ROW + 1> cut_;
};

inline unsigned little_endian_16(std::string_view bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
}

}  // namespace art
