// Screen files and code output: the screen read back as text rows, the C
// procedure writer, ASCII save, load and print, and the dialogs that ask for
// names.
#pragma once

#include <cstdint>

#include "machine/dosio.h"
#include "window/window.h"

// Rows 0 to 22 of the screen as text: up to 80 characters, a line end in the
// capture_lines variant, a NUL.
extern char screen_text[23][82];

int16_t capture_rows();
int16_t capture_lines();
int16_t last_used_row();
void trim_row(int16_t row);
void trim_row_with_line_end(int16_t row);

void write_c_procedure();
void ascii_save();
void ascii_load();
// The reading half of ascii_load: lays the lines of screen_file, open for
// reading, over rows 0 to 22 of current_window and closes it, reporting a
// read error in a message as F8 does.
void load_screen_file();
void print_screen();

extern int16_t field_position;
extern int16_t field_length;
// 13 for Enter, -27 for Esc, 0 when max < 1.
int16_t edit_field(char* text, int16_t max, Window* window, int16_t row, int16_t col,
                   const char* allowed);

extern Window dialog_window;
extern char file_name[13];
extern char procedure_name[31];
extern const char name_chars[];
extern int16_t load_mode;
extern DosFile* screen_file;

// 0 when a file was chosen and opened into screen_file, 1 when the user gave up.
int16_t file_name_dialog();
int16_t choose_write_file();
int16_t choose_read_file();
int16_t procedure_name_dialog();

// Puts the variables of this subsystem back to their values at program start.
void screenfile_reset();
