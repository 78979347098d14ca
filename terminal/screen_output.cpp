// Video memory shown in the terminal, changed cells only.
#include "terminal/screen_output.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <cwchar>

#include <unistd.h>

#include <cerrno>

#include "machine/frontend.h"
#include "machine/utf8.h"
#include "terminal/cp437.h"
#include "terminal/frame_writer.h"
#include "terminal/restore.h"

namespace {

static_assert(OVERLAY_ROWS == SCREEN_ROWS && OVERLAY_COLS == SCREEN_COLS, "the overlay covers the PC screen");

struct ScreenState {
    ColourDepth depth = ColourDepth::mono;
    bool unicode = false;
    wchar_t wide_glyph[256] = {};   // used when `unicode`
    chtype plain_glyph[256] = {};   // otherwise
    short pairs[16][8] = {};        // colour pair of (fg, bg), 0 until defined
    short next_pair = 1;

    uint16_t shown[SCREEN_ROWS][SCREEN_COLS] = {};   // cells as last sent
    bool shown_overlay[SCREEN_ROWS][SCREEN_COLS] = {};   // and which of them underlined
    bool shown_valid = false;
    bool notice_shown = false;         // drawn since the last invalidation
    bool notice_on_terminal = false;   // the terminal shows it now
    const char* question = nullptr;    // asked in the notice, or null
    int rows = 0;                      // terminal rows of the last frame
    bool cursor_valid = false;
    int cursor_row = -1;   // -1: hidden
    int cursor_col = -1;

    // In a UTF-8 locale frames go out through our own writer, one write()
    // each: ncurses resets the attributes at the end of every refresh, which
    // costs more than the cells of a typed key themselves.
    bool direct = false;
    int fd = -1;
    int term_rows = 0;   // the terminal's size
    int term_cols = 0;
    FrameWriter writer;
    std::unique_ptr<FrameCell[]> frame;   // the cells of the frame last sent
    char utf8_glyph[256][5] = {};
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

const char* capability(const char* name) {
    const char* s = tigetstr(name);
    return s == reinterpret_cast<const char*>(-1) ? nullptr : s;
}

void send_direct() {
    std::string& out = state.writer.out;
    std::size_t done = 0;
    while (done < out.size()) {
        const ssize_t n = write(state.fd, out.data() + done, out.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno != EINTR && errno != EAGAIN) {
            break;   // the terminal is gone; the key wait notices and ends the program
        }
    }
    out.clear();
}

void leave_direct() {
    writer_plain(state.writer);
    send_direct();
}

// The look of a cell; an overlaid one is underlined besides.
CellLook shown_look(uint16_t cell, bool overlaid) {
    CellLook look = cell_look(static_cast<uint8_t>(cell >> 8), state.depth);
    if (overlaid) look.underline = true;
    return look;
}

// Pre: the row and columns lie inside the terminal; ncurses draws.
void send_run(int row, int col, const uint16_t* cells, const bool* overlaid, int count) {
    if (state.unicode) {
        cchar_t run[SCREEN_COLS];
        for (int i = 0; i < count; ++i) {
            const uint8_t ch = static_cast<uint8_t>(cells[i] & 0xFF);
            const CellLook look = shown_look(cells[i], overlaid[i]);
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
            const CellLook look = shown_look(cells[i], overlaid[i]);
            const chtype glyph = look.concealed ? chtype{' '} : state.plain_glyph[ch];
            run[i] = glyph | video_attrs(look) | static_cast<chtype>(COLOR_PAIR(look_pair(look)));
        }
        mvwaddchnstr(stdscr, row, col, run, count);
    }
}

// The notice of a terminal too small, in a long form and, for a narrow
// terminal, a short one; each line is cut at the terminal's width.
const char* const notice_long[] = {"screenwright needs a terminal of at least 80 x 24",
                                   "F10 leaves; nothing typed meanwhile is used"};
const char* const notice_short[] = {"Needs 80 x 24", "F10 leaves", "Typing unused"};
// The short form of a question asked in the notice.
const char* const question_short[] = {"Needs 80 x 24", "Unsaved work", "Y leaves"};

bool fits(const char* const* lines, int count) {
    for (int i = 0; i < count; ++i)
        if (std::strlen(lines[i]) > static_cast<std::size_t>(state.term_cols)) return false;
    return true;
}

void show_notice() {
    const char* const asking[] = {notice_long[0], state.question};
    const char* const* lines = state.question != nullptr ? asking : notice_long;
    int count = 2;
    if (!fits(lines, count)) {
        lines = state.question != nullptr ? question_short : notice_short;
        count = 3;
    }
    if (state.direct) {
        FrameWriter& w = state.writer;
        w.rows = state.term_rows;
        w.cols = state.term_cols;
        writer_clear(w);
        char glyph[2] = {0, 0};
        for (int r = 0; r < count && r < state.term_rows; ++r) {
            for (int i = 0; lines[r][i] != '\0' && i < state.term_cols; ++i) {
                glyph[0] = lines[r][i];
                writer_cell(w, r, i, glyph, CellLook{});
            }
        }
        writer_cursor(w, -1, -1);
        send_direct();
        return;
    }
    werase(stdscr);
    for (int r = 0; r < count && r < state.term_rows; ++r) mvwaddnstr(stdscr, r, 0, lines[r], state.term_cols);
    curs_set(0);
    wrefresh(stdscr);
}

// The terminal rows the PC screen takes: all 25, or 24 on a terminal of
// exactly 24 rows, where PC row 23 is left out; 0 when the terminal is too
// small for either.
int screen_rows() {
    if (state.term_cols < SCREEN_COLS || state.term_rows < SCREEN_ROWS - 1) return 0;
    return state.term_rows >= SCREEN_ROWS ? SCREEN_ROWS : SCREEN_ROWS - 1;
}

// The PC row shown on terminal row `row` of `rows`.
int pc_row(int row, int rows) { return rows < SCREEN_ROWS && row == rows - 1 ? SCREEN_ROWS - 1 : row; }

// The cells of the PC row shown on terminal row `row`. Every frame reads all
// rows: on a little-endian host a cell's two bytes are already the word.
void read_row(const uint8_t* memory, int stride, int row, int rows, uint16_t* now) {
    const uint8_t* cells = memory + pc_row(row, rows) * stride;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(now, cells, SCREEN_COLS * sizeof *now);
    } else {
        for (int c = 0; c < SCREEN_COLS; ++c) now[c] = static_cast<uint16_t>(cells[2 * c] | cells[2 * c + 1] << 8);
    }
}

// The overlay of the PC row shown on terminal row `row`.
const bool* overlay_row(int row, int rows) {
    return screen_overlay().cells[pc_row(row, rows)];
}

// Sends what changed through our own writer. Only the cells whose PC cell
// or overlay differ from the last frame are made again, and the writer
// looks only at the rows that hold them; with none changed nothing is done.
void send_frame(int rows) {
    const uint8_t* memory = fixed_area(visible_segment());
    if (memory == nullptr) return;
    const int stride = visible_columns() * 2;
    // Made on the first frame: the other locales never need it.
    if (state.frame == nullptr) state.frame = std::make_unique<FrameCell[]>(SCREEN_ROWS * SCREEN_COLS);
    FrameCell* frame = state.frame.get();
    const bool all = !state.shown_valid;
    bool changed_rows[SCREEN_ROWS] = {};
    bool changed = false;
    for (int r = 0; r < rows; ++r) {
        uint16_t now[SCREEN_COLS];
        read_row(memory, stride, r, rows, now);
        const bool* overlaid = overlay_row(r, rows);
        uint16_t* was = state.shown[r];
        bool* was_overlaid = state.shown_overlay[r];
        if (!all && std::memcmp(now, was, sizeof now) == 0 &&
            std::memcmp(overlaid, was_overlaid, sizeof state.shown_overlay[r]) == 0)
            continue;
        changed = changed_rows[r] = true;
        FrameCell* row = frame + r * SCREEN_COLS;
        for (int c = 0; c < SCREEN_COLS; ++c) {
            if (!all && now[c] == was[c] && overlaid[c] == was_overlaid[c]) continue;
            const uint8_t ch = static_cast<uint8_t>(now[c] & 0xFF);
            row[c] = frame_cell(ch, state.utf8_glyph[ch], shown_look(now[c], overlaid[c]));
        }
        std::memcpy(was, now, sizeof now);
        std::memcpy(was_overlaid, overlaid, sizeof state.shown_overlay[r]);
    }
    state.shown_valid = true;
    if (changed) writer_frame(state.writer, frame, rows, SCREEN_COLS, changed_rows);
}

// Whether the cells differ from what was sent; sends the changed runs
// through ncurses.
bool send_changes(int rows) {
    const uint8_t* memory = fixed_area(visible_segment());
    if (memory == nullptr) return false;
    const int stride = visible_columns() * 2;
    bool changed = false;
    for (int r = 0; r < rows; ++r) {
        uint16_t now[SCREEN_COLS];
        read_row(memory, stride, r, rows, now);
        const bool* overlaid = overlay_row(r, rows);
        const auto same = [&](int c) {
            return state.shown_valid && now[c] == state.shown[r][c] && overlaid[c] == state.shown_overlay[r][c];
        };
        int c = 0;
        while (c < SCREEN_COLS) {
            if (same(c)) {
                ++c;
                continue;
            }
            int end = c + 1;
            while (end < SCREEN_COLS && !same(end)) ++end;
            send_run(r, c, now + c, overlaid + c, end - c);
            c = end;
            changed = true;
        }
        std::memcpy(state.shown[r], now, sizeof now);
        std::memcpy(state.shown_overlay[r], overlaid, sizeof state.shown_overlay[r]);
    }
    state.shown_valid = true;
    return changed;
}

// Where the hardware cursor shows on the terminal's `rows` rows: row -1 when
// it stands off the PC screen. On 24 rows PC rows 23 and 24 both show on the
// last one.
HardwareCursor shown_cursor(int rows) {
    HardwareCursor hc = hardware_cursor();
    const bool on_screen = hc.page == 0 && hc.row >= 0 && hc.row < SCREEN_ROWS && hc.col >= 0 && hc.col < SCREEN_COLS;
    if (!on_screen) return HardwareCursor{-1, -1, 0};
    if (hc.row >= rows) hc.row = rows - 1;
    return hc;
}

bool place_cursor(int rows) {
    const HardwareCursor shown = shown_cursor(rows);
    const int row = shown.row;
    const int col = shown.col;
    const bool on_screen = row >= 0;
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

void screen_start(ColourDepth depth, bool unicode, bool direct, int tty_fd, int rows, int cols) {
    state.depth = depth;
    state.unicode = unicode;
    state.direct = direct;
    state.fd = tty_fd;
    state.term_rows = rows;
    state.term_cols = cols;
    for (int b = 0; b < 256; ++b) {
        const PlainGlyph plain = cp437_plain(static_cast<uint8_t>(b));
        // The line-drawing map is ncurses' own, filled only when it runs.
        if (!direct) state.plain_glyph[b] = plain.acs != 0 ? NCURSES_ACS(plain.acs) : static_cast<chtype>(plain.ascii);
        const auto glyph = static_cast<wchar_t>(cp437_glyphs[static_cast<std::size_t>(b)]);
        // A glyph the locale cannot show in one cell would shift the row.
        state.wide_glyph[b] = wcwidth(glyph) == 1 ? glyph : static_cast<wchar_t>(plain.ascii);
        const Utf8Bytes utf8 = utf8_encode(static_cast<char32_t>(state.wide_glyph[b]));
        std::memcpy(state.utf8_glyph[b], utf8.bytes, utf8.size);
        state.utf8_glyph[b][utf8.size] = '\0';
    }
    if (state.direct) {
        static constexpr struct {
            const char* TerminalCaps::*field;
            const char* name;
        } strings[] = {
            {&TerminalCaps::cup, "cup"},     {&TerminalCaps::hpa, "hpa"},
            {&TerminalCaps::cuf, "cuf"},     {&TerminalCaps::cuf1, "cuf1"},
            {&TerminalCaps::sgr0, "sgr0"},   {&TerminalCaps::setaf, "setaf"},
            {&TerminalCaps::setab, "setab"}, {&TerminalCaps::bold, "bold"},
            {&TerminalCaps::blink, "blink"}, {&TerminalCaps::smul, "smul"},
            {&TerminalCaps::rev, "rev"},     {&TerminalCaps::civis, "civis"},
            {&TerminalCaps::cnorm, "cnorm"}, {&TerminalCaps::clear_all, "clear"},
            {&TerminalCaps::el, "el"},       {&TerminalCaps::ech, "ech"},
            {&TerminalCaps::csr, "csr"},     {&TerminalCaps::ind, "ind"},
            {&TerminalCaps::ri, "ri"},       {&TerminalCaps::il1, "il1"},
            {&TerminalCaps::dl1, "dl1"},
        };
        TerminalCaps& c = state.writer.caps;
        for (const auto& cap : strings) c.*cap.field = capability(cap.name);
        c.am = tigetflag("am") > 0;
        c.xenl = tigetflag("xenl") > 0;
        c.bce = tigetflag("bce") > 0;
        state.writer.depth = depth;
        // Runs before the terminal's own ending, which does not know our attributes.
        push_restore(leave_direct, nullptr);
    } else {
        // ncurses may then move shifted rows with the terminal's own
        // insert and delete line.
        idlok(stdscr, TRUE);
    }
    screen_invalidate();
}

void screen_resize(int rows, int cols) {
    state.term_rows = rows;
    state.term_cols = cols;
    screen_invalidate();
}

void screen_invalidate() {
    writer_forget(state.writer);
    state.shown_valid = false;
    state.cursor_valid = false;
    state.notice_shown = false;
}

bool screen_notice_showing() { return state.notice_on_terminal; }

void screen_ask(const char* question) {
    state.question = question;
    state.notice_shown = false;
}

bool screen_asking() { return state.question != nullptr; }

void screen_flush() {
    const int rows = screen_rows();
    if (rows == 0) {
        if (!state.notice_shown) show_notice();
        state.notice_shown = true;
        state.notice_on_terminal = true;
        state.shown_valid = false;
        state.cursor_valid = false;
        return;
    }
    if (state.notice_shown || rows != state.rows) screen_invalidate();
    state.rows = rows;
    state.notice_on_terminal = false;
    // The painting shows again: what the notice asked is dropped unanswered.
    state.question = nullptr;
    if (state.direct) {
        FrameWriter& w = state.writer;
        w.rows = state.term_rows;
        w.cols = state.term_cols;
        send_frame(rows);
        const HardwareCursor shown = shown_cursor(rows);
        writer_cursor(w, shown.row, shown.col);
        if (!w.out.empty()) send_direct();
        return;
    }
    if (!state.shown_valid) werase(stdscr);
    const bool cells = send_changes(rows);
    // The cursor is placed after the cells: writing them leaves it elsewhere.
    bool cursor = place_cursor(rows);
    if (cells && state.cursor_row >= 0) {
        wmove(stdscr, state.cursor_row, state.cursor_col);
        cursor = true;
    }
    if (cells || cursor) wrefresh(stdscr);
}
