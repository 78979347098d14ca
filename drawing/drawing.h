// Drawing and block commands: marking positions with the cursor, then
// drawing, erasing, moving, copying or shifting cells of current_window.
// Each command runs its own modal loop on the keys and returns nothing.
#pragma once

#include "window/window.h"

// The marking prompt: shows `mode` and `instruction` on the status line and
// lets the user move the cursor of current_window over rows 0 to 22 and
// columns 0 to 78 until `initiating_key` or Enter is pressed (true; the mark
// is the cursor) or the Esc key gives up (false).
bool mark_corner(const char* mode, const char* instruction, KeyCode initiating_key);
// Gives the cell at current_window's cursor the highlight attribute 2, and
// lists it among the highlighted cells with what it held (marking.h); a
// cell the full list cannot take is left as it is.
void highlight_mark();

// F5 and Shift-F5: two marks, then a box outline through them in the pen's
// box style, or the same outline in blanks; marks in the wrong order draw
// nothing.
void box_draw();
void box_erase();
// Shift-F4: a start and an end mark and a character, then a horizontal or
// vertical line of it from the start up to the end; a diagonal, a single
// cell, marks in the wrong order or no character draw nothing.
void line_draw();
// F6 and Shift-F6: the corners of a block and its destination, then the
// block moved there (its old cells blanked) or copied, each cell with its
// attribute, cut at the window's right edge and below the painting's last
// row (23).
void move_block();
void copy_block();
// F3: the rows from the cursor's down to row 22 move one row down (row 23
// takes the last), their cells' attributes with them, and the cursor's row
// is blanked. The cursor stays.
void insert_row();
// Shift-F3: the rows below the cursor's, to row 23, move one row up, their
// cells' attributes with them, and row 23 is blanked. The cursor stays.
void delete_row();
// Shift-F12: the corners of a block, marked as F5 marks them, then every
// cell of the block (both corners included) in the pen's attribute, its
// character kept; marks in the wrong order colour nothing.
void colour_block();
