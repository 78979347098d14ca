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

constexpr int16_t SCROLL_UP = 6;
constexpr int16_t SCROLL_DOWN = 7;

// Key codes the program compares.
constexpr KeyCode KEY_CTRL_BREAK = -1;
constexpr KeyCode KEY_BACKSPACE = 8;
constexpr KeyCode KEY_TAB = 9;
constexpr KeyCode KEY_ENTER = 13;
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
constexpr KeyCode KEY_ALT_1 = -120;     // Alt-1 .. Alt-9, Alt-0, Alt-minus, Alt-equals: -120 .. -131
constexpr KeyCode KEY_ALT_EQUALS = -131;

// ---------------------------------------------------------------------------
// Display state

extern int16_t logical_attrs;
extern uint8_t palette_source[64];   // 32 pairs: monochrome byte, colour byte
extern int16_t palette_size;
extern int16_t palette_stride;
extern uint8_t palette[32];
extern FrameStyle frame_none;
extern FrameStyle frame_reverse;
extern FrameStyle frame_shade;
extern FrameStyle frame_double;
extern FrameStyle frame_single;
extern uint8_t clear_attr;
extern int8_t video_mode;
extern int16_t format_buffer_size;
extern uint8_t no_snow_check;
extern int16_t ega_active;
extern uint16_t video_segment;
extern Address screen_buffer;
extern int16_t screen_cols;
extern int16_t screen_rows;
extern int16_t page_bytes;
// display_ready, snow_check and shadow_update are declared in machine/machine.h.

extern Window main_window;
extern Window full_window;

extern int16_t window_error;   // 0, 1 (no memory), 11 (unusable geometry)

// Program-wide scratch row: 80 cells.
extern uint8_t cell_buffer[160];

// The attribute byte that reaches the screen for a window attribute: through
// the window's map (or the global palette) when logical_attrs is 1.
uint8_t screen_attribute(uint8_t attribute, const Window* window);

// Puts every global of the layer back to its value at program start (the
// display not started, the windows undefined). For test harnesses that run
// the program more than once in one process.
void window_layer_reset();

// ---------------------------------------------------------------------------
// Window record

void init_window(Window* window, int16_t top, int16_t bottom, int16_t left, int16_t right,
                 int16_t margin_left, int16_t margin_right, FrameStyle* frame);
void define_window(Window* window, int16_t top, int16_t left, int16_t height, int16_t width,
                   FrameStyle* frame);
void set_cursor(int16_t row, int16_t col, Window* window);
void place_cursor(int16_t row, int16_t col, Window* window);
// 1 when the cursor is inside the window afterwards, 0 when it is parked
// below the last row. A window of width 0 or less parks its cursor.
int16_t normalize_cursor(Window* window);
int16_t set_edge_mode(int16_t mode, Window* window);
uint8_t* alloc_buffer(uint16_t size);
int16_t free_buffer(void* buffer);

// ---------------------------------------------------------------------------
// Keyboard input

extern void (*idle_hook)();
KeyCode read_key();
KeyCode poll_key();

// ---------------------------------------------------------------------------
// Character and string output

int16_t put_cells(uint8_t character, int16_t count, Window* window);
int16_t put_char(uint8_t character, Window* window);
int16_t repeat_across(uint8_t character, int16_t count, Window* window);
int16_t repeat_down(uint8_t character, int16_t count, Window* window);
// Return the rest of the text still to be written, or null.
const char* write_line(const char* text, int16_t room, Window* window);
const char* write_string(const char* text, Window* window);
const char* write_at(int16_t row, int16_t col, const char* text, Window* window);
// Output longer than format_buffer_size - 1 characters is cut at the buffer.
int16_t write_formatted(Window* window, const char* format, ...) __attribute__((format(printf, 2, 3)));

// ---------------------------------------------------------------------------
// Window open, close, clear and frame

int16_t open_window(Window* window);
int16_t close_window(Window* window);
void clear_window(Window* window);
void clear_screen();
void draw_frame(Window* window, const FrameStyle* style);
int16_t save_beneath(Window* window);
int16_t restore_beneath(Window* window);

// ---------------------------------------------------------------------------
// Cell and attribute access

int16_t region_size(int16_t mode, RegionType type, Window* window);
int16_t transfer_region(uint8_t* buffer, Window* window, RegionType type, int16_t direction);
int16_t region_text(char* text, Window* window, RegionType type, int16_t direction);
int16_t set_region_attr(uint8_t attribute, RegionType type, Window* window);
// 0 when the scratch buffer cannot be had.
int16_t read_char(Window* window);

// ---------------------------------------------------------------------------
// Scrolling

int16_t scroll_window(int16_t count, int16_t direction, Window* window);

// ---------------------------------------------------------------------------
// Display start-up and addresses

void init_display();
void start_display();
uint8_t get_video_mode();
void detect_ega();
int16_t load_palette(int16_t column, int16_t count, int16_t stride, const uint8_t* source,
                     uint8_t* destination);
uint8_t detect_shadow_buffer();
Address cell_address(Window* window);
uint16_t move_hardware_cursor(Window* window);
Address buffer_address(const void* buffer);
// Writes both texts on the bottom row of full_window and ends with status 1.
[[noreturn]] void window_fatal(const char* message, const char* second);
// Announces to the shadow host every cell from (first_row, first_col) to
// (last_row, last_col) of the window, in screen order.
void notify_region(int16_t first_row, int16_t last_row, int16_t first_col, int16_t last_col,
                   Window* window);
