// The headless front-end: the door (machine/frontend.h) scripted with keys,
// mouse reports and pastes, and the machine inspected cell by cell. Tests,
// benchmarks and the picture tool run the program on it.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "machine/frontend.h"

// Thrown by machine_exit while the headless front-end runs, so that a test
// or the fuzzer gets control back with the exit status.
struct ProgramExit {
    int status;
};

// Thrown when the program waits for a key and none is queued: the script of
// the test ran out before the program finished.
struct KeysExhausted : std::runtime_error {
    KeysExhausted() : std::runtime_error("headless: the program waited for a key and none was queued") {}
};

// Boots a fresh machine with the headless front-end attached. The key queue
// is emptied and standard output counts as the console.
void headless_boot(const MachineConfig& config = {});

// Queues key words behind those already waiting.
void headless_push_key(uint16_t word);
void headless_push_keys(std::initializer_list<uint16_t> words);
// Each byte of `text` as the key word of that character (scan code 0).
void headless_type(const std::string& text);
// Queues a mouse report of the cell (row, col), from 0.
void headless_push_mouse(MouseButton button, MouseAction action, int row, int col, uint8_t modifiers = 0);
// Queues a press of the left button at the first cell, drags through each
// cell between, and the release at the last: what a terminal reports for
// one drag from (row0, col0) to (row1, col1), row first then column.
void headless_push_drag(int row0, int col0, int row1, int col1);
// Queues a paste of these key words.
void headless_push_paste(std::vector<uint16_t> words);
// Queues a paste of `text` as a terminal's paste arrives: one Enter for CR,
// LF or CR LF, Tab for a tab, other control bytes left out, every other
// byte as the key word of that character (scan code 0).
void headless_paste(const std::string& text);
// What the program last put on the clipboard (empty after boot).
const std::string& headless_clipboard();
// Events queued and not yet read, keys and others.
std::size_t headless_keys_pending();
// Whether the program's standard output counts as the console from now on.
void headless_set_stdout_console(bool console);

// The visible screen: page 0 of the memory the active display shows (with a
// shadow host, what the host has copied there so far). A cell off the 25
// rows or the visible columns throws std::out_of_range.
uint8_t screen_char(int row, int col);
uint8_t screen_attr(int row, int col);
// The characters of one visible row, `visible_columns()` bytes.
std::string screen_row(int row);
// The same cells in the memory the program writes: the shadow buffer with a
// shadow host, otherwise the visible screen.
uint8_t program_screen_char(int row, int col);
uint8_t program_screen_attr(int row, int col);

// Key words of the PC keys the program compares.
namespace keys {
constexpr uint16_t ctrl_break = 0;
constexpr uint16_t backspace = key_word(14, 8);
constexpr uint16_t tab = key_word(15, 9);
constexpr uint16_t enter = key_word(28, 13);
constexpr uint16_t esc = key_word(1, 27);
constexpr uint16_t home = key_word(71, 0);
constexpr uint16_t up = key_word(72, 0);
constexpr uint16_t pgup = key_word(73, 0);
constexpr uint16_t left = key_word(75, 0);
constexpr uint16_t right = key_word(77, 0);
constexpr uint16_t end = key_word(79, 0);
constexpr uint16_t down = key_word(80, 0);
constexpr uint16_t pgdn = key_word(81, 0);
constexpr uint16_t ins = key_word(82, 0);
constexpr uint16_t del = key_word(83, 0);
// n from 1 to 10
constexpr uint16_t f(int n) { return key_word(static_cast<uint8_t>(58 + n), 0); }
constexpr uint16_t shift_f(int n) { return key_word(static_cast<uint8_t>(83 + n), 0); }
constexpr uint16_t f12 = key_word(134, 0);
constexpr uint16_t shift_f12 = key_word(136, 0);
// Alt-1 .. Alt-9, Alt-0, Alt-minus, Alt-equals as index 0 .. 11
constexpr uint16_t alt_key(int index) { return key_word(static_cast<uint8_t>(120 + index), 0); }
// A character typed as such (the terminal's text): scan code 0, so that a
// code below 32 is a glyph, not the control key of that code.
constexpr uint16_t ch(char c) { return key_word(0, static_cast<uint8_t>(c)); }
// Ctrl with a letter 'a' .. 'z', as the keyboard sends it: the letter's scan
// code with the control code.
constexpr uint16_t ctrl(char letter) {
    constexpr uint8_t scan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                  49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
    return key_word(scan[letter - 'a'], static_cast<uint8_t>(letter - 'a' + 1));
}
}  // namespace keys
