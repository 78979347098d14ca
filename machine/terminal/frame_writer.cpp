// Changed cells turned into the fewest terminal bytes.
#include "machine/terminal/frame_writer.h"

#include <term.h>

#include <cstring>
#include <string_view>

namespace {

bool usable(const char* cap) {
    return cap != nullptr && cap != reinterpret_cast<const char*>(-1) && *cap != '\0';
}

// Terminfo padding ($<5>, $<2*/>) is for real serial lines; nothing here runs
// at a speed that needs it.
void append_unpadded(std::string& out, const char* s) {
    for (const char* p = s; *p != '\0'; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char* close = std::strchr(p, '>');
            if (close != nullptr) {
                p = close;
                continue;
            }
        }
        out.push_back(*p);
    }
}

std::string formatted(const char* cap, int a) {
    std::string s;
    append_unpadded(s, tiparm(cap, a));
    return s;
}

std::string formatted(const char* cap, int a, int b) {
    std::string s;
    append_unpadded(s, tiparm(cap, a, b));
    return s;
}

// The parameters of an ECMA-48 SGR sequence ("\e[1;34m" → "1;34"), or false
// when `s` is anything else. The G0 designation some entries put before
// their reset ("\e(B\e[m") is dropped: this writer never switches character
// sets, so G0 is already ASCII.
bool sgr_parameters(std::string_view s, std::string& params) {
    if (s.substr(0, 3) == "\x1b(B") s.remove_prefix(3);
    if (s.size() < 3 || s[0] != '\x1b' || s[1] != '[' || s.back() != 'm') return false;
    std::string_view body = s.substr(2, s.size() - 3);
    for (char c : body)
        if (!(c >= '0' && c <= '9') && c != ';') return false;
    params.assign(body);
    if (params.empty()) params = "0";
    return true;
}

// Appends the pieces of one attribute change, merged into one SGR sequence
// where they all are SGR sequences, as on every ECMA-48 terminal.
void append_attributes(std::string& out, const std::string* pieces, int count) {
    std::string merged;
    bool all_sgr = true;
    for (int i = 0; i < count && all_sgr; ++i) {
        std::string params;
        if (!sgr_parameters(pieces[i], params)) {
            all_sgr = false;
        } else {
            if (!merged.empty()) merged.push_back(';');
            merged += params;
        }
    }
    if (all_sgr && count > 0) {
        out += "\x1b[";
        out += merged;
        out.push_back('m');
        return;
    }
    for (int i = 0; i < count; ++i) out += pieces[i];
}

void set_look(FrameWriter& w, const CellLook& look) {
    if (w.look_known && w.look == look) return;
    const CellLook& was = w.look;
    const bool reset = !w.look_known || (was.bold && !look.bold) || (was.blink && !look.blink) ||
                       (was.underline && !look.underline) || (was.reverse && !look.reverse);
    std::string pieces[7];
    int n = 0;
    const TerminalCaps& c = w.caps;
    if (reset && usable(c.sgr0)) {
        pieces[n].clear();
        append_unpadded(pieces[n++], c.sgr0);
    }
    auto add = [&](bool on, bool was_on, const char* cap) {
        if (on && (reset || !was_on) && usable(cap)) {
            pieces[n].clear();
            append_unpadded(pieces[n++], cap);
        }
    };
    add(look.bold, was.bold, c.bold);
    add(look.blink, was.blink, c.blink);
    add(look.underline, was.underline, c.smul);
    add(look.reverse, was.reverse, c.rev);
    if (w.depth != ColourDepth::mono) {
        if ((reset || look.fg != was.fg) && usable(c.setaf))
            pieces[n++] = formatted(c.setaf, look.fg);
        if ((reset || look.bg != was.bg) && usable(c.setab))
            pieces[n++] = formatted(c.setab, look.bg);
    }
    append_attributes(w.out, pieces, n);
    w.look = look;
    w.look_known = true;
}

void move_to(FrameWriter& w, int row, int col) {
    if (w.cursor_row == row && w.cursor_col == col) return;
    const TerminalCaps& c = w.caps;
    std::string best = formatted(c.cup, row, col);
    if (w.cursor_row == row && w.cursor_col >= 0) {
        if (usable(c.hpa)) {
            std::string hpa = formatted(c.hpa, col);
            if (hpa.size() < best.size()) best = hpa;
        }
        const int right = col - w.cursor_col;
        if (right == 1 && usable(c.cuf1)) {
            std::string cuf1;
            append_unpadded(cuf1, c.cuf1);
            if (cuf1.size() < best.size()) best = cuf1;
        } else if (right > 0 && usable(c.cuf)) {
            std::string cuf = formatted(c.cuf, right);
            if (cuf.size() < best.size()) best = cuf;
        }
    }
    w.out += best;
    w.cursor_row = row;
    w.cursor_col = col;
}

}  // namespace

void writer_forget(FrameWriter& w) {
    w.cursor_row = -1;
    w.cursor_col = -1;
    w.look_known = false;
    w.cursor_shown = -1;
}

void writer_clear(FrameWriter& w) {
    // Some terminals clear in the current background colour.
    if (w.look_known && !(w.look == CellLook{})) set_look(w, CellLook{});
    if (usable(w.caps.clear_all)) {
        append_unpadded(w.out, w.caps.clear_all);
        w.cursor_row = 0;
        w.cursor_col = 0;
    }
}

void writer_cell(FrameWriter& w, int row, int col, const char* glyph, const CellLook& look) {
    // Writing the last cell of a terminal that scrolls when its last column
    // is written (auto margins without the newline glitch) would lose the top
    // row; such terminals do without that one cell.
    if (row == w.rows - 1 && col == w.cols - 1 && w.caps.am && !w.caps.xenl)
        return;
    move_to(w, row, col);
    set_look(w, look);
    w.out += glyph;
    if (++w.cursor_col >= w.cols) {
        // The cursor waits at the margin; where it goes next depends on the terminal.
        w.cursor_row = -1;
        w.cursor_col = -1;
    }
}

void writer_cursor(FrameWriter& w, int row, int col) {
    if (row < 0) {
        if (w.cursor_shown != 0 && usable(w.caps.civis)) append_unpadded(w.out, w.caps.civis);
        w.cursor_shown = 0;
        return;
    }
    move_to(w, row, col);
    if (w.cursor_shown != 1 && usable(w.caps.cnorm)) append_unpadded(w.out, w.caps.cnorm);
    w.cursor_shown = 1;
}

void writer_plain(FrameWriter& w) {
    if (usable(w.caps.sgr0)) append_unpadded(w.out, w.caps.sgr0);
    if (usable(w.caps.cnorm)) append_unpadded(w.out, w.caps.cnorm);
    w.look_known = false;
}
