#include "machine/terminal/screen_output.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>

#include "machine/machine.h"
#include "machine/terminal/cp437.h"

namespace {

struct ScreenState {
    ColourDepth depth = ColourDepth::mono;
    bool unicode = false;
    wchar_t wide_glyph[256] = {};   // used when `unicode`
    chtype plain_glyph[256] = {};   // otherwise
    short pairs[16][8] = {};        // colour pair of (fg, bg), 0 until defined
    short next_pair = 1;

    uint16_t shown[SCREEN_ROWS][SCREEN_COLS] = {};   // cells as last sent
    bool shown_valid = false;
    bool notice_shown = false;
    bool cursor_valid = false;
    int cursor_row = -1;   // -1: hidden
    int cursor_col = -1;
};

ScreenState state;

short pair_for(uint8_t fg, uint8_t bg) {
    // Without default colours ncurses takes pair 0 as white on black and
    // sends those colours for it, also when it resets the attributes after
    // every refresh; light grey on black as pair 0 saves sending them again.
    if (fg == COLOR_WHITE && bg == COLOR_BLACK) return 0;
    short& p = state.pairs[fg & 15][bg & 7];
    if (p == 0 && state.next_pair < COLOR_PAIRS) {
        init_pair(state.next_pair, fg, bg);
        p = state.next_pair++;
    }
    return p;
}

attr_t video_attrs(const CellLook& look) {
    attr_t a = A_NORMAL;
    if (look.bold) a |= A_BOLD;
    if (look.blink) a |= A_BLINK;
    if (look.underline) a |= A_UNDERLINE;
    if (look.reverse) a |= A_REVERSE;
    return a;
}

short look_pair(const CellLook& look) {
    return state.depth == ColourDepth::mono ? 0 : pair_for(look.fg, look.bg);
}

// Pre: the row and columns lie inside the terminal.
void send_run(int row, int col, const uint16_t* cells, int count) {
    if (state.unicode) {
        cchar_t run[SCREEN_COLS];
        for (int i = 0; i < count; ++i) {
            const uint8_t ch = static_cast<uint8_t>(cells[i] & 0xFF);
            const CellLook look = cell_look(static_cast<uint8_t>(cells[i] >> 8), state.depth);
            wchar_t text[2] = {look.concealed ? L' ' : state.wide_glyph[ch], L'\0'};
            setcchar(&run[i], text, video_attrs(look), look_pair(look), nullptr);
        }
        // Writing a run does not move the cursor, so the bottom-right cell
        // is written like any other (waddch would fail there).
        mvwadd_wchnstr(stdscr, row, col, run, count);
    } else {
        chtype run[SCREEN_COLS];
        for (int i = 0; i < count; ++i) {
            const uint8_t ch = static_cast<uint8_t>(cells[i] & 0xFF);
            const CellLook look = cell_look(static_cast<uint8_t>(cells[i] >> 8), state.depth);
            const chtype glyph = look.concealed ? chtype{' '} : state.plain_glyph[ch];
            run[i] = glyph | video_attrs(look) | static_cast<chtype>(COLOR_PAIR(look_pair(look)));
        }
        mvwaddchnstr(stdscr, row, col, run, count);
    }
}

const char* const notice_long = "screenwright needs a terminal of at least 80 x 25";
const char* const notice_short = "Needs 80 x 25";

void show_notice() {
    werase(stdscr);
    const char* text = std::strlen(notice_long) <= static_cast<std::size_t>(COLS) ? notice_long : notice_short;
    mvwaddnstr(stdscr, 0, 0, text, COLS);
    curs_set(0);
    wrefresh(stdscr);
}

// Whether the cells differ from what was sent; sends the changed runs.
bool send_changes() {
    const uint8_t* memory = fixed_area(visible_segment());
    if (memory == nullptr) return false;
    const int stride = visible_columns() * 2;
    bool changed = false;
    for (int r = 0; r < SCREEN_ROWS; ++r) {
        uint16_t now[SCREEN_COLS];
        const uint8_t* row = memory + r * stride;
        for (int c = 0; c < SCREEN_COLS; ++c) {
            now[c] = static_cast<uint16_t>(row[2 * c] | row[2 * c + 1] << 8);
        }
        int c = 0;
        while (c < SCREEN_COLS) {
            if (state.shown_valid && now[c] == state.shown[r][c]) {
                ++c;
                continue;
            }
            int end = c + 1;
            while (end < SCREEN_COLS && !(state.shown_valid && now[end] == state.shown[r][end])) ++end;
            send_run(r, c, now + c, end - c);
            c = end;
            changed = true;
        }
        std::memcpy(state.shown[r], now, sizeof now);
    }
    state.shown_valid = true;
    return changed;
}

bool place_cursor() {
    const HardwareCursor hc = hardware_cursor();
    const bool on_screen = hc.page == 0 && hc.row >= 0 && hc.row < SCREEN_ROWS && hc.col >= 0 && hc.col < SCREEN_COLS;
    const int row = on_screen ? hc.row : -1;
    const int col = on_screen ? hc.col : -1;
    if (state.cursor_valid && row == state.cursor_row && col == state.cursor_col) return false;
    const bool was_hidden = !state.cursor_valid || state.cursor_row < 0;
    if (on_screen) {
        wmove(stdscr, row, col);
        if (was_hidden) curs_set(1);
    } else if (state.cursor_valid ? state.cursor_row >= 0 : true) {
        curs_set(0);
    }
    state.cursor_valid = true;
    state.cursor_row = row;
    state.cursor_col = col;
    return true;
}

}  // namespace

void screen_start(ColourDepth depth, bool unicode) {
    state.depth = depth;
    state.unicode = unicode;
    for (int b = 0; b < 256; ++b) {
        const PlainGlyph plain = cp437_plain(static_cast<uint8_t>(b));
        state.plain_glyph[b] = plain.acs != 0 ? NCURSES_ACS(plain.acs) : static_cast<chtype>(plain.ascii);
        const auto glyph = static_cast<wchar_t>(cp437_glyphs[static_cast<std::size_t>(b)]);
        // A glyph the locale cannot show in one cell would shift the row.
        state.wide_glyph[b] = wcwidth(glyph) == 1 ? glyph : static_cast<wchar_t>(plain.ascii);
    }
    screen_invalidate();
}

void screen_invalidate() {
    state.shown_valid = false;
    state.cursor_valid = false;
    state.notice_shown = false;
}

void screen_flush() {
    if (LINES < SCREEN_ROWS || COLS < SCREEN_COLS) {
        if (!state.notice_shown) show_notice();
        state.notice_shown = true;
        state.shown_valid = false;
        state.cursor_valid = false;
        return;
    }
    if (state.notice_shown || !state.shown_valid) {
        werase(stdscr);
        state.notice_shown = false;
    }
    const bool cells = send_changes();
    // The cursor is placed after the cells: writing them leaves it elsewhere.
    bool cursor = place_cursor();
    if (cells && state.cursor_row >= 0) {
        wmove(stdscr, state.cursor_row, state.cursor_col);
        cursor = true;
    }
    if (cells || cursor) wrefresh(stdscr);
}
