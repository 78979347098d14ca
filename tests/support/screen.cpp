// The screen snapshot, its comparison and readable bytes shared by the test suites.
#include "screen.h"

#include <cstdio>
#include <sstream>

#include "machine/headless.h"
#include "machine/machine.h"

namespace {

// `character` and `attribute` are functions of (row, column), so one loop serves both the visible
// screen and the memory the program writes. Both snapshots take their width from
// visible_columns().
template <typename Char, typename Attr>
Snapshot snapshot_of(Char character, Attr attribute) {
    Snapshot s;
    s.cols = visible_columns();
    // Sized before the loop because set() does not grow the vector: its at() throws on a missing
    // cell.
    s.cells.resize(static_cast<std::size_t>(SCREEN_ROWS * s.cols));
    for (int r = 0; r < SCREEN_ROWS; ++r)
        for (int c = 0; c < s.cols; ++c) s.set(r, c, character(r, c), attribute(r, c));
    return s;
}

// Passes through readable(), so 0xC9 appears as '\xC9' and cannot garble the message.
std::string shown(uint8_t character) {
    const char c = static_cast<char>(character);
    return "'" + readable(std::string_view(&c, 1)) + "'";
}

std::string hex(uint8_t byte) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", byte);
    return text;
}

}  // namespace

Snapshot Snapshot::take() { return snapshot_of(screen_char, screen_attr); }

Snapshot Snapshot::take_program() { return snapshot_of(program_screen_char, program_screen_attr); }

void Snapshot::set(int row, int col, uint8_t character, uint8_t attribute) {
    // Row by row: on 80 columns, cell (2, 5) is index 165. An 'A' (0x41) in attribute 0x07 is
    // stored as 0x0741.
    cells.at(static_cast<std::size_t>(row * cols + col)) = static_cast<uint16_t>(character | attribute << 8);
}

::testing::AssertionResult same_screen(const Snapshot& expected, const Snapshot& actual, int first_row,
                                       int last_row) {
    // With different widths the cells have no common places to compare, so this is reported by
    // itself.
    if (expected.cols != actual.cols)
        return ::testing::AssertionFailure()
               << "expected a screen " << expected.cols << " columns wide, actual " << actual.cols;
    constexpr int shown_at_most = 8;
    std::ostringstream list;
    int differences = 0;
    for (int r = first_row; r <= last_row; ++r) {
        for (int c = 0; c < expected.cols; ++c) {
            if (expected.ch(r, c) == actual.ch(r, c) && expected.attr(r, c) == actual.attr(r, c)) continue;
            // Past the eighth difference only the listing stops. The counting goes on, so the
            // message still gives the full number.
            if (++differences > shown_at_most) continue;
            list << "\n  row " << r << ", column " << c << ": expected " << shown(expected.ch(r, c)) << " attr "
                 << hex(expected.attr(r, c)) << ", actual " << shown(actual.ch(r, c)) << " attr "
                 << hex(actual.attr(r, c));
        }
    }
    if (differences == 0) return ::testing::AssertionSuccess();
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    failure << differences << (differences == 1 ? " cell differs" : " cells differ") << " in rows " << first_row
            << ".." << last_row << ":" << list.str();
    if (differences > shown_at_most) failure << "\n  ...";
    return failure;
}

::testing::AssertionResult status_line_attrs(int row, uint8_t line_attr, uint8_t pen_attr) {
    // Reads the live screen, not a snapshot, so it must be called while the status line is still
    // showing.
    for (int col = 0; col < SCREEN_COLS; ++col) {
        const uint8_t want = col == STATUS_CHAR_COL ? pen_attr : line_attr;
        if (screen_attr(row, col) != want)
            return ::testing::AssertionFailure() << "row " << row << ", column " << col << ": attribute "
                                                 << hex(screen_attr(row, col)) << ", want " << hex(want);
    }
    return ::testing::AssertionSuccess();
}

// Blanks are kept: the result is `count` characters long whatever the cells hold.
std::string cells_text(int row, int col, int count) {
    std::string text;
    for (int c = col; c < col + count; ++c) text += static_cast<char>(screen_char(row, c));
    return text;
}

std::string readable(std::string_view bytes, std::span<const StandIn> stand_ins) {
    std::string out;
    for (char ch : bytes) {
        // Where char is signed, 0xC9 would be negative: it would equal no glyph and print as
        // FFFFFFC9.
        const auto byte = static_cast<uint8_t>(ch);
        const StandIn* standing = nullptr;
        for (const StandIn& s : stand_ins)
            if (s.glyph == byte) standing = &s;
        if (standing != nullptr) {
            out += standing->stand_in;
        } else if (byte >= 32 && byte < 127) {
            out += ch;
        } else {
            char text[8];
            std::snprintf(text, sizeof text, "\\x%02X", byte);
            out += text;
        }
    }
    return out;
}
