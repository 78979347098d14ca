// Turns the bytes a terminal sends for key presses into PC key words. A pure
// state machine over bytes and one timeout event: the caller reports "no byte
// came for the Esc delay" instead of the decoder reading a clock, so a lone
// Esc is told from the start of a sequence (or from Alt) by the caller's wait.
//
// The first stage folds each terminal's variant of a key (ESC [ H, ESC O H
// and ESC [ 1 ~ for Home; xterm's ;2 for Shift) into a FoldedKey; the second
// (pc_keys.h) maps that to the PC's word. An escape sequence the decoder does
// not know is dropped whole.
//
// Besides keys it yields mouse reports (SGR "ESC [ < b ; x ; y M/m" and the
// older "ESC [ M b x y") and bracketed pastes ("ESC [ 200 ~" text
// "ESC [ 201 ~"), and it swallows what a terminal sends unasked: OSC, DCS,
// APC, PM and SOS strings (to BEL, ESC \ or CAN/SUB), focus events and
// cursor-position reports. The openers of those strings are also Alt keys
// (Alt-], Alt-P, Alt-_, Alt-^, Alt-X): the opener alone, then the Esc delay,
// is the Alt key; a byte after it within the delay starts a string.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "machine/frontend.h"
#include "machine/utf8.h"
#include "terminal/pc_keys.h"

// A key string of the terminal's terminfo entry. Only strings that start with
// ESC [ or ESC O are matched; they take precedence over the built-in forms.
struct TerminfoKey {
    std::string sequence;
    FoldedKey key;
};

struct DecoderConfig {
    std::vector<TerminfoKey> terminfo;
    ShiftedFunctions shifted = ShiftedFunctions::from_f13;
    // An 8-bit locale: bytes 0x80..0xFF that do not form UTF-8 are the
    // characters of this table (0 where the locale has none). UTF-8 still
    // counts where the terminal sends it.
    bool eight_bit = false;
    std::array<char32_t, 128> high_bytes{};
};

// The table of the current locale's character set (LC_CTYPE), through
// mbrtowc; `eight_bit` is false in a UTF-8 locale.
void decoder_use_locale(DecoderConfig& config);

enum class DecoderState : uint8_t {
    ground, escape, csi, ss3, utf8,
    opener,          // ESC and the opener of a string: Alt key or string
    string,          // inside a string that is swallowed
    string_escape,   // ESC inside such a string: ST, or a new sequence
    x10_mouse,       // the three bytes after ESC [ M
    paste,           // between the paste brackets
};

struct KeyDecoder {
    DecoderConfig config;
    DecoderState state = DecoderState::ground;
    std::string sequence;     // bytes after the ESC of the pending sequence
    bool overlong = false;    // the pending sequence outgrew `sequence`: drop it
    Utf8Decoder utf8;         // the UTF-8 character being assembled
    uint8_t x10[3] = {0, 0, 0};
    int x10_count = 0;
    std::string paste;        // raw bytes of the paste so far, up to MAX_PASTE
    int paste_end_matched = 0;  // bytes of the closing bracket seen so far
};

// Longest sequence the decoder keeps; longer ones are read to their end and
// dropped.
constexpr std::size_t MAX_SEQUENCE = 32;
// Longest paste kept, in bytes from the terminal; the rest is read to the
// closing bracket and dropped.
constexpr std::size_t MAX_PASTE = 16384;

KeyDecoder make_decoder(DecoderConfig config);
// Appends the events that `byte` completes to `out`.
void decode_byte(KeyDecoder& decoder, uint8_t byte, std::vector<Event>& out);
// No byte came for the delay the caller waits (decoder_quiet_wait says
// which): finishes or drops what is pending. A paste cut short this way is
// delivered with what it held.
void decode_timeout(KeyDecoder& decoder, std::vector<Event>& out);
// Whether bytes are pending, so that the caller must report a timeout.
bool decoder_waiting(const KeyDecoder& decoder);
// Whether what is pending is a string or a paste, which the terminal sends
// in one go but a slow line may cut into pieces: the caller then waits the
// longer quiet delay instead of the Esc delay before the timeout.
bool decoder_quiet_wait(const KeyDecoder& decoder);
// Whether a paste is pending: every byte up to its closing bracket is text,
// however long the terminal pauses, so the caller waits longest of all.
bool decoder_in_paste(const KeyDecoder& decoder);
