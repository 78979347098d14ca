// A PC attribute byte as terminal colours and video attributes.
#include "terminal/cell_look.h"

namespace {

// The monochrome adapter knows only these shapes: black on black shows
// nothing, black on white is reverse, foreground 1 on black is underlined
// and everything else is normal; bit 3 brightens, bit 7 blinks.
CellLook mono_look(uint8_t attr) {
    CellLook look;
    const int fg = attr & 0x07;
    const int bg = attr >> 4 & 0x07;
    if (fg == 0 && bg == 0) {
        look.concealed = true;
        return look;
    }
    look.reverse = fg == 0 && bg == 7;
    look.underline = fg == 1 && bg == 0;
    look.bold = (attr & 0x08) != 0;
    look.blink = (attr & 0x80) != 0;
    return look;
}

}  // namespace

CellLook cell_look(uint8_t attr, ColourDepth depth) {
    if (depth == ColourDepth::mono) return mono_look(attr);
    CellLook look;
    const uint8_t fg = attr & 0x0F;
    const uint8_t bg = attr >> 4 & 0x07;
    look.bg = terminal_colour(bg);
    if (fg == bg) {
        // A dim foreground on its own colour: only the background shows. The
        // blank takes a foreground other than the background so that no
        // colour pair of equal colours is ever needed.
        look.concealed = true;
        look.fg = bg == 7 ? 0 : 7;
        return look;
    }
    if (depth == ColourDepth::sixteen) {
        look.fg = terminal_colour(fg);
    } else {
        look.fg = terminal_colour(fg & 0x07);
        look.bold = (fg & 0x08) != 0;
    }
    look.blink = (attr & 0x80) != 0;
    return look;
}

bool no_colour_asked(const char* no_color) {
    return no_color != nullptr && no_color[0] != '\0';
}

ColourDepth colour_depth(int colours, int pairs) {
    if (colours < 8) return ColourDepth::mono;
    return colours >= 16 && pairs > 120 ? ColourDepth::sixteen : ColourDepth::eight;
}
