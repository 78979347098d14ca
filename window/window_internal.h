// Inside the window layer only: the display state that no layer above reads.
// The variables are fields of the layer's one record of program variables
// (window/display_variables.cpp); these names refer to them.
#pragma once

#include <cstdint>

#include "window/window.h"

extern int16_t& logical_attrs;
extern uint8_t (&palette_source)[64];   // 32 pairs: monochrome byte, colour byte
extern int16_t& palette_size;
extern int16_t& palette_stride;
extern uint8_t (&palette)[32];
extern uint8_t& clear_attr;
extern int8_t& video_mode;
extern int16_t& format_buffer_size;
extern uint8_t& no_snow_check;
extern int16_t& ega_active;
extern uint16_t& video_segment;
extern Address& screen_buffer;
extern int16_t& page_bytes;
// display_ready, snow_check and shadow_update are declared in machine/machine.h.

// Empties the list of windows with kept cells (window_layer_reset).
void forget_kept_windows();

// Program-wide scratch row: 80 cells.
extern uint8_t (&cell_buffer)[160];
