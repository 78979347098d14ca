// Writing a cell in an attribute byte of its own: the pen's, or a blank's.
#include <cstring>

#include "canvas/canvas.h"

int16_t put_char_in(uint8_t character, uint8_t attribute, Window* window) {
    // For this one character the window gets a map of its own whose every
    // entry is `attribute`, so that its logical attribute, whichever it is,
    // reaches the screen as that byte; without logical attributes the
    // window's attribute is the byte itself.
    uint8_t map[32];
    std::memset(map, attribute, sizeof map);
    const uint8_t* const palette_before = window->palette;
    const uint8_t attr_before = window->attr;
    window->palette = map;
    window->attr = attribute;
    const int16_t result = put_char(character, window);
    window->palette = palette_before;
    window->attr = attr_before;
    return result;
}
