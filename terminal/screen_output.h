// Shows page 0 of the machine's visible video memory in the terminal, the
// cells of the screen overlay underlined: compares with what was sent last
// and writes only changed cells, through our own frame writer in a UTF-8
// locale and through ncurses otherwise.
#pragma once

#include "terminal/cell_look.h"

constexpr int SCREEN_ROWS = 25;
constexpr int SCREEN_COLS = 80;

// `unicode`: the locale can show the code page's glyphs; otherwise line
// drawing and ASCII look-alikes stand in. `direct`: frames go out through
// our own writer to `tty_fd`, with the strings of the terminfo entry set up
// for it (pre: `unicode`, and the entry has `cup`); otherwise through
// ncurses (pre: ncurses runs on the terminal, and start_color ran for a
// colour depth). `rows` x `cols`: the terminal's size.
void screen_start(ColourDepth depth, bool unicode, bool direct, int tty_fd, int rows, int cols);

// The terminal's size changed to `rows` x `cols`: the next flush draws everything.
void screen_resize(int rows, int cols);

// Sends what changed since the last call, places or hides the cursor and
// refreshes the terminal; does nothing when nothing changed. A terminal
// of exactly 24 rows shows PC rows 0..22 and 24 (the cursor on row 23 shows
// on the last row); a smaller one gets a notice instead.
void screen_flush();

// The terminal's size changed or its contents were lost: the next flush
// draws everything.
void screen_invalidate();

// Whether the terminal shows the notice of a terminal too small (keys typed
// meanwhile were typed blind).
bool screen_notice_showing();

// Asks `question` in the notice (null: no question) until it is answered or
// the terminal is large enough again, which drops it; the next flush that
// shows the notice draws it.
void screen_ask(const char* question);
// Whether the notice has a question standing.
bool screen_asking();
