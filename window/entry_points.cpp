// The public operations that reach the screen: each starts the display, then runs its namesake.
#include <cstdarg>

#include "window/started.h"

// Start-up must run before an operation reads its window or the display
// state (started.h): these are the layer's only calls of init_display.

uint8_t screen_attribute(uint8_t attribute, const Window* window) {
    // The palette that maps logical attributes holds only zeros until start-up has loaded it.
    init_display();
    return started::screen_attribute(attribute, window);
}

int16_t put_cells(uint8_t character, int16_t count, Window* window) {
    // The cursor stays where it is, and the run is not clipped at the window's right edge. A count
    // of 0 returns 1, a negative one -1.
    init_display();
    return started::put_cells(character, count, window);
}

int16_t put_char(uint8_t character, Window* window) {
    // With OPT_CURSOR_STAYS set this writes one cell in place; otherwise it is repeat_across with
    // a count of 1.
    init_display();
    return started::put_char(character, window);
}

int16_t repeat_across(uint8_t character, int16_t count, Window* window) {
    init_display();
    return started::repeat_across(character, count, window);
}

int16_t repeat_down(uint8_t character, int16_t count, Window* window) {
    // A run that passes the bottom row goes on at row 0 of the next column. The result is 0 once
    // the bottom right cell has been filled, even when that was the last character asked for.
    init_display();
    return started::repeat_down(character, count, window);
}

const char* write_line(const char* text, int16_t room, Window* window) {
    // Null means that the text is finished or that OPT_CURSOR_STAYS is set; otherwise the result
    // points to the text still to be written.
    init_display();
    return started::write_line(text, room, window);
}

const char* write_string(const char* text, Window* window) {
    init_display();
    return started::write_string(text, window);
}

const char* write_at(int16_t row, int16_t col, const char* text, Window* window) {
    // A col of -1 centres the text and -2 sets it against the right edge: 10 characters in a width
    // of 80 start at 35 or 70. Text wider than the window starts at 0.
    init_display();
    return started::write_at(row, col, text, window);
}

int16_t write_formatted(Window* window, const char* format, ...) {
    init_display();
    va_list arguments;
    va_start(arguments, format);
    // The namesake takes a va_list, so the arguments are gathered here, and the result is held
    // until va_end has run.
    const int16_t result = started::write_formatted(window, format, arguments);
    va_end(arguments);
    return result;
}

int16_t open_window(Window* window) {
    // Opening cuts the window to screen_cols and screen_rows, which hold start values until the
    // mode is known.
    init_display();
    return started::open_window(window);
}

int16_t close_window(Window* window) {
    init_display();
    return started::close_window(window);
}

void clear_window(Window* window) {
    init_display();
    started::clear_window(window);
}

void clear_screen() {
    // Start-up gives full_window its edges; without them it would not cover the screen.
    init_display();
    started::clear_screen();
}

void draw_frame(Window* window, const FrameStyle* style) {
    init_display();
    started::draw_frame(window, style);
}

int16_t save_beneath(Window* window) {
    init_display();
    return started::save_beneath(window);
}

int16_t restore_beneath(Window* window) {
    init_display();
    return started::restore_beneath(window);
}

int16_t transfer_region(uint8_t* buffer, Window* window, RegionType type, int16_t direction) {
    init_display();
    return started::transfer_region(buffer, window, type, direction);
}

int16_t region_text(char* text, Window* window, RegionType type, int16_t direction) {
    init_display();
    return started::region_text(text, window, type, direction);
}

int16_t set_region_attr(uint8_t attribute, RegionType type, Window* window) {
    init_display();
    return started::set_region_attr(attribute, type, window);
}

int16_t read_char(Window* window) {
    init_display();
    return started::read_char(window);
}

int16_t scroll_window(int16_t count, int16_t direction, Window* window) {
    init_display();
    return started::scroll_window(count, direction, window);
}

Address cell_address(Window* window) {
    init_display();
    return started::cell_address(window);
}

Address buffer_address(const void* buffer) {
    init_display();
    return started::buffer_address(buffer);
}

void window_fatal(const char* message, const char* second) {
    init_display();
    started::window_fatal(message, second);
}

void notify_region(int16_t first_row, int16_t last_row, int16_t first_col, int16_t last_col,
                   Window* window) {
    // Both corners are included: offsets 0 and 158 make 158 / 2 + 1 = 80 cells. A span that ends
    // before it begins is not announced.
    init_display();
    started::notify_region(first_row, last_row, first_col, last_col, window);
}
