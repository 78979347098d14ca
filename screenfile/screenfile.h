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
// As capture_rows, each kept row ending in a line end, and every cell holding
// character 10 in the kept rows given as a blank.
int16_t capture_lines();
// Cells holding character 10 that the last capture_lines gave as blanks.
extern int16_t line_feed_cells;
int16_t last_used_row();
void trim_row(int16_t row);
void trim_row_with_line_end(int16_t row);

// Writes the C procedure into screen_file, or, when none is open, into the
// file the file-name dialog chose (open_chosen_file), and closes it.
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
// The characters of a C name: letters, digits and _.
extern const char procedure_name_chars[];
extern int16_t load_mode;
extern DosFile* screen_file;
// How the write variant of the file-name dialog chose to open file_name:
// "w" (create or replace) or "a" (append).
extern const char* chosen_mode;

// 0 when a file was chosen, 1 when the user gave up. The read variant opens
// the file into screen_file; the write variant only checks that it can be
// written and sets chosen_mode: the file is first touched by open_chosen_file.
int16_t file_name_dialog();
int16_t choose_write_file();
int16_t choose_read_file();
// Opens file_name into screen_file as chosen_mode says, for a writer about to
// start. False when that fails; the user has then been told which file and why.
bool open_chosen_file();
// 0 when a valid name was given, 1 when the user gave up with Esc (the name
// given before is kept).
int16_t procedure_name_dialog();
// Null when `name` can name the C procedure: a C identifier of at most 30
// characters that is not a C89 keyword. Otherwise why not, in one line.
const char* procedure_name_fault(const char* name);

// Puts the variables of this subsystem back to their values at program start.
void screenfile_reset();
