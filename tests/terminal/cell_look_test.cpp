/*
 * Checks how a PC attribute byte becomes the colours and flags of a terminal cell, and how the
 * colour depth is chosen. The tests for sixteen colours, eight colours and monochrome pair
 * attribute bytes with a complete CellLook, built by colour() and with(), and check() runs each
 * pair through cell_look at the given depth. The colour order, the NO_COLOR value and the choice
 * of depth are tested directly.
 */
#include "terminal/cell_look.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>

std::ostream& operator<<(std::ostream& os, const CellLook& l) {
    // Without int() a uint8_t colour would be printed as a character.
    os << "fg " << int(l.fg) << " bg " << int(l.bg) << (l.bold ? " bold" : "") << (l.blink ? " blink" : "")
       << (l.underline ? " underline" : "") << (l.reverse ? " reverse" : "") << (l.concealed ? " concealed" : "");
    return os;
}

namespace {

struct Case {
    uint8_t attr;
    CellLook expected;
};

void check(ColourDepth depth, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        char name[16];
        // The trace names the attribute byte, since every case fails at the same line.
        std::snprintf(name, sizeof name, "attr 0x%02X", c.attr);
        SCOPED_TRACE(name);
        EXPECT_EQ(cell_look(c.attr, depth), c.expected);
    }
}

// Terminal colours: 0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta,
// 6 cyan, 7 white, 8..15 their bright forms.
CellLook colour(uint8_t fg, uint8_t bg) {
    CellLook l;
    l.fg = fg;
    l.bg = bg;
    return l;
}

// Works on a copy and returns it, so calls can be nested to set several flags.
CellLook with(CellLook l, bool CellLook::*flag) {
    l.*flag = true;
    return l;
}

TEST(CellLook, PcColourOrderBecomesTheTerminals) {
    // Indexed by PC colour. Red and blue trade places, bits 0 and 2, while the bright bit stays: 1
    // becomes 4, and 9 becomes 12.
    const uint8_t expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (uint8_t pc = 0; pc < 16; ++pc) EXPECT_EQ(terminal_colour(pc), expected[pc]) << "PC colour " << int(pc);
}

// The low four bits are the foreground, the next three the background and the top bit blink: 0x1F
// is 15 on PC blue 1, the terminal's 4. Equal colours conceal the cell, and its foreground is then
// expected to differ from the background: 7 on 4 for 0x11, 0 on 7 for 0x77.
TEST(CellLook, SixteenColours) {
    check(ColourDepth::sixteen, {
        {0x07, colour(7, 0)},                              // light grey on black
        {0x17, colour(7, 4)},                              // light grey on blue
        {0x71, colour(4, 7)},                              // blue on light grey
        {0x04, colour(1, 0)},                              // red on black
        {0x1F, colour(15, 4)},                             // white on blue
        {0x13, colour(6, 4)},                              // cyan on blue
        {0x30, colour(0, 6)},                              // black on cyan
        {0x16, colour(3, 4)},                              // brown on blue
        {0x08, colour(8, 0)},                              // dark grey on black
        {0x84, with(colour(1, 0), &CellLook::blink)},      // blinking red
        {0x11, with(colour(7, 4), &CellLook::concealed)},  // blue on blue
        {0x00, with(colour(7, 0), &CellLook::concealed)},
        {0x77, with(colour(0, 7), &CellLook::concealed)},
        {0x80, with(colour(7, 0), &CellLook::concealed)},  // blinking nothing is nothing
    });
}

// A bright foreground becomes its dark form with bold: 0x0C is PC 12, the terminal's 9, drawn as
// bold 1. 0x08 must not count as concealed, though its colours come out as 0 on 0.
TEST(CellLook, EightColoursDrawBrightAsBold) {
    check(ColourDepth::eight, {
        {0x07, colour(7, 0)},
        {0x1F, with(colour(7, 4), &CellLook::bold)},
        {0x0C, with(colour(1, 0), &CellLook::bold)},
        {0x08, with(colour(0, 0), &CellLook::bold)},       // dark grey is not black on black
        {0x71, colour(4, 7)},
        {0x00, with(colour(7, 0), &CellLook::concealed)},
    });
}

// The looks start from a default CellLook, so no colour is expected here, only flags. 0x88 shows
// nothing, so it loses bold and blink as well.
TEST(CellLook, MonochromeAttributes) {
    const CellLook normal;
    check(ColourDepth::mono, {
        {0x07, normal},
        {0x0F, with(normal, &CellLook::bold)},
        {0x70, with(normal, &CellLook::reverse)},
        {0x01, with(normal, &CellLook::underline)},
        {0x09, with(with(normal, &CellLook::underline), &CellLook::bold)},
        {0x8F, with(with(normal, &CellLook::bold), &CellLook::blink)},
        {0x00, with(normal, &CellLook::concealed)},
        {0x88, with(normal, &CellLook::concealed)},
        {0x71, normal},                                    // underline only on black
    });
}

TEST(CellLook, NoColorAsksForNoColourWhenSetAndNotEmpty) {
    struct NoColorCase {
        const char* value;
        bool asked;
    };
    // The value's meaning does not matter: "0", "no" and a single blank all ask for no colour.
    for (const NoColorCase c : {NoColorCase{nullptr, false}, {"", false}, {"1", true}, {"0", true},
                                {"no", true}, {" ", true}}) {
        // A null pointer cannot be appended to a string, so it gets its own wording.
        SCOPED_TRACE(c.value == nullptr ? "unset" : std::string("\"") + c.value + "\"");
        EXPECT_EQ(no_colour_asked(c.value), c.asked);
    }
}

// Colours and pairs must both suffice. Seven colours stay monochrome even with 64 pairs; 16
// colours with 120 pairs give eight, and one pair more gives sixteen; 256 colours with 64 pairs
// still give eight.
TEST(CellLook, DepthFollowsTheTerminalsColoursAndPairs) {
    struct DepthCase {
        int colours;
        int pairs;
        ColourDepth depth;
    };
    const DepthCase cases[] = {
        {0, 0, ColourDepth::mono},         {2, 2, ColourDepth::mono},
        {7, 64, ColourDepth::mono},        {8, 64, ColourDepth::eight},
        {16, 64, ColourDepth::eight},      {16, 120, ColourDepth::eight},
        {16, 121, ColourDepth::sixteen},   {256, 32767, ColourDepth::sixteen},
        {256, 64, ColourDepth::eight},
    };
    for (const DepthCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.colours << " colours, " << c.pairs << " pairs");
        EXPECT_EQ(colour_depth(c.colours, c.pairs), c.depth);
    }
}

}  // namespace
