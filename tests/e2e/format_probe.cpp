// Writes a fixture painting, or one export format of it, to standard output
// for the end-to-end tests of the export formats.
//
//   format_probe cells          the 24 x 80 cells, character then attribute
//   format_probe FORMAT NAME    the painting in that export format, NAME
//                               given as its procedure's name (C formats)
//                               or as the file name its title is taken from
//
// The painting: rows 0..7 run through the characters 0..255 with the
// attributes 7 * i mod 256 (every glyph, every attribute, blinking ones
// included); row 8 blank; row 9 of 79 characters, the right half blinking;
// row 10 of 80; row 11 shades in yellow on blue, blanks, the same shades on
// green, then blanks on red; row 12 blank; row 13 characters XML and C treat
// specially; row 23 a green bar.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "formats/formats.h"

namespace {

Painting fixture() {
    Painting p = blank_painting();
    for (int i = 0; i < 8 * PAINTING_COLS; ++i)
        p.cells[i / PAINTING_COLS][i % PAINTING_COLS] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i * 7)};
    for (int col = 0; col < 79; ++col)
        p.cells[9][col] = {static_cast<uint8_t>('A' + col % 26), col < 40 ? uint8_t{0x07} : uint8_t{0x87}};
    for (int col = 0; col < 80; ++col) p.cells[10][col].character = static_cast<uint8_t>('0' + col % 10);
    for (int col = 0; col < 80; ++col) {
        const bool blank = (col >= 30 && col < 50) || col >= 70;
        const uint8_t attribute = col >= 70 ? 0x4F : col >= 50 ? 0x2E : 0x1E;
        p.cells[11][col] = {blank ? uint8_t{' '} : uint8_t{0xB1}, attribute};
    }
    const char special[] = "<a href=\"x\">&amp;</a> 'q' %d \\ ]]> -- ?\?= ?\?/ ?\?\?";
    for (std::size_t col = 0; col < std::strlen(special); ++col)
        p.cells[13][col + 2].character = static_cast<uint8_t>(special[col]);
    for (int col = 10; col < 40; ++col) p.cells[23][col] = {' ', 0x20};
    return p;
}

}  // namespace

int main(int argc, char** argv) {
    const Painting painting = fixture();
    std::string out;
    const std::string_view what = argc > 1 ? argv[1] : "";
    const std::string_view name = argc > 2 ? argv[2] : "";
    if (what == "cells") {
        for (const auto& row : painting.cells)
            for (const PaintedCell& cell : row) {
                out += static_cast<char>(cell.character);
                out += static_cast<char>(cell.attribute);
            }
    } else if (const ExportFormat* format = find_export_format(what)) {
        const Screen screen = {painting, {}};
        out = format->format(screen, {.procedure = format->name_fault != nullptr ? name : "", .title = format_title(name)});
    } else {
        std::fprintf(stderr, "usage: format_probe cells | FORMAT NAME\n");
        return 2;
    }
    return std::fwrite(out.data(), 1, out.size(), stdout) == out.size() && std::fflush(stdout) == 0 ? 0 : 1;
}
