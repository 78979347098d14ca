// The layer's program variables with their values at program start, and the reset to them.
#include <algorithm>
#include <iterator>

#include "window/window.h"

namespace {

using IdleHook = void (*)();

}  // namespace

// Logical attributes 0 to 19 as pairs: the monochrome byte, then the colour
// byte. 20 to 31 are left 0, black on black.
#define PALETTE_SOURCE_BYTES                                                                  \
    0x07, 0x07, 0x07, 0x17, 0x70, 0x71, 0x0F, 0x1F, 0x8F, 0x84, 0x0F, 0x71, 0x70, 0x04, 0x0F, \
        0x1F, 0x0F, 0x13, 0x70, 0x30, 0x70, 0x71, 0x00, 0x11, 0x70, 0x10, 0x70, 0x71, 0x07,   \
        0x12, 0x07, 0x13, 0x70, 0x14, 0x70, 0x15, 0x07, 0x16, 0x07, 0x17

// Every program variable of the layer with its value at program start. This
// list is the only place those values are written: the definitions below and
// window_layer_reset are both made from it. VALUE(type, name, start) is one
// variable, TABLE(type, name, size, start) an array.
#define WINDOW_LAYER_VARIABLES(VALUE, TABLE)                                       \
    VALUE(int16_t, logical_attrs, 1)                                               \
    TABLE(uint8_t, palette_source, 64, {PALETTE_SOURCE_BYTES})                     \
    VALUE(int16_t, palette_size, 32)                                               \
    VALUE(int16_t, palette_stride, 2)                                              \
    TABLE(uint8_t, palette, 32, {})                                                \
    VALUE(FrameStyle, frame_none, (FrameStyle{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}))    \
    VALUE(FrameStyle, frame_reverse, (FrameStyle{0x70, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20})) \
    VALUE(FrameStyle, frame_shade, (FrameStyle{0x07, 0xB2, 0xB2, 0xB2, 0xB2, 0xB2, 0xB2}))   \
    VALUE(FrameStyle, frame_double, (FrameStyle{0x07, 0xCD, 0xBA, 0xC9, 0xBB, 0xBC, 0xC8}))  \
    VALUE(FrameStyle, frame_single, (FrameStyle{0x07, 0xC4, 0xB3, 0xDA, 0xBF, 0xD9, 0xC0}))  \
    VALUE(uint8_t, clear_attr, 7)                                                  \
    VALUE(int8_t, video_mode, 7)                                                   \
    VALUE(int16_t, format_buffer_size, 133)                                        \
    VALUE(uint8_t, no_snow_check, 0)                                               \
    VALUE(int16_t, ega_active, 0)                                                  \
    VALUE(uint16_t, video_segment, MONO_SEGMENT)                                   \
    VALUE(Address, screen_buffer, (Address{0, 0}))                                 \
    VALUE(int16_t, screen_cols, 80)                                                \
    VALUE(int16_t, screen_rows, 25)                                                \
    VALUE(int16_t, page_bytes, 4096)                                               \
    VALUE(Window, main_window, Window{})                                           \
    VALUE(Window, full_window, Window{})                                           \
    VALUE(int16_t, window_error, 0)                                                \
    TABLE(uint8_t, cell_buffer, 160, {})                                           \
    VALUE(IdleHook, idle_hook, nullptr)

#define DEFINE_VALUE(type, name, start) type name = start;
#define DEFINE_TABLE(type, name, size, start) type name[size] = start;
WINDOW_LAYER_VARIABLES(DEFINE_VALUE, DEFINE_TABLE)

void window_layer_reset() {
#define RESET_VALUE(type, name, start) name = start;
#define RESET_TABLE(type, name, size, start)                                   \
    {                                                                          \
        static constexpr type at_start[size] = start;                          \
        std::copy(std::begin(at_start), std::end(at_start), std::begin(name)); \
    }
    WINDOW_LAYER_VARIABLES(RESET_VALUE, RESET_TABLE)
}
