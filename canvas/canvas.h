// The canvas every command paints on: the key codes the commands compare,
// current_window, the painted area the cursor keeps to, the cursor-key
// moves, the status line below it with its mode text, and the Alt keys that
// type the line-drawing characters. The editor, the drawing commands and the
// screen-file commands share it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/screen.h"
#include "window/window.h"

// ---------------------------------------------------------------------------
// Key codes the commands compare: the character code when the key has one,
// otherwise the negated scan code (KEY_CTRL_BREAK is the window layer's, and
// so is KEY_GLYPH, for a character typed as text whose code is below 32).

constexpr KeyCode KEY_BACKSPACE = 8;
constexpr KeyCode KEY_TAB = 9;
constexpr KeyCode KEY_CTRL_K = 11;
constexpr KeyCode KEY_ENTER = 13;
constexpr KeyCode KEY_CTRL_Y = 25;
constexpr KeyCode KEY_CTRL_Z = 26;
constexpr KeyCode KEY_ESC = 27;
constexpr KeyCode KEY_F1 = -59;
constexpr KeyCode KEY_F2 = -60;
constexpr KeyCode KEY_F3 = -61;
constexpr KeyCode KEY_F4 = -62;
constexpr KeyCode KEY_F5 = -63;
constexpr KeyCode KEY_F6 = -64;
constexpr KeyCode KEY_F7 = -65;
constexpr KeyCode KEY_F8 = -66;
constexpr KeyCode KEY_F9 = -67;
constexpr KeyCode KEY_F10 = -68;
constexpr KeyCode KEY_HOME = -71;
constexpr KeyCode KEY_UP = -72;
constexpr KeyCode KEY_PGUP = -73;
constexpr KeyCode KEY_LEFT = -75;
constexpr KeyCode KEY_RIGHT = -77;
constexpr KeyCode KEY_END = -79;
constexpr KeyCode KEY_DOWN = -80;
constexpr KeyCode KEY_PGDN = -81;
constexpr KeyCode KEY_INS = -82;
constexpr KeyCode KEY_DEL = -83;
constexpr KeyCode KEY_SHIFT_F1 = -84;
constexpr KeyCode KEY_SHIFT_F2 = -85;
constexpr KeyCode KEY_SHIFT_F3 = -86;
constexpr KeyCode KEY_SHIFT_F4 = -87;
constexpr KeyCode KEY_SHIFT_F5 = -88;
constexpr KeyCode KEY_SHIFT_F6 = -89;
constexpr KeyCode KEY_SHIFT_F7 = -90;
constexpr KeyCode KEY_SHIFT_F8 = -91;
constexpr KeyCode KEY_SHIFT_F9 = -92;
constexpr KeyCode KEY_SHIFT_F10 = -93;
constexpr KeyCode KEY_F12 = -134;
constexpr KeyCode KEY_SHIFT_F12 = -136;
// The Alt keys of the top row, which type the box-drawing characters.
constexpr KeyCode KEY_ALT_1 = -120;
constexpr KeyCode KEY_ALT_2 = -121;
constexpr KeyCode KEY_ALT_3 = -122;
constexpr KeyCode KEY_ALT_4 = -123;
constexpr KeyCode KEY_ALT_5 = -124;
constexpr KeyCode KEY_ALT_6 = -125;
constexpr KeyCode KEY_ALT_7 = -126;
constexpr KeyCode KEY_ALT_8 = -127;
constexpr KeyCode KEY_ALT_9 = -128;
constexpr KeyCode KEY_ALT_0 = -129;
constexpr KeyCode KEY_ALT_MINUS = -130;
constexpr KeyCode KEY_ALT_EQUALS = -131;

// ---------------------------------------------------------------------------
// The painted area

// The painted area the cursor keys keep to, whatever the screen's size:
// rows 0 to LAST_PAINT_ROW (formats/screen.h), columns 0 to LAST_PAINT_COL.
constexpr int16_t LAST_PAINT_COL = 78;

// ---------------------------------------------------------------------------
// The painting (PaintedCell, Painting: formats/screen.h) on the screen. Every
// command that reads or writes cells as a whole (undo, the outputs, block
// moves) goes through these functions, which alone know that a status line
// moved to the top row covers row 0 and holds the painted row 0 beneath it.

// The cells as the screen holds them; cells past a smaller screen's last row
// or column are {0, 0}. Allocates nothing once the display has started and
// a first read has registered the transfer buffer (safe to call again from
// a signal handler that interrupted no other transfer).
Painting read_painting();
// The same for rows first to last only (clamped to 0 to 23), into `into`;
// its other rows are not touched.
void read_painting_rows(Painting& into, int16_t first, int16_t last);
// Puts every cell of the painting on the screen (those that fit it).
void write_painting(const Painting& painting);
// The same for rows first to last only (clamped to 0 to 23).
void write_painting_rows(const Painting& painting, int16_t first, int16_t last);

// The pen: what the drawing commands write with. Every command that puts a
// painted cell takes its attribute from here; the pen dialog changes it.
struct Pen {
    uint8_t attribute = PLAIN_ATTRIBUTE;   // the cell attribute byte: fg bits 0-3, bg 4-6, blink 7
    int16_t box_style = 1;      // the style F5 draws its boxes in, 1 to 4
    // Whether a box-drawing character that box draw or line draw writes into
    // a cell holding one joins it.
    bool joining = true;
};

// The attribute byte of a blank the commands make (Del, Backspace, box
// erase, the rows F3 and Shift-F3 open, a cleared screen): light grey on
// black, whatever the pen.
constexpr uint8_t BLANK_ATTRIBUTE = PLAIN_ATTRIBUTE;

// Puts `character` at the window's cursor as put_char does (advancing it, or
// nothing when it is parked), but in the attribute byte `attribute` itself
// rather than the window's logical attribute. Returns what put_char returns.
int16_t put_char_in(uint8_t character, uint8_t attribute, Window* window);

// Program variables. Each subsystem keeps its variables as the fields of one
// record with their start values (canvas/variables.cpp here); these names
// refer to the fields, and canvas_reset puts the start values back.

// The window every editing command works in; always &main_window.
extern Window*& current_window;

// The program's one pen, as canvas_reset leaves it: attribute 0x07, box
// style 1, joining on.
Pen& current_pen();

// Puts current_window, mode_text, status_window and the pen back to their
// start values, releasing the cells a status line left open still holds. For
// harnesses that run the program more than once in a process.
void canvas_reset();

// Opens `window` with open_window: true when it opened, false when it did
// not (nothing drawn; window_error says why).
inline bool try_open_window(Window* window) {
    return open_window(window) == 1;
}

// Home, End, the arrows, PgUp and PgDn move the window's cursor within the
// painted area without drawing and return true; any other key changes
// nothing and returns false.
bool move_cursor_key(Window* window, KeyCode key);
// Brings the window's cursor back into the painted area (rows 0 to 22,
// columns 0 to 78), to its nearest cell there; the hardware cursor follows.
void keep_cursor_in_painting(Window* window);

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
// Shows `text` in the status line's place ("..." and its end when it is
// longer than the line: a message ends with its reason), until
// the next key is read: every show_status before that key writes the message
// again, every one after it writes the status text. A message given while
// the status line is closed shows when it next opens and is written, unless
// a key came first. A later message takes the place of an earlier one.
void show_message(const char* text);
// Whether a message stands in the status line's place: no key has been read
// since the last show_message.
bool message_showing();
// Whether status_window is open with the cells beneath it saved. A status
// line whose open failed has none and still has its outer edges over the
// painted screen: writing there would destroy those cells.
bool status_line_open();

// ---------------------------------------------------------------------------
// Unsaved changes: whether the painting differs from what the last save or
// load left. The status line marks them ("*MOD*" in columns 74 to 78).

// Whether the painting has changed since it was last saved with F9 or
// loaded. Reads one lock-free flag: safe to call from a signal handler.
bool painting_changed();
// The editor reports its undo history after every key and command: `state`
// names the painting (equal names, equal paintings), `open_step` says that
// a step has begun and may have changed cells beyond it.
void note_painting_state(uint64_t state, bool open_step);
// A save wrote the painting as it stands: no unsaved changes from here on.
void note_painting_saved();
// A load laid a file over the painting. When the painting now is what the
// file holds (`holds_file`), the painting the next note_painting_state names
// counts as saved; otherwise it has unsaved changes until the next save,
// whatever it is changed to.
void note_painting_loaded(bool holds_file);
// With unsaved changes, asks on the status line "Leave without saving? Y
// leaves, any other key stays" and takes the answer. True when it is Y or y,
// or at once, without asking, when there are no unsaved changes.
bool leave_confirmed();
// The question leave_confirmed asks.
extern const char leave_question[];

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
// the screen beneath back. `way_out`, its last line, says how to leave the
// place F1 was pressed in (at most 76 characters).
void show_alt_table(const char* way_out);

// ---------------------------------------------------------------------------
// Data fields (DataField: formats/screen.h): named rectangles of the
// painting where a program puts its data.

// The painting's fields, in the order they were marked.
extern std::vector<DataField>& data_fields;
// The painting as it stands with data_fields: what every output reads.
Screen read_screen();

// Shows the fields in the screen overlay (underlined by the terminal, the
// cells unchanged), but for the status line's row and the columns past the
// visible screen.
void show_field_overlay();
// Takes every field off the screen overlay, so that a command's windows
// show without them.
void hide_field_overlay();
// The field covering (row, col), or null.
const DataField* data_field_at(int16_t row, int16_t col);
// A row inserted at `row`: fields from it down move one row down, a field it
// splits grows by a row, and a field then reaching below the painted rows is
// dropped.
void fields_insert_row(int16_t row);
// `row` deleted: a field on it is dropped, those below move one row up.
void fields_delete_row(int16_t row);
// The block of nrows x ncols from (top, left) moved to (to_row, to_col):
// the fields wholly inside it move with it, cut at the painting's edges and
// dropped when nothing of them is left there.
void fields_move_block(int16_t top, int16_t left, int16_t nrows, int16_t ncols, int16_t to_row,
                       int16_t to_col);
