/*
 * Defines the screen-file variables with empty start values, and functions that touch none of
 * them: the captures, last_used_row and edit_field return 0, the dialogs and choices 1.
 */
#include "screenfile/screenfile.h"

char screen_text[23][82];
int16_t field_position = 0;
int16_t field_length = 0;
Window dialog_window;
char file_name[13];
// Room for 30 characters and a NUL; procedure_name_fault takes its length limit from this size.
char procedure_name[31];
const char name_chars[] = "";
int16_t load_mode = 0;
DosFile* screen_file = nullptr;

int16_t capture_rows() { return 0; }
int16_t capture_lines() { return 0; }
int16_t last_used_row() { return 0; }
void trim_row(int16_t) {}
void trim_row_with_line_end(int16_t) {}
void write_c_procedure() {}
void ascii_save() {}
void ascii_load() {}
void print_screen() {}
int16_t edit_field(char*, int16_t, Window*, int16_t, int16_t, const char*) { return 0; }
int16_t file_name_dialog() { return 1; }
int16_t choose_write_file() { return 1; }
int16_t choose_read_file() { return 1; }
int16_t procedure_name_dialog() { return 1; }
void screenfile_reset() {}
