// Helpers shared by the drawing commands: taking a mark from the cursor and
// writing single cells at fixed positions.
#pragma once

#include "drawing/box_chars.h"
#include "drawing/drawing.h"

#include <initializer_list>
#include <optional>

struct Mark {
    int16_t row;
    int16_t col;
    uint8_t cell_before[2] = {0, 0};   // character and attribute before a highlight
};

// A cell under a mark's or a drag outline's highlight, and what it held
// before.
struct HighlightedCell {
    int16_t row;   // of the screen
    int16_t col;
    uint8_t before[2];   // character and attribute
};

// The cells highlighted now, oldest first: laying each one's `before` back,
// newest first, over the painting gives it as it is with the prompt closed.
// A cell is listed from its highlight until it is given back (clear_mark,
// give_up_marks): every command gives back each mark it highlighted, even
// one it then draws over. Async-signal-safe to read: for the writer
// that keeps the painting when the program is ended.
int16_t highlighted_cell_count();
// Pre: 0 <= index < highlighted_cell_count().
HighlightedCell highlighted_cell(int16_t index);
// Forgets every highlighted cell, as a reset of the program does.
void forget_highlighted_cells();

// The cursor of current_window, as the place a command started from.
Mark cursor_mark();

// Runs mark_corner and returns the cursor of current_window it ended on;
// the cell is highlighted when `highlight` is true. Nothing when the user
// gave up with Esc.
std::optional<Mark> prompt_mark(const char* mode, const char* instruction, KeyCode key, bool highlight);

struct Corners {
    Mark first;
    Mark second;
};

// The two corners of a rectangle, each taken with its prompt as prompt_mark
// takes it and highlighted. A press-drag-release of the mouse at the first
// prompt marks both at once (the upper-left and lower-right of the
// rectangle it spans, outlined while dragging) and skips the second.
// Nothing when the user gave up with Esc: then the marks are given back and
// the cursor is where it was, as give_up_marks leaves them.
std::optional<Corners> prompt_corners(const char* mode, const char* first_instruction,
                                      const char* second_instruction, KeyCode key);

// After Esc: every mark's cell gets back what it held before its highlight,
// the last mark first, and the cursor goes back to `start`. Nothing else of
// the command has been done, so the screen is as the command found it.
void give_up_marks(Mark start, std::initializer_list<Mark> marks);

// Puts the cursor of current_window on the mark and gives its cell back the
// attribute it had before its highlight, keeping the character.
void clear_mark(const Mark& mark);
// Both marks cleared, the second first, so that the cursor ends on the first
// and two marks on one cell leave it as it was before the first.
void clear_marks(const Mark& first, const Mark& second);

// Writes one character at (row, col) of current_window in the attribute
// byte `attribute`. A position right of the window's last column is skipped
// rather than carried into column 0 of the next row; a row below the last
// writes nothing.
void put_char_at(int16_t row, int16_t col, uint8_t character, uint8_t attribute);

// Writes `character` at (row, col) in `attribute` as put_char_at does; but
// when the pen's joining is on and both `character` and the cell's
// character are box-drawing characters, writes the one that joins the
// cell's arms with `drawn` (the arms `character` brings to this cell).
void put_drawn_at(int16_t row, int16_t col, uint8_t character, Arms drawn, uint8_t attribute);
