// BIN: the cells as PC screen memory holds them, 80 character/attribute
// pairs a row, without a header.
#include <string>

#include "formats/art_canvas.h"
#include "formats/formats.h"

namespace {

// The rows screen memory holds: the painting's 23 and two below them.
constexpr int BIN_ROWS = 25;

}  // namespace

std::string format_bin(const Screen& screen, const FormatNames&) {
    std::string out;
    out.reserve(BIN_ROWS * PAINTING_COLS * 2);
    for (int row = 0; row < BIN_ROWS; ++row)
        for (int col = 0; col < PAINTING_COLS; ++col) {
            const PaintedCell cell = row <= LAST_PAINT_ROW ? screen.cells.cells[row][col] : PaintedCell{' ', PLAIN_ATTRIBUTE};
            out += static_cast<char>(cell.character);
            out += static_cast<char>(cell.attribute);
        }
    return out;
}

ArtRead parse_bin(std::string_view bytes) {
    art::Canvas canvas;
    const uint64_t cells = (bytes.size() + 1) / 2;
    canvas.reach((cells + PAINTING_COLS - 1) / PAINTING_COLS);
    for (uint64_t i = 0; i < cells; ++i) {
        const uint8_t character = static_cast<uint8_t>(bytes[2 * i]);
        const uint8_t attribute = 2 * i + 1 < bytes.size() ? static_cast<uint8_t>(bytes[2 * i + 1]) : PLAIN_ATTRIBUTE;
        canvas.put_run(i, 1, {character, attribute}, PAINTING_COLS);
    }
    return canvas.finish(false);
}
