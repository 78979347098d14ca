// The painting as a value: its cells, its data fields, and the two together
// as the one record every output format reads. Nothing here reaches the
// screen; the canvas reads and writes these records.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Rows 0 to 22 are painted; row 23 takes what a row insert pushes out of
// them and the bottom edge of a box drawn on row 22.
constexpr int16_t PAINTING_ROWS = 24;   // rows 0 to 23
constexpr int16_t PAINTING_COLS = 80;
// The last painted row: the last row the outputs and the cursor keys reach.
constexpr int16_t LAST_PAINT_ROW = 22;

struct PaintedCell {
    uint8_t character;   // a code page 437 byte
    uint8_t attribute;   // the attribute byte as it reaches the screen
};
static_assert(sizeof(PaintedCell) == 2, "a cell is two bytes, as in screen memory");

struct Painting {
    PaintedCell cells[PAINTING_ROWS][PAINTING_COLS];
};

// The last row of 0 to 22 whose 80 characters are not all blanks (32): the
// last row the text save writes. -1 when there is none.
int16_t last_used_row(const Painting& painting);

// The attribute of the empty screen and of text without colours: light grey
// on black.
constexpr uint8_t PLAIN_ATTRIBUTE = 0x07;
// The empty screen: every cell a blank (32) in PLAIN_ATTRIBUTE.
Painting blank_painting();
// Whether a cell of rows 0 to 22 has an attribute other than PLAIN_ATTRIBUTE:
// the painting has colours that text alone does not keep. A cell {0, 0},
// which stands past the edge of a screen narrower than the painting, does
// not count.
bool painting_has_colours(const Painting& painting);
// The last row of 0 to 22 holding a cell other than a blank (32) in
// PLAIN_ATTRIBUTE, -1 when there is none: the last row whose colours or
// characters show.
int16_t last_shown_row(const Painting& painting);

// A data field: a named rectangle of the painting where a program puts its
// data. Rows and columns are screen positions from 0.
struct DataField {
    std::string name;   // a C name, unique among the fields
    int16_t row = 0;
    int16_t col = 0;
    int16_t width = 1;
    int16_t height = 1;
    friend bool operator==(const DataField&, const DataField&) = default;
};

// The last row and column a field may take: the painted rows, every column.
constexpr int16_t LAST_DATA_FIELD_ROW = LAST_PAINT_ROW;
constexpr int16_t LAST_DATA_FIELD_COL = PAINTING_COLS - 1;

// What an output is made of: the cells and the fields, in the order they
// were marked.
struct Screen {
    Painting cells;
    std::vector<DataField> fields;
};
