// The state machine from terminal key bytes to PC key words.
#include "terminal/key_decoder.h"

#include <optional>
#include <string_view>
#include <utility>

#include "machine/frontend.h"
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
        // "ESC [ 1 ; col R" with a column beyond the modifiers is a cursor
        // position report, not F3.
        if (final == 'R' && modifier > 16) return {};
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

void emit(const KeyDecoder& d, const Folded& f, std::vector<Event>& out) {
    if (f.kind == Folded::word) {
        out.push_back(key_event(f.value));
    } else if (f.kind == Folded::key) {
        if (auto word = pc_key_word(f.folded, d.config.shifted)) out.push_back(key_event(*word));
    }
}

void reset(KeyDecoder& d) {
    d.state = DecoderState::ground;
    d.sequence.clear();
    d.overlong = false;
    d.x10_count = 0;
    d.paste.clear();
    d.paste_end_matched = 0;
}

// A mouse report's button code (less its offset) and its cell, counted from
// 1. Extra buttons, the horizontal wheel and cells off the terminal give
// nothing.
std::optional<MouseReport> mouse_report(int code, int col, int row, bool released) {
    if (code < 0 || (code & 128) != 0 || row < 1 || col < 1) return std::nullopt;
    MouseReport m;
    if (code & 4) m.modifiers |= MOUSE_SHIFT;
    if (code & 8) m.modifiers |= MOUSE_ALT;
    if (code & 16) m.modifiers |= MOUSE_CTRL;
    const int base = code & 3;
    const bool motion = (code & 32) != 0;
    if (code & 64) {
        if (base > 1 || released || motion) return std::nullopt;
        m.button = base == 0 ? MouseButton::wheel_up : MouseButton::wheel_down;
        m.action = MouseAction::press;
    } else {
        static constexpr MouseButton buttons[4] = {MouseButton::left, MouseButton::middle, MouseButton::right,
                                                   MouseButton::none};
        m.button = buttons[base];
        // The older reports say "released" with button 3 and do not say which.
        if (released || (base == 3 && !motion)) m.action = MouseAction::release;
        else m.action = motion ? MouseAction::drag : MouseAction::press;
    }
    m.row = static_cast<int16_t>(row > 32767 ? 32766 : row - 1);
    m.col = static_cast<int16_t>(col > 32767 ? 32766 : col - 1);
    return m;
}

void emit_mouse(const std::optional<MouseReport>& m, std::vector<Event>& out) {
    if (!m) return;
    Event e;
    e.kind = InputKind::mouse;
    e.mouse = *m;
    out.push_back(std::move(e));
}

// Pre: body is what followed "ESC [", from '<' to the final 'M' or 'm'.
void sgr_mouse(std::string_view body, std::vector<Event>& out) {
    auto p = parse_params(body.substr(1, body.size() - 2));
    if (!p || p->count != 3 || !p->given[0] || !p->given[1] || !p->given[2]) return;
    emit_mouse(mouse_report(p->value[0], p->value[1], p->value[2], body.back() == 'm'), out);
}

// The key words of a paste's bytes: characters as typing them gives them,
// one Enter for CR, LF or CR LF, Tab for a tab; other control bytes and
// characters outside the code page are left out.
std::vector<uint16_t> paste_words(const DecoderConfig& config, std::string_view raw) {
    std::vector<uint16_t> words;
    words.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size();) {
        const auto b = static_cast<uint8_t>(raw[i]);
        if (b == '\r' || b == '\n') {
            words.push_back(ENTER_WORD);
            i += b == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n' ? 2 : 1;
        } else if (b == '\t') {
            words.push_back(pc_control_word(b));
            ++i;
        } else if (b < 0x20 || b == 0x7F) {
            ++i;
        } else if (b < 0x80) {
            words.push_back(pc_char_word(b));
            ++i;
        } else if (const Utf8Char utf8 = utf8_decode(raw.substr(i)); utf8.length > 0) {
            if (auto byte = cp437_from_unicode(utf8.code_point)) words.push_back(key_word(0, *byte));
            i += utf8.length;
        } else {
            if (config.eight_bit) {
                const char32_t cp = config.high_bytes[b - 0x80u];
                if (cp != 0)
                    if (auto byte = cp437_from_unicode(cp)) words.push_back(key_word(0, *byte));
            }
            ++i;
        }
    }
    return words;
}

void finish_paste(KeyDecoder& d, std::vector<Event>& out) {
    Event e;
    e.kind = InputKind::paste;
    e.text = paste_words(d.config, d.paste);
    reset(d);
    out.push_back(std::move(e));
}

void keep_paste_bytes(KeyDecoder& d, std::string_view bytes) {
    const std::size_t room = MAX_PASTE - d.paste.size();
    d.paste.append(bytes.substr(0, room));
}

constexpr std::string_view PASTE_END = "\x1b[201~";

void paste_byte(KeyDecoder& d, uint8_t b, std::vector<Event>& out) {
    const auto matched = static_cast<std::size_t>(d.paste_end_matched);
    if (static_cast<char>(b) == PASTE_END[matched]) {
        if (++d.paste_end_matched == static_cast<int>(PASTE_END.size())) finish_paste(d, out);
        return;
    }
    // The bytes that looked like the closing bracket were text. Only its
    // first byte is an ESC, so a new attempt can start only with this one.
    keep_paste_bytes(d, PASTE_END.substr(0, matched));
    d.paste_end_matched = 0;
    if (b == ESC) {
        d.paste_end_matched = 1;
        return;
    }
    const char c = static_cast<char>(b);
    keep_paste_bytes(d, std::string_view(&c, 1));
}

// A string the terminal sent unasked, read to its end and dropped.
void string_byte(KeyDecoder& d, uint8_t b) {
    constexpr uint8_t BEL = 0x07, CAN = 0x18, SUB = 0x1A;
    if (b == ESC) {
        d.state = DecoderState::string_escape;
    } else if (b == BEL || b == CAN || b == SUB) {
        reset(d);
    } else {
        d.state = DecoderState::string;
    }
}

bool string_opener(uint8_t b) { return b == ']' || b == 'P' || b == '_' || b == '^' || b == 'X'; }

void ground_byte(KeyDecoder& d, uint8_t b, std::vector<Event>& out);

// Ends the pending sequence without a key because `b` cannot continue it;
// `b` then counts as typed on its own.
void abort_sequence(KeyDecoder& d, uint8_t b, std::vector<Event>& out) {
    reset(d);
    ground_byte(d, b, out);
}

// A byte of an 8-bit locale, as its character.
void eight_bit_byte(const KeyDecoder& d, uint8_t b, std::vector<Event>& out) {
    const char32_t cp = d.config.high_bytes[b - 0x80u];
    if (cp == 0) return;
    if (auto byte = cp437_from_unicode(cp)) out.push_back(key_event(key_word(0, *byte)));
}

// In an 8-bit locale the bytes of a UTF-8 character that did not come whole
// are characters of their own.
void flush_eight_bit(KeyDecoder& d, std::vector<Event>& out) {
    const std::string pending = d.sequence;
    reset(d);
    for (char c : pending) eight_bit_byte(d, static_cast<uint8_t>(c), out);
}

void start_utf8(KeyDecoder& d, uint8_t b) {
    d.utf8 = {};
    if (utf8_feed(d.utf8, b) != Utf8Step::pending) return;   // not a lead byte: ignored
    d.state = DecoderState::utf8;
    if (d.config.eight_bit) d.sequence.assign(1, static_cast<char>(b));
}

void utf8_byte(KeyDecoder& d, uint8_t b, std::vector<Event>& out) {
    const Utf8Step step = utf8_feed(d.utf8, b);
    if (step == Utf8Step::invalid) {
        if (d.config.eight_bit) flush_eight_bit(d, out);
        abort_sequence(d, b, out);
        return;
    }
    if (d.config.eight_bit) d.sequence.push_back(static_cast<char>(b));
    if (step == Utf8Step::pending) return;
    const char32_t code_point = d.utf8.code_point;
    reset(d);
    // A character of the code page arrives as the PC's Alt-and-keypad entry
    // gives it: scan code 0 with the byte.
    if (auto byte = cp437_from_unicode(code_point)) out.push_back(key_event(key_word(0, *byte)));
}

void ground_byte(KeyDecoder& d, uint8_t b, std::vector<Event>& out) {
    if (b == ESC) {
        d.state = DecoderState::escape;
    } else if (b < 0x20 || b == 0x7F) {
        out.push_back(key_event(pc_control_word(b)));
    } else if (b < 0x7F) {
        out.push_back(key_event(pc_char_word(b)));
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
void sequence_byte(KeyDecoder& d, uint8_t b, std::vector<Event>& out) {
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
                if (auto word = pc_key_word(key, d.config.shifted)) out.push_back(key_event(*word));
            }
            return;
        }
    }
    const std::string_view body = std::string_view(d.sequence).substr(1);
    if (d.state == DecoderState::csi && !d.overlong) {
        if (body == "M") {
            reset(d);
            d.state = DecoderState::x10_mouse;
            return;
        }
        if (body == "200~") {
            reset(d);
            d.state = DecoderState::paste;
            return;
        }
        if (body[0] == '<') {
            if (b >= 0x40) {
                if (b == 'M' || b == 'm') sgr_mouse(body, out);
                reset(d);
            }
            return;
        }
    }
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
    // rxvt's Shift form ends with '$'; in a report with a private marker
    // ("ESC [ ? 2004 ; 1 $ y") it is an intermediate byte.
    const bool private_marker = body[0] >= '<' && body[0] <= '?';
    if (b >= 0x40 || (b == '$' && !private_marker)) {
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

void decode_byte(KeyDecoder& d, uint8_t b, std::vector<Event>& out) {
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
            out.push_back(key_event(ESC_WORD));   // Esc pressed twice: the second may start a sequence
        } else if (string_opener(b)) {
            d.state = DecoderState::opener;
            d.sequence.assign(1, static_cast<char>(b));
        } else if (b >= 0x20 && b < 0x7F) {
            reset(d);
            out.push_back(key_event(pc_alt_word(b)));
        } else {
            // Esc followed by a control or non-ASCII byte: Esc, then that key.
            reset(d);
            out.push_back(key_event(ESC_WORD));
            ground_byte(d, b, out);
        }
        return;
    case DecoderState::opener:
    case DecoderState::string:
        string_byte(d, b);
        return;
    case DecoderState::string_escape:
        if (b == '\\') {
            reset(d);
        } else {
            // An ESC that is no string terminator ends the string and starts
            // whatever follows it.
            reset(d);
            d.state = DecoderState::escape;
            decode_byte(d, b, out);
        }
        return;
    case DecoderState::x10_mouse:
        d.x10[d.x10_count++] = b;
        if (d.x10_count == 3) {
            const auto m = mouse_report(d.x10[0] - 32, d.x10[1] - 32, d.x10[2] - 32, false);
            reset(d);
            emit_mouse(m, out);
        }
        return;
    case DecoderState::paste:
        paste_byte(d, b, out);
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

void decode_timeout(KeyDecoder& d, std::vector<Event>& out) {
    switch (d.state) {
    case DecoderState::ground:
        return;
    case DecoderState::escape:
        reset(d);
        out.push_back(key_event(ESC_WORD));
        return;
    case DecoderState::csi:
    case DecoderState::ss3:
        // ESC [ or ESC O with nothing after it was Alt with that key.
        if (d.sequence.size() == 1 && !d.overlong) {
            const uint8_t c = static_cast<uint8_t>(d.sequence[0]);
            reset(d);
            out.push_back(key_event(pc_alt_word(c)));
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
    case DecoderState::opener: {
        const auto c = static_cast<uint8_t>(d.sequence[0]);
        reset(d);
        out.push_back(key_event(pc_alt_word(c)));
        return;
    }
    case DecoderState::paste:
        finish_paste(d, out);
        return;
    case DecoderState::string:
    case DecoderState::string_escape:
    case DecoderState::x10_mouse:
        reset(d);
        return;
    }
}

bool decoder_waiting(const KeyDecoder& d) { return d.state != DecoderState::ground; }

bool decoder_quiet_wait(const KeyDecoder& d) {
    return d.state == DecoderState::string || d.state == DecoderState::string_escape ||
           d.state == DecoderState::paste;
}

bool decoder_in_paste(const KeyDecoder& d) { return d.state == DecoderState::paste; }
