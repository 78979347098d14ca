// SCRATCH: stands in for the painting record until it lands in canvas.h.
#pragma once

#include <cstdint>

constexpr int16_t PAINTING_ROWS = 24;
constexpr int16_t PAINTING_COLS = 80;
struct PaintedCell {
    uint8_t character;
    uint8_t attribute;
};
struct Painting {
    PaintedCell cells[PAINTING_ROWS][PAINTING_COLS];
};
int16_t last_used_row(const Painting&);
