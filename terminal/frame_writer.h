// Turns frames into the fewest terminal bytes: it keeps what the terminal
// shows, sends only what differs, erases runs of blanks (EL, ECH, a clear)
// and moves a band of rows shifted by one with the terminal's own scrolling,
// wherever that is shorter; a cursor motion only where the cursor is not
// already, an attribute change only where the look differs from the last one
// sent, and never a reset at the end of a frame.
// Pure: it formats terminfo strings into a buffer and never writes.
//
// Without back-colour erase (`bce`) a terminal erases in its default
// colours, which need not be any the writer sets: in colour it then erases
// nothing and writes every cell after a clear or a scroll.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "terminal/cell_look.h"
#include "terminal/frame_writer_caps.h"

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
    const char* el = nullptr;
    const char* ech = nullptr;
    const char* csr = nullptr;
    const char* ind = nullptr;
    const char* ri = nullptr;
    const char* il1 = nullptr;
    const char* dl1 = nullptr;
    bool am = false;
    bool xenl = false;
    bool bce = false;
};

// One cell of a frame. Cells with equal keys look the same on the terminal:
// every blank of one background (and underline and reverse) has one key.
struct FrameCell {
    uint32_t key = 0x80000000u;   // a blank of the default look, as below
    CellLook look;
    char glyph[4] = {' ', '\0', '\0', '\0'};   // UTF-8, one column wide
};

// A cell showing `utf8` (one column, at most three bytes; " " for a blank)
// in `look`; `glyph_id` tells glyphs apart (the code page byte).
FrameCell frame_cell(uint8_t glyph_id, const char* utf8, const CellLook& look);

// The writer's parametrised strings, made from its caps as they are first
// needed: templates for the motions and erases, and the colours formatted
// once each.
struct WriterStrings {
    CapTemplate cup, hpa, cuf, ech, csr;
    const char* setaf_source = nullptr;   // the strings the colours below were made from
    const char* setab_source = nullptr;
    uint16_t setaf_made = 0;   // bit n: colour n is in setaf[n]
    uint16_t setab_made = 0;
    std::string setaf[16];
    std::string setab[16];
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
    // The keys of the frame's cells as the terminal shows them, row by row;
    // empty when nothing is known (the next frame starts with a clear).
    std::vector<uint32_t> shown;
    int shown_rows = 0;
    int shown_cols = 0;
    // `shown` holds the last frame's keys: nothing has been written since
    // but frames.
    bool shown_is_frame = false;
    std::string out;
    WriterStrings strings;
};

// Forgets where the cursor stands, which look is active and what is shown.
void writer_forget(FrameWriter& w);
// Clears the terminal; the cursor is then at the top-left.
void writer_clear(FrameWriter& w);
// One cell; `glyph` is its UTF-8 text, one column wide. Writes outside any
// frame: the cell is no longer known.
void writer_cell(FrameWriter& w, int row, int col, const char* glyph, const CellLook& look);
// Brings the terminal's top-left `rows` x `cols` cells to `frame` (row by
// row), by the shortest of: the changed cells alone, a one-row scroll of a
// band that moved and then the changes, or a clear and then the rest.
// `changed_rows` (null: all of them might have) marks the rows that may
// differ from the last frame; the others are looked at only where a scroll
// or a clear is tried.
// Pre: rows <= w.rows, cols <= w.cols; the rows `changed_rows` leaves out
// are as in the last frame of the same size.
void writer_frame(FrameWriter& w, const FrameCell* frame, int rows, int cols, const bool* changed_rows = nullptr);
// Shows the cursor there, or hides it when `row` is negative.
void writer_cursor(FrameWriter& w, int row, int col);
// Back to the terminal's plain attributes, for leaving.
void writer_plain(FrameWriter& w);
