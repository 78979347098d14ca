// Drawing and block commands: marking positions with the cursor, then
// drawing, erasing, moving, copying or shifting cells of current_window.
#pragma once

#include "window/window.h"

// Lets the user move the cursor of current_window over rows 0 to 22 and
// columns 0 to 78 until `initiating_key` is pressed; the mark is the cursor.
void mark_corner(const char* mode, const char* instruction, KeyCode initiating_key);
void highlight_mark();
void clear_mark(int16_t row, int16_t col);

void box_draw();
void box_erase();
void line_draw();
void move_block();
void copy_block();
void insert_row();
void delete_row();

extern const char blank_row_text[79];
