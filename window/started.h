// Inside the window layer only: the operations that reach the screen, as
// they run once the display is started.
//
// Start-up defines main_window and full_window and fills the palette, the
// geometry and shadow_update, so it must run before an operation reads any
// of them or its window. Each public operation of window.h that reaches the
// screen is therefore defined in entry_points.cpp, and nowhere else, as
// init_display() followed by its namesake here. These call one another
// directly, as started::name: the display is already started when they run.
// (Unqualified, a call with a Window argument would also find the public
// namesake and not compile.)
#pragma once

#include <cstdarg>

#include "window/window.h"

namespace started {

uint8_t screen_attribute(uint8_t attribute, const Window* window);

int16_t put_cells(uint8_t character, int16_t count, Window* window);
int16_t put_char(uint8_t character, Window* window);
int16_t repeat_across(uint8_t character, int16_t count, Window* window);
int16_t repeat_down(uint8_t character, int16_t count, Window* window);
const char* write_line(const char* text, int16_t room, Window* window);
const char* write_string(const char* text, Window* window);
const char* write_at(int16_t row, int16_t col, const char* text, Window* window);
int16_t write_formatted(Window* window, const char* format, va_list arguments);

int16_t open_window(Window* window);
int16_t close_window(Window* window);
void clear_window(Window* window);
void clear_screen();
void draw_frame(Window* window, const FrameStyle* style);
int16_t save_beneath(Window* window);
int16_t restore_beneath(Window* window);

int16_t transfer_region(uint8_t* buffer, Window* window, RegionType type, int16_t direction);
int16_t region_text(char* text, Window* window, RegionType type, int16_t direction);
int16_t set_region_attr(uint8_t attribute, RegionType type, Window* window);
int16_t read_char(Window* window);

int16_t scroll_window(int16_t count, int16_t direction, Window* window);

Address cell_address(Window* window);
Address buffer_address(const void* buffer);
[[noreturn]] void window_fatal(const char* message, const char* second);
void notify_region(int16_t first_row, int16_t last_row, int16_t first_col, int16_t last_col,
                   Window* window);

}  // namespace started
