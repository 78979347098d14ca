// Turns changed cells into the fewest terminal bytes: a cursor motion only
// where the cursor is not already, an attribute change only where the look
// differs from the last one sent, and never a reset at the end of a frame.
// Pure: it formats terminfo strings into a buffer and never writes.
#pragma once

#include <string>

#include "machine/terminal/cell_look.h"

// The terminfo strings the writer uses, by their capability names (the long
// names are macros of term.h); null where the terminal lacks one. Only `cup`
// is required.
struct TerminalCaps {
    const char* cup = nullptr;
    const char* hpa = nullptr;
    const char* cuf = nullptr;
    const char* cuf1 = nullptr;
    const char* sgr0 = nullptr;
    const char* setaf = nullptr;
    const char* setab = nullptr;
    const char* bold = nullptr;
    const char* blink = nullptr;
    const char* smul = nullptr;
    const char* rev = nullptr;
    const char* civis = nullptr;
    const char* cnorm = nullptr;
    const char* clear_all = nullptr;
    bool am = false;
    bool xenl = false;
};

struct FrameWriter {
    TerminalCaps caps;
    ColourDepth depth = ColourDepth::sixteen;
    int rows = 25;      // the terminal's size
    int cols = 80;
    // What the terminal is known to have; -1 / false where it is not known.
    int cursor_row = -1;
    int cursor_col = -1;
    bool look_known = false;
    CellLook look;
    int cursor_shown = -1;
    std::string out;
};

// Forgets where the cursor stands and which look is active.
void writer_forget(FrameWriter& w);
// Clears the terminal; the cursor is then at the top-left.
void writer_clear(FrameWriter& w);
// One cell; `glyph` is its UTF-8 text, one column wide.
void writer_cell(FrameWriter& w, int row, int col, const char* glyph, const CellLook& look);
// Shows the cursor there, or hides it when `row` is negative.
void writer_cursor(FrameWriter& w, int row, int col);
// Back to the terminal's plain attributes, for leaving.
void writer_plain(FrameWriter& w);
