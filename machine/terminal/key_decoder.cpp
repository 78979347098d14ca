// The state machine from terminal key bytes to PC key words.
#include "machine/terminal/key_decoder.h"

#include <optional>
#include <string_view>
#include <utility>

#include "machine/machine.h"
#include "machine/cp437.h"

namespace {

constexpr uint8_t ESC = 0x1B;
constexpr uint16_t ESC_WORD = key_word(1, 27);
constexpr uint16_t ENTER_WORD = key_word(28, 13);

// What a complete sequence stands for: a key for the second stage, a
// finished key word (keypad characters), or nothing (dropped).
struct Folded {
    enum { none, key, word } kind = none;
    FoldedKey folded{TermKey::home};
    uint16_t value = 0;
};

Folded fold_key(TermKey key, uint8_t number, int modifier_param) {
    Folded f;
    f.kind = Folded::key;
    f.folded = {key, number, static_cast<uint8_t>(modifier_param > 1 ? (modifier_param - 1) & 0x0F : 0)};
    return f;
}

Folded fold_word(uint16_t value) {
    Folded f;
    f.kind = Folded::word;
    f.value = value;
    return f;
}

// Numeric parameters of a sequence body ("1;5" ...). Fails on private
// markers, sub-parameters or anything but digits and ';'.
struct Params {
    int count = 0;
    int value[4] = {0, 0, 0, 0};
    bool given[4] = {false, false, false, false};
};

std::optional<Params> parse_params(std::string_view text) {
    Params p;
    p.count = text.empty() ? 0 : 1;
    for (char c : text) {
        if (c == ';') {
            if (++p.count > 4) return std::nullopt;
        } else if (c >= '0' && c <= '9') {
            int& v = p.value[p.count - 1];
            if (v < 10000) v = v * 10 + (c - '0');
            p.given[p.count - 1] = true;
        } else {
            return std::nullopt;
        }
    }
    return p;
}

// The modifier parameter of "1;m" (or a lone "m" where `lone_is_modifier`).
// Returns -1 when the first parameter is something other than 1.
int modifier_of(const Params& p, bool lone_is_modifier) {
    if (p.count == 0) return 1;
    if (p.count == 1) return lone_is_modifier ? p.value[0] : (p.value[0] <= 1 ? 1 : -1);
    if (p.value[0] > 1) return -1;
    return p.given[1] ? p.value[1] : 1;
}

// ESC [ n ~ and rxvt's ESC [ n $ / ^ / @ (Shift, Ctrl, Ctrl-Shift).
Folded fold_tilde(const Params& p, char final) {
    if (p.count == 0) return {};
    int modifier = p.count >= 2 && p.given[1] ? p.value[1] : 1;
    if (final == '$') modifier = 1 + MOD_SHIFT;
    if (final == '^') modifier = 1 + MOD_CTRL;
    if (final == '@') modifier = 1 + (MOD_CTRL | MOD_SHIFT);
    const int n = p.value[0];
    switch (n) {
    case 1: case 7: return fold_key(TermKey::home, 0, modifier);
    case 2: return fold_key(TermKey::insert, 0, modifier);
    case 3: return fold_key(TermKey::del, 0, modifier);
    case 4: case 8: return fold_key(TermKey::end, 0, modifier);
    case 5: return fold_key(TermKey::page_up, 0, modifier);
    case 6: return fold_key(TermKey::page_down, 0, modifier);
    default: break;
    }
    // The VT220 numbering of function keys, with gaps at 16, 22, 27 and 30.
    static constexpr uint8_t function_numbers[35] = {
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        1, 2, 3, 4, 5, 0, 6, 7, 8, 9, 10, 0, 11, 12, 13, 14, 0, 15, 16, 0, 17, 18, 19, 20,
    };
    if (n < 35 && function_numbers[n] != 0) return fold_key(TermKey::function, function_numbers[n], modifier);
    return {};
}

// The letters that end cursor and function keys: ESC [ A, ESC O A, ESC [ 1 ; 5 A ...
Folded fold_letter(char final, int modifier) {
    switch (final) {
    case 'A': return fold_key(TermKey::up, 0, modifier);
    case 'B': return fold_key(TermKey::down, 0, modifier);
    case 'C': return fold_key(TermKey::right, 0, modifier);
    case 'D': return fold_key(TermKey::left, 0, modifier);
    case 'H': return fold_key(TermKey::home, 0, modifier);
    case 'F': return fold_key(TermKey::end, 0, modifier);
    case 'P': return fold_key(TermKey::function, 1, modifier);
    case 'Q': return fold_key(TermKey::function, 2, modifier);
    case 'R': return fold_key(TermKey::function, 3, modifier);
    case 'S': return fold_key(TermKey::function, 4, modifier);
    default: return {};
    }
}

// Pre: body is what followed "ESC [", final byte included.
Folded fold_csi(std::string_view body) {
    const char final = body.back();
    auto params = parse_params(body.substr(0, body.size() - 1));
    if (!params) return {};
    switch (final) {
    case '~': case '$': case '^': case '@':
        return fold_tilde(*params, final);
    case 'Z':
        return params->count == 0 ? fold_key(TermKey::shift_tab, 0, 1) : Folded{};
    case 'a': return fold_key(TermKey::up, 0, 1 + MOD_SHIFT);
    case 'b': return fold_key(TermKey::down, 0, 1 + MOD_SHIFT);
    case 'c': return fold_key(TermKey::right, 0, 1 + MOD_SHIFT);
    case 'd': return fold_key(TermKey::left, 0, 1 + MOD_SHIFT);
    default: {
        const int modifier = modifier_of(*params, false);
        if (modifier < 0) return {};
        return fold_letter(final, modifier);
    }
    }
}

// Pre: body is what followed "ESC O", final byte included.
Folded fold_ss3(std::string_view body) {
    const char final = body.back();
    auto params = parse_params(body.substr(0, body.size() - 1));
    if (!params) return {};
    const int modifier = modifier_of(*params, true);
    if (modifier < 0) return {};
    if (params->count == 0) {
        // The keypad in application mode.
        if (final == 'M') return fold_word(ENTER_WORD);
        if (final == 'X') return fold_word(pc_char_word('='));
        if (final >= 'j' && final <= 'y') {
            static constexpr char keypad[] = "*+,-./0123456789";
            return fold_word(pc_char_word(static_cast<uint8_t>(keypad[final - 'j'])));
        }
        switch (final) {
        case 'a': return fold_key(TermKey::up, 0, 1 + MOD_CTRL);
        case 'b': return fold_key(TermKey::down, 0, 1 + MOD_CTRL);
        case 'c': return fold_key(TermKey::right, 0, 1 + MOD_CTRL);
        case 'd': return fold_key(TermKey::left, 0, 1 + MOD_CTRL);
        default: break;
        }
    }
    return fold_letter(final, modifier);
}

// The Linux console's F1..F5: ESC [ [ A .. ESC [ [ E.
Folded fold_linux(char final) {
    if (final >= 'A' && final <= 'E') return fold_key(TermKey::function, static_cast<uint8_t>(final - 'A' + 1), 1);
    return {};
}

void emit(const KeyDecoder& d, const Folded& f, std::vector<uint16_t>& out) {
    if (f.kind == Folded::word) {
        out.push_back(f.value);
    } else if (f.kind == Folded::key) {
        if (auto word = pc_key_word(f.folded, d.config.shifted)) out.push_back(*word);
    }
}

void reset(KeyDecoder& d) {
    d.state = DecoderState::ground;
    d.sequence.clear();
    d.overlong = false;
}

void ground_byte(KeyDecoder& d, uint8_t b, std::vector<uint16_t>& out);

// Ends the pending sequence without a key because `b` cannot continue it;
// `b` then counts as typed on its own.
void abort_sequence(KeyDecoder& d, uint8_t b, std::vector<uint16_t>& out) {
    reset(d);
    ground_byte(d, b, out);
}

// A byte of an 8-bit locale, as its character.
void eight_bit_byte(const KeyDecoder& d, uint8_t b, std::vector<uint16_t>& out) {
    const char32_t cp = d.config.high_bytes[b - 0x80u];
    if (cp == 0) return;
    if (auto byte = cp437_from_unicode(cp)) out.push_back(key_word(0, *byte));
}

// In an 8-bit locale the bytes of a UTF-8 character that did not come whole
// are characters of their own.
void flush_eight_bit(KeyDecoder& d, std::vector<uint16_t>& out) {
    const std::string pending = d.sequence;
    reset(d);
    for (char c : pending) eight_bit_byte(d, static_cast<uint8_t>(c), out);
}

void start_utf8(KeyDecoder& d, uint8_t b) {
    d.next_low = 0x80;
    d.next_high = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
        d.continuation_left = 1;
        d.code_point = b & 0x1Fu;
    } else if (b >= 0xE0 && b <= 0xEF) {
        d.continuation_left = 2;
        d.code_point = b & 0x0Fu;
        if (b == 0xE0) d.next_low = 0xA0;   // overlong
        if (b == 0xED) d.next_high = 0x9F;  // surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
        d.continuation_left = 3;
        d.code_point = b & 0x07u;
        if (b == 0xF0) d.next_low = 0x90;
        if (b == 0xF4) d.next_high = 0x8F;
    } else {
        return;   // not a lead byte: ignored
    }
    d.state = DecoderState::utf8;
    if (d.config.eight_bit) d.sequence.assign(1, static_cast<char>(b));
}

bool utf8_lead(uint8_t b) { return b >= 0xC2 && b <= 0xF4; }

void utf8_byte(KeyDecoder& d, uint8_t b, std::vector<uint16_t>& out) {
    if (b < d.next_low || b > d.next_high) {
        if (d.config.eight_bit) flush_eight_bit(d, out);
        abort_sequence(d, b, out);
        return;
    }
    if (d.config.eight_bit) d.sequence.push_back(static_cast<char>(b));
    d.code_point = d.code_point << 6 | (b & 0x3Fu);
    d.next_low = 0x80;
    d.next_high = 0xBF;
    if (--d.continuation_left > 0) return;
    reset(d);
    // A character of the code page arrives as the PC's Alt-and-keypad entry
    // gives it: scan code 0 with the byte.
    if (auto byte = cp437_from_unicode(d.code_point)) out.push_back(key_word(0, *byte));
}

void ground_byte(KeyDecoder& d, uint8_t b, std::vector<uint16_t>& out) {
    if (b == ESC) {
        d.state = DecoderState::escape;
    } else if (b < 0x20 || b == 0x7F) {
        out.push_back(pc_control_word(b));
    } else if (b < 0x7F) {
        out.push_back(pc_char_word(b));
    } else if (d.config.eight_bit && !utf8_lead(b)) {
        eight_bit_byte(d, b, out);
    } else {
        start_utf8(d, b);
    }
}

bool is_terminfo_prefix(const KeyDecoder& d, std::string_view pending, bool* exact, FoldedKey* key) {
    bool prefix = false;
    for (const TerminfoKey& t : d.config.terminfo) {
        std::string_view s = t.sequence;
        if (s.size() < pending.size() + 1 || s[0] != ESC || s.substr(1, pending.size()) != pending) continue;
        if (s.size() == pending.size() + 1) {
            *exact = true;
            *key = t.key;
            return true;
        }
        prefix = true;
    }
    return prefix;
}

// Pre: state is csi or ss3 and `b` has been appended to the sequence.
void sequence_byte(KeyDecoder& d, uint8_t b, std::vector<uint16_t>& out) {
    if (b < 0x20 || b >= 0x7F) {
        // A control byte (a new ESC included) or a non-ASCII byte cannot be
        // part of a key sequence.
        abort_sequence(d, b, out);
        return;
    }
    if (!d.overlong) {
        bool exact = false;
        FoldedKey key{TermKey::home};
        if (is_terminfo_prefix(d, d.sequence, &exact, &key)) {
            if (exact) {
                reset(d);
                if (auto word = pc_key_word(key, d.config.shifted)) out.push_back(*word);
            }
            return;
        }
    }
    const std::string_view body = std::string_view(d.sequence).substr(1);
    if (d.state == DecoderState::ss3) {
        if (b >= 0x40) {
            Folded f = d.overlong ? Folded{} : fold_ss3(body);
            reset(d);
            emit(d, f, out);
        }
        return;
    }
    if (body.size() == 1 && b == '[') return;              // ESC [ [: the Linux console's F1..F5
    if (body.size() == 2 && body[0] == '[') {
        Folded f = fold_linux(static_cast<char>(b));
        reset(d);
        emit(d, f, out);
        return;
    }
    if (b >= 0x40 || b == '$') {
        Folded f = d.overlong ? Folded{} : fold_csi(body);
        reset(d);
        emit(d, f, out);
    }
}

}  // namespace

KeyDecoder make_decoder(DecoderConfig config) {
    KeyDecoder d;
    d.config = std::move(config);
    d.sequence.reserve(MAX_SEQUENCE);
    return d;
}

void decode_byte(KeyDecoder& d, uint8_t b, std::vector<uint16_t>& out) {
    switch (d.state) {
    case DecoderState::ground:
        ground_byte(d, b, out);
        return;
    case DecoderState::utf8:
        utf8_byte(d, b, out);
        return;
    case DecoderState::escape:
        if (b == '[' || b == 'O') {
            d.state = b == '[' ? DecoderState::csi : DecoderState::ss3;
            d.sequence.assign(1, static_cast<char>(b));
        } else if (b == ESC) {
            out.push_back(ESC_WORD);   // Esc pressed twice: the second may start a sequence
        } else if (b >= 0x20 && b < 0x7F) {
            reset(d);
            out.push_back(pc_alt_word(b));
        } else {
            // Esc followed by a control or non-ASCII byte: Esc, then that key.
            reset(d);
            out.push_back(ESC_WORD);
            ground_byte(d, b, out);
        }
        return;
    case DecoderState::csi:
    case DecoderState::ss3:
        if (d.sequence.size() < MAX_SEQUENCE) {
            d.sequence.push_back(static_cast<char>(b));
        } else {
            // Keep the last byte in place so that the end of the sequence is
            // still recognised; the content no longer matters.
            d.overlong = true;
            d.sequence.back() = static_cast<char>(b);
        }
        sequence_byte(d, b, out);
        return;
    }
}

void decode_timeout(KeyDecoder& d, std::vector<uint16_t>& out) {
    switch (d.state) {
    case DecoderState::ground:
        return;
    case DecoderState::escape:
        reset(d);
        out.push_back(ESC_WORD);
        return;
    case DecoderState::csi:
    case DecoderState::ss3:
        // ESC [ or ESC O with nothing after it was Alt with that key.
        if (d.sequence.size() == 1 && !d.overlong) {
            const uint8_t c = static_cast<uint8_t>(d.sequence[0]);
            reset(d);
            out.push_back(pc_alt_word(c));
            return;
        }
        reset(d);
        return;
    case DecoderState::utf8:
        if (d.config.eight_bit) {
            flush_eight_bit(d, out);
            return;
        }
        reset(d);
        return;
    }
}

bool decoder_waiting(const KeyDecoder& d) { return d.state != DecoderState::ground; }
