// The layer's program variables, their start values and window_layer_reset.
#include "window/window.h"
#include "window/window_internal.h"

namespace {

// The one place the start values are written: the variables are the fields
// of this record, and window_layer_reset puts a fresh one in its place.
struct WindowLayerVariables {
    // Only 1 makes screen_attribute look attributes up in a map, while load_palette and
    // start_display act on any value but 0.
    int16_t logical_attrs = 1;
    // Logical attributes 0 to 19 as pairs: the monochrome byte, then the
    // colour byte. 20 to 31 are left 0, black on black.
    uint8_t palette_source[64] = {
        0x07, 0x07, 0x07, 0x17, 0x70, 0x71, 0x0F, 0x1F, 0x8F, 0x84, 0x0F, 0x71, 0x70, 0x04,
        0x0F, 0x1F, 0x0F, 0x13, 0x70, 0x30, 0x70, 0x71, 0x00, 0x11, 0x70, 0x10, 0x70, 0x71,
        0x07, 0x12, 0x07, 0x13, 0x70, 0x14, 0x70, 0x15, 0x07, 0x16, 0x07, 0x17,
    };
    // load_palette reads source[column + stride * i], so with 32 entries, stride 2 and column 1
    // the last index is 63, the end of palette_source. A larger count would also run past palette.
    int16_t palette_size = 32;
    int16_t palette_stride = 2;
    uint8_t palette[32] = {};
    FrameStyle frame_none = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    FrameStyle frame_reverse = {0x70, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20};
    FrameStyle frame_shade = {0x07, 0xB2, 0xB2, 0xB2, 0xB2, 0xB2, 0xB2};
    FrameStyle frame_double = {0x07, 0xCD, 0xBA, 0xC9, 0xBB, 0xBC, 0xC8};
    FrameStyle frame_single = {0x07, 0xC4, 0xB3, 0xDA, 0xBF, 0xD9, 0xC0};
    uint8_t clear_attr = 7;
    int8_t video_mode = 7;
    // Counts the terminating null, so write_formatted cuts its text after 132 characters.
    int16_t format_buffer_size = 133;
    uint8_t no_snow_check = 0;
    int16_t ega_active = 0;
    uint16_t video_segment = MONO_SEGMENT;
    Address screen_buffer = {0, 0};
    int16_t screen_cols = 80;
    int16_t screen_rows = 25;
    // More than the 80 * 25 * 2 = 4000 bytes that the cells fill. cell_address holds offsets to
    // page_bytes - 2, here 4094.
    int16_t page_bytes = 4096;
    Window main_window = {};
    Window full_window = {};
    int16_t window_error = 0;
    // Room for 80 cells of character and attribute; write_cells splits longer runs to fit.
    uint8_t cell_buffer[160] = {};
    IdleHook idle_hook = nullptr;
};

WindowLayerVariables variables;

}  // namespace

// These names are bound to the record's fields, so a new variable needs both a field above and a
// reference here. References to arrays keep the array type, so sizeof cell_buffer is still 160.
int16_t& logical_attrs = variables.logical_attrs;
uint8_t (&palette_source)[64] = variables.palette_source;
int16_t& palette_size = variables.palette_size;
int16_t& palette_stride = variables.palette_stride;
uint8_t (&palette)[32] = variables.palette;
FrameStyle& frame_none = variables.frame_none;
FrameStyle& frame_reverse = variables.frame_reverse;
FrameStyle& frame_shade = variables.frame_shade;
FrameStyle& frame_double = variables.frame_double;
FrameStyle& frame_single = variables.frame_single;
uint8_t& clear_attr = variables.clear_attr;
int8_t& video_mode = variables.video_mode;
int16_t& format_buffer_size = variables.format_buffer_size;
uint8_t& no_snow_check = variables.no_snow_check;
int16_t& ega_active = variables.ega_active;
uint16_t& video_segment = variables.video_segment;
Address& screen_buffer = variables.screen_buffer;
int16_t& screen_cols = variables.screen_cols;
int16_t& screen_rows = variables.screen_rows;
int16_t& page_bytes = variables.page_bytes;
Window& main_window = variables.main_window;
Window& full_window = variables.full_window;
int16_t& window_error = variables.window_error;
uint8_t (&cell_buffer)[160] = variables.cell_buffer;
IdleHook& idle_hook = variables.idle_hook;

void window_layer_reset() {
    // Assigning in place leaves the record where it is, so the references and any pointers to its
    // fields stay valid.
    variables = WindowLayerVariables{};
    // The list of kept windows lies outside the record and has to be emptied separately.
    forget_kept_windows();
}
