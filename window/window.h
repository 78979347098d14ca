// The window and display layer: rectangular windows on the PC screen with
// their own cursor, attribute, options, frame, title and saved background;
// keyboard input; character and string output; cell and attribute access;
// scrolling; the display state and its start-up.
//
// Positions passed to window operations are relative to the window's current
// edges. The layer checks no bounds: callers keep their runs inside the
// screen and inside their own buffers.
#pragma once

#include <cstdint>

#include "machine/frontend.h"
#include "machine/machine.h"

// ---------------------------------------------------------------------------
// Records

struct FrameStyle {
    uint8_t attr;          // set at start-up; frames are drawn in the window's frame_attr
    uint8_t horizontal;    // 0: the style draws no frame
    uint8_t vertical;
    uint8_t upper_left;
    uint8_t upper_right;
    uint8_t lower_right;
    uint8_t lower_left;
};
static_assert(sizeof(FrameStyle) == 7);

// Option bits of Window::options.
constexpr uint16_t OPT_WORD_WRAP = 1;       // write_line breaks at the last blank that fits
constexpr uint16_t OPT_NO_FILL = 2;         // write_line leaves the cells after the text alone
constexpr uint16_t OPT_CURSOR_STAYS = 4;    // put_char and write_line do not advance the cursor
constexpr uint16_t OPT_MOVE_HARDWARE = 8;   // write_line moves the hardware cursor afterwards

struct Window {
    int16_t top;
    int16_t bottom;
    int16_t left;
    int16_t right;
    int16_t row;            // cursor, relative to the current top edge
    int16_t col;            // cursor, relative to the current left edge
    uint8_t attr;
    uint8_t page;
    uint16_t options;
    int16_t location;       // 0 is the screen, the only value supported
    int16_t scroll;
    int16_t margin_left;
    int16_t margin_right;
    FrameStyle* frame;
    uint8_t inner;          // 1 while the edges describe the inner area
    void* reserved1;
    uint8_t* saved_under;
    void* reserved2;
    void* reserved3;
    const char* title;
    const uint8_t* palette; // 32 bytes, or null for the global palette
    uint8_t* saved_by_open;
    uint8_t frame_attr;
    uint8_t save_under;
};

// Rows and columns of the window's current area (inner or outer edges).
inline int16_t window_height(const Window* window) {
    return static_cast<int16_t>(window->bottom - window->top + 1);
}
inline int16_t window_width(const Window* window) {
    return static_cast<int16_t>(window->right - window->left + 1);
}

// Whether the style draws a frame: a null style, or one whose horizontal
// character is 0, draws none and takes no room around the window.
inline bool draws_frame(const FrameStyle* style) {
    return style != nullptr && style->horizontal != 0;
}

using KeyCode = int16_t;

enum RegionType : int16_t {
    region_cell = 0,
    region_rest_of_row = 1,
    region_row = 2,
    region_rest_of_window = 3,
    region_window = 4,
    region_rest_of_column = 5,
    region_column = 6,
};

// Directions of transfer_region and region_text.
constexpr int16_t REGION_READ = 0;    // the screen into the buffer
constexpr int16_t REGION_WRITE = 1;   // the buffer onto the screen

constexpr int16_t SCROLL_UP = 6;
constexpr int16_t SCROLL_DOWN = 7;

// The key code read_key gives for Ctrl-Break (a key word of 0). The codes
// of the other keys are the commands' business (canvas/canvas.h).
constexpr KeyCode KEY_CTRL_BREAK = -1;

// A character that was typed as a character, not as a control key, and whose
// code is 1 to 31 (a UTF-8 arrow, say, is code page 437's 26, the code of
// Ctrl-Z) comes from read_key as KEY_GLYPH + its code, so that no loop takes
// it for the key of that code. Typed characters from 32 up are their code.
constexpr KeyCode KEY_GLYPH = 256;
// The character a key code types: 32 to 255 as they are, a typed glyph's
// code, 0 for control keys and every other key.
constexpr uint8_t typed_character(KeyCode key) {
    if (key > KEY_GLYPH && key < KEY_GLYPH + 32) return static_cast<uint8_t>(key - KEY_GLYPH);
    return key >= 32 && key <= 255 ? static_cast<uint8_t>(key) : 0;
}

// ---------------------------------------------------------------------------
// Display state that the layers above use. The layer's other variables are
// in window/window_internal.h; all of them are the fields of one record with
// their start values (window/display_variables.cpp), and these names refer
// to its fields.

extern FrameStyle& frame_none;
extern FrameStyle& frame_reverse;
extern FrameStyle& frame_shade;
extern FrameStyle& frame_double;
extern FrameStyle& frame_single;
extern int16_t& screen_cols;
extern int16_t& screen_rows;

extern Window& main_window;
extern Window& full_window;

extern int16_t& window_error;   // 0, 1 (no memory), 11 (unusable geometry)

// The attribute byte that reaches the screen for a window attribute: the
// entry of the window's map (or of the global palette) when logical_attrs is
// 1, otherwise the attribute itself. Starts the display if needed.
uint8_t screen_attribute(uint8_t attribute, const Window* window);

// Puts every variable of the layer back to its value at program start (the
// display not started, the windows undefined). For test harnesses that run
// the program more than once in one process; machine_boot resets the flags
// the machine owns.
void window_layer_reset();

// ---------------------------------------------------------------------------
// Window record

// Fills every field of the record: edges clamped to the screen on one side
// each (top, left raised to 0; bottom, right lowered to the last row and
// column), cursor 0, 0, attributes 1 (7 without logical attributes), options
// word wrap, scroll 1, outer edges. Does not start the display.
void init_window(Window* window, int16_t top, int16_t bottom, int16_t left, int16_t right,
                 int16_t margin_left, int16_t margin_right, FrameStyle* frame);
// init_window over height rows from top and width columns from left, with
// margins 1 and 1.
void define_window(Window* window, int16_t top, int16_t left, int16_t height, int16_t width,
                   FrameStyle* frame);
// Stores the cursor; the values are not tested.
void set_cursor(int16_t row, int16_t col, Window* window);
// Stores the cursor and moves the hardware cursor to it.
void place_cursor(int16_t row, int16_t col, Window* window);
// Carries a column at or past the width into the following rows and raises
// negative values to 0. Returns 1 when the cursor is inside the window
// afterwards, 0 when it is parked below the last row (row H, column 0). A
// window of width 0 or less parks its cursor.
int16_t normalize_cursor(Window* window);
// Mode 0 makes the edges outer, 1 inner (margins and frame taken off); the
// cursor keeps its values. Returns 1, or -1 for any other mode (no change).
int16_t set_edge_mode(int16_t mode, Window* window);
// A heap buffer of size bytes (its own buffer even for 0). Returns it with
// window_error 0, or null with window_error 1 when the memory is not there.
uint8_t* alloc_buffer(uint16_t size);
// Releases a buffer from alloc_buffer (null is ignored). Sets window_error to
// 0 and returns 1.
int16_t free_buffer(void* buffer);

// ---------------------------------------------------------------------------
// Keyboard input

// Called while read_event waits, when not null; null at program start.
using IdleHook = void (*)();
extern IdleHook& idle_hook;

// What a modal loop does with a mouse report and with a paste that comes
// where it waits for a key. read_event passes over, so ignores on purpose,
// what the loop does not take; every call says which.
enum class MouseUse : uint8_t {
    ignored,    // every report passed over
    presses,    // presses of a button, the wheel's included; drags and releases passed over
    gestures,   // every report: presses, drags and releases
};
enum class PasteUse : uint8_t { ignored, taken };
struct EventUse {
    MouseUse mouse;
    PasteUse paste;
};
// For the loops that answer keys alone.
constexpr EventUse KEYS_ONLY{MouseUse::ignored, PasteUse::ignored};

// The one read of every modal loop: waits for the next key, or for the next
// mouse report or paste that `use` takes, and takes it; what `use` does not
// take is taken and dropped on the way. Keys come through the BIOS keyboard
// service (function 0); the idle hook is called while nothing waits.
Event read_event(EventUse use);
// The key code of a key event as read_key gives it; 0 for a mouse report or
// a paste.
KeyCode event_key(const Event& event);
// read_event(KEYS_ONLY)'s key code, for the loops that answer keys alone:
// never 0; the character code when there is one (KEY_GLYPH + the code for a
// typed character below 32), otherwise the negated scan code, -1 for
// Ctrl-Break.
KeyCode read_key();
// Returns the key code of the key waiting at the head of the buffer, leaving
// it there, or 0 when none waits. Mouse reports and pastes before it are
// passed over: a caller polls for keys alone.
KeyCode poll_key();
// How many events read_event has given since the program started (it wraps);
// a caller compares two values to tell whether one came between them.
uint32_t keys_taken();
// The key code of a key word, as read_key gives it.
KeyCode key_code_of(uint16_t word);

// ---------------------------------------------------------------------------
// Character and string output. Each of these starts the display if needed.

// Puts count copies of (character, window attribute) from the cursor's cell
// on in screen order; the cursor does not move. Returns 1 (also for count
// 0), or -1 for a negative count. Expects the run to end within the screen.
int16_t put_cells(uint8_t character, int16_t count, Window* window);
// Puts one character at the cursor and advances it, or, with
// OPT_CURSOR_STAYS, leaves it. Returns 1, or 0 when the cursor is parked
// below the last row (nothing written).
int16_t put_char(uint8_t character, Window* window);
// Puts count copies along the cursor's row, going on in the following rows;
// the cursor ends after the last copy. Returns 1 when the cursor is inside
// the window at the end, 0 when it is parked; count 0 or less writes nothing
// and returns 1.
int16_t repeat_across(uint8_t character, int16_t count, Window* window);
// Puts count copies down the cursor's column, going on at row 0 of the next
// column; the cursor ends below the last copy. Returns as repeat_across.
int16_t repeat_down(uint8_t character, int16_t count, Window* window);
// Writes the part of the text that belongs on the cursor's row within room
// cells (word wrap, blank fill and cursor movement by the window's options).
// Returns the rest of the text still to be written, or null. Expects a text
// that is not null and a room within the cursor's row.
const char* write_line(const char* text, int16_t room, Window* window);
// Writes the whole text line after line, scrolling in rows when it starts
// with the cursor parked. Returns null, or the part that did not fit below
// the last row. Expects a text that is not null.
const char* write_string(const char* text, Window* window);
// Puts the cursor at (row, col) and writes the text with write_string; col -1
// centres the text, -2 aligns it right. Returns what write_string returns;
// null for a null text, which changes nothing.
const char* write_at(int16_t row, int16_t col, const char* text, Window* window);
// Formats as printf into a buffer of format_buffer_size bytes and writes it
// with write_string; output longer than format_buffer_size - 1 characters is
// cut at the buffer. Returns 1, or 0 with window_error 1 when the buffer
// cannot be had (nothing written).
int16_t write_formatted(Window* window, const char* format, ...) __attribute__((format(printf, 2, 3)));

// ---------------------------------------------------------------------------
// Window open, close, clear and frame. Each of these starts the display if
// needed.

// Checks the geometry, keeps the cells beneath when save_under is 1, blanks
// the outer area, draws frame and title and leaves the window with its inner
// edges. Returns 1, or 0 with window_error 11 (bad geometry) or 1 (no
// memory), nothing drawn.
int16_t open_window(Window* window);
// Puts the kept cells back (save_under 1) or blanks the outer area in
// clear_attr; leaves outer edges and cursor 0, 0. Returns 0, or -1 when
// save_under is 1 but nothing was kept (the screen is not changed).
int16_t close_window(Window* window);
// Blanks the window's current area in its attribute and puts the cursor at
// 0, 0.
void clear_window(Window* window);
// Blanks every screen cell in clear_attr.
void clear_screen();
// Draws the style and the window's title around its outer area in
// frame_attr; cursor, edge mode and attribute are put back. A style that
// draws no frame draws nothing.
void draw_frame(Window* window, const FrameStyle* style);
// Copies the cells of the outer area into a new buffer in saved_under (one
// already there is not released). Returns 0, or -1 with window_error 1 and
// the window left with its outer edges.
int16_t save_beneath(Window* window);
// Writes saved_under back over the outer area, releases it and sets it to
// null. Returns 0, or -1 when saved_under is null.
int16_t restore_beneath(Window* window);

// The windows open with the cells beneath them kept (saved_by_open), oldest
// first: laying each one's kept cells back, newest first, over what the
// screen shows gives the screen as it is with every window closed. A window
// is listed from the moment its cells are kept until they are back on the
// screen, and its buffer is released only after that. Async-signal-safe to
// read: for the writer that keeps the painting when the program is ended.
int16_t kept_window_count();
// Pre: 0 <= index < kept_window_count().
const Window* kept_window(int16_t index);

// ---------------------------------------------------------------------------
// Cell and attribute access. Regions are placed by the window's cursor and
// measured in its current edge mode; the cursor and edges are put back.
// Except region_size, each of these starts the display if needed.

// Bytes of the region (rows x columns x 2) with the window switched to edge
// mode `mode` for the measurement only.
int16_t region_size(int16_t mode, RegionType type, Window* window);
// Copies the region between the buffer and the screen (REGION_READ or
// REGION_WRITE), a row at a time. Returns rows x columns x 2, or 0 for a
// null buffer or another direction (nothing moved). A width of 0 or less
// moves nothing.
int16_t transfer_region(uint8_t* buffer, Window* window, RegionType type, int16_t direction);
// REGION_READ: reads the region's characters into text with a NUL and
// returns their number. Any other direction: writes text into the region in
// the window attribute, blank-filling the rest, and returns the region's
// cells. Returns 0 for a null text, -1 when the scratch buffer cannot be had.
int16_t region_text(char* text, Window* window, RegionType type, int16_t direction);
// Sets the attribute of every cell of the region, keeping the characters.
// Returns 0, or -1 when the scratch buffer cannot be had (window_error 1).
int16_t set_region_attr(uint8_t attribute, RegionType type, Window* window);
// Returns the character at the cursor (0 to 255), or 0 when the scratch
// buffer cannot be had.
int16_t read_char(Window* window);

// ---------------------------------------------------------------------------
// Scrolling

// Moves the rows of the window's area up (SCROLL_UP) or down (SCROLL_DOWN) by
// count rows, blanking the rows left behind; the cursor moves with the text.
// Clears the window when count is 0 or more than H - 1. Starts the display if
// needed; returns 1. Expects a count of 0 or more.
int16_t scroll_window(int16_t count, int16_t direction, Window* window);

// ---------------------------------------------------------------------------
// Display start-up and addresses

// Runs start_display when display_ready is 0, else nothing.
void init_display();
// Fills the display state from the video service and defines main_window and
// full_window.
void start_display();
// Returns the current video mode from the video service.
uint8_t get_video_mode();
// Sets ega_active: 1 when an EGA-class adapter answers and is the active
// display.
void detect_ega();
// destination[i] := source[column + stride * i] for i below count. Returns 1,
// or 0 (nothing copied) when logical_attrs is 0.
int16_t load_palette(int16_t column, int16_t count, int16_t stride, const uint8_t* source,
                     uint8_t* destination);
// Redirects screen memory to the host's shadow buffer when one answers
// (shadow_update 1, snow_check 0), else sets shadow_update to 0. Returns
// shadow_update.
uint8_t detect_shadow_buffer();
// Returns the address of the cell under the window's cursor, pulled back to
// the page's last cell when it lies past it. Starts the display if needed;
// ends the program with window_fatal when the window's location is not 0.
Address cell_address(Window* window);
// Moves the hardware cursor to the window's cursor (page 0 in mode 7).
// Returns the video service's flags word.
uint16_t move_hardware_cursor(Window* window);
// Returns the address of a registered program buffer as the transfer routine
// takes it. Starts the display if needed.
Address buffer_address(const void* buffer);
// Writes both texts on the bottom row of full_window and ends the process
// with status 1. Starts the display if needed.
[[noreturn]] void window_fatal(const char* message, const char* second);
// Announces to the shadow host every cell from (first_row, first_col) to
// (last_row, last_col) of the window, in screen order; a span that ends
// before it begins announces nothing. Starts the display if needed.
void notify_region(int16_t first_row, int16_t last_row, int16_t first_col, int16_t last_col,
                   Window* window);
