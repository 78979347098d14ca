// How a PC attribute byte looks on a terminal: colours in the terminal's
// numbering and the video attributes that stand in for what colour cannot.
#pragma once

#include <cstdint>

enum class ColourDepth : uint8_t {
    mono,      // no colour: the monochrome adapter's attributes
    eight,     // eight colours: a bright foreground is drawn bold
    sixteen,   // the bright foregrounds are colours 8..15
};

struct CellLook {
    uint8_t fg = 7;   // terminal colour number (red 1, blue 4); unused in mono
    uint8_t bg = 0;   // 0..7; unused in mono
    bool bold = false;
    bool blink = false;
    bool underline = false;
    bool reverse = false;
    bool concealed = false;   // nothing of the glyph shows: draw a blank
};

constexpr bool operator==(const CellLook& a, const CellLook& b) {
    return a.fg == b.fg && a.bg == b.bg && a.bold == b.bold && a.blink == b.blink &&
           a.underline == b.underline && a.reverse == b.reverse && a.concealed == b.concealed;
}

// The PC numbers colours with blue in bit 0 and red in bit 2, the terminal
// the other way round; bit 3 (bright) stays where it is.
constexpr uint8_t terminal_colour(uint8_t pc_colour) {
    return static_cast<uint8_t>((pc_colour & 0x0A) | (pc_colour & 1) << 2 | (pc_colour >> 2 & 1));
}

CellLook cell_look(uint8_t attr, ColourDepth depth);

// Whether the value of NO_COLOR (null when it is not set) asks for no
// colour: set and not empty, whatever it holds.
bool no_colour_asked(const char* no_color);
// The depth a terminal that has colours shows the painting in, from its
// numbers of colours and of colour pairs: sixteen colours need a pair for
// each of the 16 x 8 that a painting can hold; mono below eight colours.
ColourDepth colour_depth(int colours, int pairs);
