// The PC key words of keys a terminal names: the second stage of the key
// decoder, a table from a key and its modifiers to what the PC keyboard
// service reports (scan code high, character low).
#pragma once

#include <cstdint>
#include <optional>

enum class TermKey : uint8_t {
    function,   // F1..F24, with `number`
    home, end, up, down, left, right, page_up, page_down, insert, del,
    shift_tab,
};

// xterm's modifier parameter minus one.
constexpr uint8_t MOD_SHIFT = 1;
constexpr uint8_t MOD_ALT = 2;
constexpr uint8_t MOD_CTRL = 4;
constexpr uint8_t MOD_META = 8;   // counted as Alt

struct FoldedKey {
    TermKey key;
    uint8_t number = 0;      // function key number
    uint8_t modifiers = 0;
};

constexpr bool operator==(const FoldedKey& a, const FoldedKey& b) {
    return a.key == b.key && a.number == b.number && a.modifiers == b.modifiers;
}

// Where the terminal's shifted F1..F10 arrive. Most terminals send them as
// modified sequences and number them F13..F22 in terminfo; the Linux console
// and rxvt send F11..F20 instead, and have no F11 and F12 of their own.
enum class ShiftedFunctions : uint8_t { from_f13, from_f11 };

// Nothing for keys the PC keyboard has no word for.
std::optional<uint16_t> pc_key_word(FoldedKey key, ShiftedFunctions shifted);

// The PC key of a printable ASCII character: its scan code on a US keyboard
// with the character. Pre: 0x20 <= c < 0x7F.
uint16_t pc_char_word(uint8_t c);
// Alt held with the key that types printable `c`: the key's scan code with
// character 0 (Alt-1..Alt-= have scan codes of their own). Space keeps its
// character, as on the PC.
uint16_t pc_alt_word(uint8_t c);
// A control byte typed on its own (not Esc): Backspace for 0x08 and 0x7F,
// Tab, Enter for CR and LF, Ctrl-Break (word 0) for Ctrl-C, other Ctrl keys
// as their control codes. Pre: c < 0x20 and c != 0x1B, or c == 0x7F.
uint16_t pc_control_word(uint8_t c);
