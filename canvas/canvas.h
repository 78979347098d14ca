// The canvas every command paints on: current_window, the painted area the
// cursor keeps to, the cursor-key moves, the status line below it with its
// mode text, and the Alt keys that type the line-drawing characters. The
// editor, the drawing commands and the screen-file commands share it.
#pragma once

#include <cstdint>
#include <string>

#include "window/window.h"

// The painted area the cursor keys keep to, whatever the screen's size.
constexpr int16_t LAST_PAINT_ROW = 22;
constexpr int16_t LAST_PAINT_COL = 78;

// Program variables. Each subsystem keeps its variables as the fields of one
// record with their start values (canvas/variables.cpp here); these names
// refer to the fields, and canvas_reset puts the start values back.

// The window every editing command works in; always &main_window.
extern Window*& current_window;

// Puts current_window, mode_text and status_window back to their start
// values, releasing the cells a status line left open still holds. For
// harnesses that run the program more than once in a process.
void canvas_reset();

// Home, End, the arrows, PgUp and PgDn move the window's cursor within the
// painted area without drawing and return true; any other key changes
// nothing and returns false.
bool move_cursor_key(Window* window, KeyCode key);

// ---------------------------------------------------------------------------
// Status line: a one-row window opened over the top or bottom screen row
// with the cells beneath saved.

// The mode the editor's status line names: "OVERTYPE" or "DATA    ".
extern char (&mode_text)[9];
extern Window& status_window;

// Opens status_window over row 0 when `position` is 1, over row 24 for any
// other value, saving the cells beneath. Expects the status line closed.
void open_status_line(int16_t position);
// Rewrites the open status line with the mode, the instruction, the cursor
// of current_window and `character` (a blank for codes below 31, a typed
// glyph key as its character), then puts
// the hardware cursor on current_window's cursor. A status line whose open
// failed is not written.
void show_status(const char* mode, const char* instruction, int16_t character);
// Closes status_window, giving back the cells beneath; returns what
// close_window returns.
int16_t close_status_line();
// Whether status_window is open with the cells beneath it saved. A status
// line whose open failed has none and still has its outer edges over the
// painted screen: writing there would destroy those cells.
bool status_line_open();

// ---------------------------------------------------------------------------
// Alt keys: Alt-1 to Alt-= type box-drawing characters.

struct AltKey {
    KeyCode key;
    uint8_t character;
};
extern const AltKey alt_key_table[12];
// The character an Alt key of alt_key_table types, or 0 for any other key.
uint8_t alt_key_character(KeyCode key);
// Shows the Alt-key table over rows 15 to 24 until a key is read, then gives
// the screen beneath back.
void show_alt_table();

// ---------------------------------------------------------------------------
// Data fields: named rectangles of the painting where a program puts its
// data. Rows and columns are screen positions from 0.

struct DataField {
    std::string name;   // a C name, unique among the fields
    int16_t row = 0;
    int16_t col = 0;
    int16_t width = 1;
    int16_t height = 1;
    friend bool operator==(const DataField&, const DataField&) = default;
};
