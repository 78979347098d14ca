// The editor: the entry point and main loop, the overtype editor that
// dispatches every command key, the status line, the help screens and
// character draw.
#pragma once

#include <cstdint>

#include "window/window.h"

// The painted area the cursor keys keep to, whatever the screen's size.
constexpr int16_t LAST_PAINT_ROW = 22;
constexpr int16_t LAST_PAINT_COL = 78;

// Home, End, the arrows, PgUp and PgDn move the window's cursor within the
// painted area without drawing; false, changing nothing, for any other key.
bool move_cursor_key(Window* window, KeyCode key);

// The window every editing command works in; always &main_window.
extern Window* current_window;
// "OVERTYPE" or "DATA    ".
extern char mode_text[9];
extern Window status_window;

struct AltKey {
    KeyCode key;
    uint8_t character;
};
extern const AltKey alt_key_table[12];
// The character an Alt key of alt_key_table types, or 0 for any other key.
uint8_t alt_key_character(KeyCode key);

extern const char help_text[20][81];

// Runs until F7, F10 or Shift-F10 and returns that key code, with the status
// line closed.
KeyCode overtype_editor();

// position 1: top row; any other value: bottom row.
void open_status_line(int16_t position);
void show_status(const char* mode, const char* instruction, int16_t character);

void show_help();
void show_alt_table();
void char_draw();

// The program: start the display, clear the screen, run the editor until F10.
// Ends through machine_exit and never returns.
[[noreturn]] void program_main();

// Puts every program variable of the editor, the drawing commands and the
// screen-file commands back to its value at program start, and the window
// layer too. For harnesses that run the program more than once in a process.
void program_reset();
