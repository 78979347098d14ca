// Changed cells turned into the fewest terminal bytes.
#include "terminal/frame_writer.h"

#include <term.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace {

bool usable(const char* cap) {
    return cap != nullptr && cap != reinterpret_cast<const char*>(-1) && *cap != '\0';
}

// One colour string, formatted once.
const std::string& colour_string(const char* cap, const char*& source, uint16_t& made, std::string* strings,
                                 uint8_t colour) {
    if (source != cap) {
        source = cap;
        made = 0;
    }
    const unsigned n = colour & 15u;
    if ((made & 1u << n) == 0) {
        strings[n].clear();
        if (const char* s = tiparm(cap, static_cast<int>(n))) append_unpadded(strings[n], s);
        made = static_cast<uint16_t>(made | 1u << n);
    }
    return strings[n];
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
    // An empty list means 0 (reset); spelled out so that merged lists keep
    // their places.
    if (body.empty()) body = "0";
    params.assign(body);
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
        WriterStrings& s = w.strings;
        if ((reset || look.fg != was.fg) && usable(c.setaf))
            pieces[n++] = colour_string(c.setaf, s.setaf_source, s.setaf_made, s.setaf, look.fg);
        if ((reset || look.bg != was.bg) && usable(c.setab))
            pieces[n++] = colour_string(c.setab, s.setab_source, s.setab_made, s.setab, look.bg);
    }
    append_attributes(w.out, pieces, n);
    w.look = look;
    w.look_known = true;
}

void move_to(FrameWriter& w, int row, int col) {
    if (w.cursor_row == row && w.cursor_col == col) return;
    const TerminalCaps& c = w.caps;
    WriterStrings& s = w.strings;
    std::string best;
    append_cap(best, s.cup, c.cup, row, col);
    if (w.cursor_row == row && w.cursor_col >= 0) {
        std::string other;
        if (usable(c.hpa)) {
            append_cap(other, s.hpa, c.hpa, col);
            if (other.size() < best.size()) best.swap(other);
        }
        const int right = col - w.cursor_col;
        other.clear();
        if (right == 1 && usable(c.cuf1)) {
            append_unpadded(other, c.cuf1);
            if (other.size() < best.size()) best.swap(other);
        } else if (right > 0 && usable(c.cuf)) {
            append_cap(other, s.cuf, c.cuf, right);
            if (other.size() < best.size()) best.swap(other);
        }
    }
    w.out += best;
    w.cursor_row = row;
    w.cursor_col = col;
}

constexpr uint32_t BLANK = 0x80000000u;
constexpr uint32_t UNKNOWN = 0xFFFFFFFFu;   // never a cell's key
constexpr uint32_t UNDERLINE_BIT = 1u << 4;
constexpr uint32_t REVERSE_BIT = 1u << 5;

uint32_t blank_key(const CellLook& look) {
    return BLANK | (look.bg & 0x0Fu) | (look.underline ? UNDERLINE_BIT : 0) | (look.reverse ? REVERSE_BIT : 0);
}

const uint32_t DEFAULT_BLANK = blank_key(CellLook{});

bool is_blank(uint32_t key) { return key != UNKNOWN && (key & BLANK) != 0; }

// Whether a blank of `key` can be written as a space in the active look
// (the glyph's colour does not show on a blank; the background, underline
// and reverse do; without colour only underline and reverse).
bool blank_fits_look(const FrameWriter& w, uint32_t key) {
    if (!w.look_known) return false;
    const uint32_t mine = blank_key(w.look);
    if (w.depth == ColourDepth::mono) return (mine & (UNDERLINE_BIT | REVERSE_BIT)) == (key & (UNDERLINE_BIT | REVERSE_BIT));
    return mine == key;
}

// Whether the terminal can erase to blanks of `key`: never with underline
// or reverse, and in colour only with back-colour erase. Without it the
// terminal erases in its default colours, which are not the colours the
// same cell gets when written (on a light-background terminal they differ):
// a cell must not look two ways by its history. Without colour nothing
// sets colours, so erasing gives what writing does.
bool erasable(const FrameWriter& w, uint32_t key) {
    if (!is_blank(key) || (key & (UNDERLINE_BIT | REVERSE_BIT)) != 0) return false;
    return w.depth == ColourDepth::mono || w.caps.bce;
}

// What an erase, a clear or a scrolled-in row leaves: blanks of `key`, or
// (in colour without back-colour erase) the default colours, known to no
// frame cell.
uint32_t erased_to(const FrameWriter& w, uint32_t key) { return erasable(w, key) ? key : UNKNOWN; }

// Pre: `look` is a look of the blank `key`. Makes erasing give
// blanks of `key`.
void prepare_erase(FrameWriter& w, uint32_t key, const CellLook& look) {
    if (blank_fits_look(w, key)) return;
    set_look(w, look);
}

// Writes one cell where the cursor can be placed.
void put_cell(FrameWriter& w, int row, int col, const char* glyph, const CellLook& look, uint32_t key) {
    // Writing the last cell of a terminal that scrolls when its last column
    // is written (auto margins without the newline glitch) would lose the top
    // row; such terminals do without that one cell.
    if (row == w.rows - 1 && col == w.cols - 1 && w.caps.am && !w.caps.xenl) return;
    move_to(w, row, col);
    if (!(is_blank(key) && blank_fits_look(w, key))) set_look(w, look);
    w.out += glyph;
    if (++w.cursor_col >= w.cols) {
        // The cursor waits at the margin; where it goes next depends on the terminal.
        w.cursor_row = -1;
        w.cursor_col = -1;
    }
}

void clear_to(FrameWriter& w, uint32_t key, const CellLook& look) {
    prepare_erase(w, key, look);   // terminals with back-colour erase clear in the current background
    append_unpadded(w.out, w.caps.clear_all);
    w.cursor_row = 0;
    w.cursor_col = 0;
    std::fill(w.shown.begin(), w.shown.end(), erased_to(w, key));
}

// Sends the changed cells of one row; a run of blanks of one key goes out as
// EL or ECH where that is shorter than the spaces.
void frame_row(FrameWriter& w, int row, const FrameCell* want, uint32_t* have, int cols) {
    int c = 0;
    while (c < cols) {
        if (want[c].key == have[c]) {
            ++c;
            continue;
        }
        const uint32_t key = want[c].key;
        if (erasable(w, key) && (usable(w.caps.el) || usable(w.caps.ech))) {
            int end = c;
            int last = c;
            while (end < cols && want[end].key == key) {
                if (have[end] != key) last = end;
                ++end;
            }
            bool later = false;
            for (int i = end; i < cols && !later; ++i) later = want[i].key != have[i];
            const int span = last + 1 - c;
            // Cells erased past the frame's right edge must be blanks of the
            // default look there already.
            const bool to_end = end == cols && usable(w.caps.el) && (w.cols == cols || key == DEFAULT_BLANK);
            std::size_t cost = SIZE_MAX;
            std::string erase;
            // No sequence is shorter than the one blank it would erase.
            const bool worth_trying = span > 1;
            if (worth_trying && to_end) {
                append_unpadded(erase, w.caps.el);
                cost = erase.size();
            } else if (worth_trying && usable(w.caps.ech)) {
                append_cap(erase, w.strings.ech, w.caps.ech, span);
                // ECH leaves the cursor where it was: a later change costs a motion.
                cost = erase.size() + (later ? 4 : 0);
            }
            if (cost < static_cast<std::size_t>(span)) {
                move_to(w, row, c);
                prepare_erase(w, key, want[c].look);
                w.out += erase;
                const int stop = to_end ? cols : c + span;
                for (int i = c; i < stop; ++i) have[i] = key;
                c = stop;
                continue;
            }
        }
        put_cell(w, row, c, want[c].glyph, want[c].look, key);
        have[c] = key;
        ++c;
    }
}

// `changed_rows`: as for writer_frame.
void frame_changes(FrameWriter& w, const FrameCell* frame, int rows, int cols, const bool* changed_rows = nullptr) {
    for (int r = 0; r < rows; ++r)
        if (changed_rows == nullptr || changed_rows[r]) frame_row(w, r, frame + r * cols, w.shown.data() + r * cols, cols);
}

bool row_is(const FrameWriter& w, const FrameCell* want, int shown_row, int cols) {
    const uint32_t* have = w.shown.data() + shown_row * cols;
    for (int c = 0; c < cols; ++c)
        if (want[c].key != have[c]) return false;
    return true;
}

struct Band {
    int top = 0;
    int bottom = 0;
    int direction = 0;   // +1: rows top..bottom-1 went down by one; -1: top+1..bottom went up
    int gained = 0;      // rows that the scroll makes right
};

// The band of rows that, moved by one in `direction`, makes the most rows
// right that are wrong now.
Band moved_band(const FrameWriter& w, const FrameCell* frame, int rows, int cols, int direction) {
    Band best;
    int run_start = -1;
    int gained = 0;
    for (int r = 0; r <= rows; ++r) {
        const int from = r - direction;
        const bool moved = r < rows && from >= 0 && from < rows && row_is(w, frame + r * cols, from, cols);
        if (moved) {
            if (run_start < 0) {
                run_start = r;
                gained = 0;
            }
            if (!row_is(w, frame + r * cols, r, cols)) ++gained;
            continue;
        }
        if (run_start >= 0 && gained > best.gained) {
            best.gained = gained;
            best.direction = direction;
            best.top = direction > 0 ? run_start - 1 : run_start;
            best.bottom = direction > 0 ? r - 1 : r;
        }
        run_start = -1;
    }
    return best;
}

// The terminal's own scroll of the band; false where it has none.
bool scroll_band(FrameWriter& w, const Band& b, int cols) {
    const TerminalCaps& c = w.caps;
    WriterStrings& s = w.strings;
    const bool last = b.bottom == w.rows - 1;
    std::string by_lines;   // il1 / dl1
    if (usable(c.il1) && usable(c.dl1)) {
        std::string il_bytes, dl_bytes;
        append_unpadded(il_bytes, c.il1);
        append_unpadded(dl_bytes, c.dl1);
        if (b.direction > 0) {
            if (!last) {
                append_cap(by_lines, s.cup, c.cup, b.bottom, 0);
                by_lines += dl_bytes;
            }
            append_cap(by_lines, s.cup, c.cup, b.top, 0);
            by_lines += il_bytes;
        } else {
            append_cap(by_lines, s.cup, c.cup, b.top, 0);
            by_lines += dl_bytes;
            if (!last) {
                append_cap(by_lines, s.cup, c.cup, b.bottom, 0);
                by_lines += il_bytes;
            }
        }
    }
    std::string region;   // csr with ri / ind
    const char* step = b.direction > 0 ? c.ri : c.ind;
    if (usable(c.csr) && usable(step)) {
        const bool whole = b.top == 0 && last;
        if (!whole) append_cap(region, s.csr, c.csr, b.top, b.bottom);
        append_cap(region, s.cup, c.cup, b.direction > 0 ? b.top : b.bottom, 0);
        append_unpadded(region, step);
        if (!whole) append_cap(region, s.csr, c.csr, 0, w.rows - 1);
    }
    if (by_lines.empty() && region.empty()) return false;
    // The new row, and with il1 / dl1 a row below the band for a moment,
    // fill with the current background: the default one, so that the new row
    // is known and nothing outside the frame takes a colour.
    prepare_erase(w, DEFAULT_BLANK, CellLook{});
    w.out += !by_lines.empty() && (region.empty() || by_lines.size() <= region.size()) ? by_lines : region;
    w.cursor_row = -1;
    w.cursor_col = -1;
    uint32_t* cells = w.shown.data();
    if (b.direction > 0) {
        std::memmove(cells + (b.top + 1) * cols, cells + b.top * cols,
                     static_cast<std::size_t>(b.bottom - b.top) * cols * sizeof *cells);
        std::fill(cells + b.top * cols, cells + (b.top + 1) * cols, erased_to(w, DEFAULT_BLANK));
    } else {
        std::memmove(cells + b.top * cols, cells + (b.top + 1) * cols,
                     static_cast<std::size_t>(b.bottom - b.top) * cols * sizeof *cells);
        std::fill(cells + b.bottom * cols, cells + (b.bottom + 1) * cols, erased_to(w, DEFAULT_BLANK));
    }
    return true;
}

// The erasable blank most of the frame is made of, or UNKNOWN.
uint32_t commonest_blank(const FrameWriter& w, const FrameCell* frame, int count, const CellLook** look) {
    int tally[64] = {};
    const CellLook* looks[64] = {};
    for (int i = 0; i < count; ++i) {
        const uint32_t key = frame[i].key;
        if (!erasable(w, key)) continue;
        const int slot = static_cast<int>(key & 63u);
        ++tally[slot];
        looks[slot] = &frame[i].look;
    }
    int best = -1;
    for (int s = 0; s < 64; ++s)
        if (tally[s] > 0 && (best < 0 || tally[s] > tally[best])) best = s;
    if (best < 0) return UNKNOWN;
    *look = looks[best];
    return BLANK | static_cast<uint32_t>(best);
}

}  // namespace

FrameCell frame_cell(uint8_t glyph_id, const char* utf8, const CellLook& look) {
    FrameCell cell;
    cell.look = look;
    if (look.concealed || (utf8[0] == ' ' && utf8[1] == '\0')) {
        cell.key = blank_key(look);
        return cell;
    }
    std::size_t n = std::strlen(utf8);
    if (n > 3) n = 3;
    std::memcpy(cell.glyph, utf8, n);
    cell.glyph[n] = '\0';
    cell.key = glyph_id | static_cast<uint32_t>(look.fg & 0x0F) << 8 | static_cast<uint32_t>(look.bg & 0x0F) << 12 |
               (look.bold ? 1u << 16 : 0) | (look.blink ? 1u << 17 : 0) | (look.underline ? 1u << 18 : 0) |
               (look.reverse ? 1u << 19 : 0);
    return cell;
}

void writer_forget(FrameWriter& w) {
    w.cursor_row = -1;
    w.cursor_col = -1;
    w.look_known = false;
    w.cursor_shown = -1;
    w.shown.clear();
    w.shown_is_frame = false;
}

void writer_clear(FrameWriter& w) {
    w.shown_is_frame = false;
    if (!usable(w.caps.clear_all)) {
        std::fill(w.shown.begin(), w.shown.end(), UNKNOWN);
        return;
    }
    clear_to(w, DEFAULT_BLANK, CellLook{});
}

void writer_cell(FrameWriter& w, int row, int col, const char* glyph, const CellLook& look) {
    put_cell(w, row, col, glyph, look, 0);
    w.shown.clear();
    w.shown_is_frame = false;
}

void writer_frame(FrameWriter& w, const FrameCell* frame, int rows, int cols, const bool* changed_rows) {
    const int count = rows * cols;
    if (w.shown.empty() || w.shown_rows != rows || w.shown_cols != cols) {
        w.shown.assign(static_cast<std::size_t>(count), UNKNOWN);
        w.shown_rows = rows;
        w.shown_cols = cols;
        writer_clear(w);
    }
    // After anything but a frame every row is looked at.
    if (!w.shown_is_frame) changed_rows = nullptr;
    w.shown_is_frame = true;
    int changed = 0;
    for (int r = 0; r < rows; ++r) {
        if (changed_rows != nullptr && !changed_rows[r]) continue;
        const FrameCell* want = frame + r * cols;
        const uint32_t* have = w.shown.data() + r * cols;
        for (int c = 0; c < cols; ++c) changed += want[c].key != have[c];
    }
    if (changed == 0) return;

    // A change of fewer cells than a row holds goes out as it stands: the
    // other ways pay only for larger changes.
    if (changed <= cols) {
        frame_changes(w, frame, rows, cols, changed_rows);
        return;
    }
    // Each way is tried on a copy; the shortest is kept.
    FrameWriter best = w;
    frame_changes(best, frame, rows, cols);
    for (int direction : {1, -1}) {
        const Band band = moved_band(w, frame, rows, cols, direction);
        if (band.gained == 0) continue;
        FrameWriter trial = w;
        if (!scroll_band(trial, band, cols)) continue;
        frame_changes(trial, frame, rows, cols);
        if (trial.out.size() < best.out.size()) best = std::move(trial);
    }
    const CellLook* look = nullptr;
    const uint32_t key = commonest_blank(w, frame, count, &look);
    const bool whole = rows == w.rows && cols == w.cols;
    if (key != UNKNOWN && usable(w.caps.clear_all) && (whole || key == DEFAULT_BLANK)) {
        FrameWriter trial = w;
        clear_to(trial, key, *look);
        frame_changes(trial, frame, rows, cols);
        if (trial.out.size() < best.out.size()) best = std::move(trial);
    }
    w = std::move(best);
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
