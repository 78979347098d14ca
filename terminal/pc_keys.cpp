// The table from a named key and its modifiers to the PC key word.
#include "terminal/pc_keys.h"

#include <array>

#include "machine/machine.h"

namespace {

// Scan codes of the US keyboard for 0x20..0x7E.
constexpr std::array<uint8_t, 95> ascii_scan = {
    57, 2,  40, 4,  5,  6,  8,  40, 10, 11, 9,  13, 51, 12, 52, 53,   // space ! " # $ % & ' ( ) * + , - . /
    11, 2,  3,  4,  5,  6,  7,  8,  9,  10, 39, 39, 51, 13, 52, 53,   // 0..9 : ; < = > ?
    3,  30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50, 49, 24,   // @ A..O
    25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44, 26, 43, 27, 7,  12,   // P..Z [ \ ] ^ _
    41, 30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50, 49, 24,   // ` a..o
    25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44, 26, 43, 27, 41,       // p..z { | } ~
};

struct PadCodes {
    uint8_t plain, ctrl, alt;
};

// Home, End, Up, Down, Left, Right, PgUp, PgDn, Ins, Del in TermKey order.
constexpr PadCodes pad_codes[] = {
    {71, 119, 151}, {79, 117, 159}, {72, 141, 152}, {80, 145, 160}, {75, 115, 155},
    {77, 116, 157}, {73, 132, 153}, {81, 118, 161}, {82, 146, 162}, {83, 147, 163},
};

uint16_t scan_only(int scan) { return key_word(static_cast<uint8_t>(scan), 0); }

// F1..F12 with the PC's priority of Alt over Ctrl over Shift.
uint16_t function_word(int n, uint8_t mods) {
    // Meta is treated as Alt.
    const bool alt = (mods & (MOD_ALT | MOD_META)) != 0;
    const bool ctrl = (mods & MOD_CTRL) != 0;
    const bool shift = (mods & MOD_SHIFT) != 0;
    if (n <= 10) {
        // Each modifier has its own run of ten consecutive codes: Ctrl-F3 is 94 + 3 - 1 = 96.
        int base = alt ? 104 : ctrl ? 94 : shift ? 84 : 59;
        return scan_only(base + n - 1);
    }
    // F11 and F12 lie outside those runs, in pairs: Shift-F12 is 135 + 12 - 11 = 136.
    int base = alt ? 139 : ctrl ? 137 : shift ? 135 : 133;
    return scan_only(base + n - 11);
}

}  // namespace

std::optional<uint16_t> pc_key_word(FoldedKey key, ShiftedFunctions shifted) {
    const uint8_t mods = key.modifiers;
    switch (key.key) {
    case TermKey::function: {
        int n = key.number;
        if (n >= 1 && n <= 10) return function_word(n, mods);
        const int first_shifted = shifted == ShiftedFunctions::from_f11 ? 11 : 13;
        // Ten numbers stand for Shift-F1 to Shift-F10. With from_f13, 15 becomes F3 with Shift,
        // scan code 86; if Ctrl is also set it wins and gives 96.
        if (n >= first_shifted && n < first_shifted + 10)
            return function_word(n - first_shifted + 1, mods | MOD_SHIFT);
        if (shifted == ShiftedFunctions::from_f13 && (n == 11 || n == 12)) return function_word(n, mods);
        return std::nullopt;
    }
    case TermKey::shift_tab:
        return scan_only(15);
    default: {
        // The offset from `home` is the index, so the enumerators and the table rows must keep the
        // same order.
        const PadCodes& codes = pad_codes[static_cast<int>(key.key) - static_cast<int>(TermKey::home)];
        if (mods & (MOD_ALT | MOD_META)) return scan_only(codes.alt);
        if (mods & MOD_CTRL) return scan_only(codes.ctrl);
        // Shift alone changes nothing here: Shift-Home gives the same word as Home.
        return scan_only(codes.plain);
    }
    }
}

// Pre: c is 0x20..0x7E; anything else indexes outside the table. 'A' is entry 33, scan code 30.
uint16_t pc_char_word(uint8_t c) { return key_word(ascii_scan[c - 0x20u], c); }

// Same precondition as pc_char_word. Except for space, the character half is 0, so Alt-a and Alt-A
// give one word, as do Alt-1 and Alt-! (2 + 118 = 120).
uint16_t pc_alt_word(uint8_t c) {
    if (c == ' ') return pc_char_word(c);
    const uint8_t scan = ascii_scan[c - 0x20u];
    // The top row's keys 1 .. = (scan codes 2 .. 13) have Alt codes 120 .. 131.
    if (scan >= 2 && scan <= 13) return scan_only(scan + 118);
    return scan_only(scan);
}

// Pre: c is below 0x20 or is 0x7F. Bytes shared with a named key become that key, so Ctrl-H reads
// as Backspace and Ctrl-J as Enter.
uint16_t pc_control_word(uint8_t c) {
    switch (c) {
    case 0x08:
    case 0x7F:
        return key_word(14, 8);
    case 0x09:
        return key_word(15, 9);
    case 0x0A:
    case 0x0D:
        return key_word(28, 13);
    case 0x03:
        // Ctrl-C gives word 0 instead of the scan code 46 and character 3 the default case would
        // produce; ground_byte still queues it as a key event.
        return 0;
    case 0x1B:
        return key_word(1, 27);
    case 0x00:
        return key_word(3, 0);   // Ctrl-@ (Ctrl-2)
    case 0x1C:
        return key_word(43, c);
    case 0x1D:
        return key_word(27, c);
    case 0x1E:
        return key_word(7, c);
    case 0x1F:
        return key_word(12, c);
    default:
        // Adding 0x40 turns the byte into its capital letter to find the key: 1 becomes 'A', scan
        // code 30.
        return key_word(ascii_scan[c + 0x40u - 0x20u], c);   // Ctrl-A .. Ctrl-Z
    }
}
