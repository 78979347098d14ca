// Key decoder fuzzer: arbitrary bytes from a terminal, with the Esc delay
// passing wherever the input holds 0xFF (a byte no UTF-8 text contains). The
// decoder must never crash, must end every pending sequence once the delay
// has passed, and may only yield the PC key words that some key produces:
// alone, or as the text of a paste (characters, Enter and Tab only); mouse
// reports name a cell of the terminal and a button it has.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <vector>

#include "machine/machine.h"
#include "terminal/key_decoder.h"
#include "terminal/pc_keys.h"

namespace {

// Every word a PC key can give: typed characters (ASCII with their scan code,
// code page 437 bytes as Alt-keypad entry gives them), Alt with a key, the
// control keys, Esc, and every named key with every modifier.
std::set<uint16_t> key_table() {
    std::set<uint16_t> words;
    for (int c = 0x20; c < 0x7F; ++c) {
        words.insert(pc_char_word(static_cast<uint8_t>(c)));
        words.insert(pc_alt_word(static_cast<uint8_t>(c)));
    }
    for (int c = 0; c < 0x20; ++c)
        if (c != 0x1B) words.insert(pc_control_word(static_cast<uint8_t>(c)));
    words.insert(pc_control_word(0x7F));
    words.insert(key_word(1, 27));
    for (int b = 1; b < 256; ++b) words.insert(key_word(0, static_cast<uint8_t>(b)));
    const TermKey named[] = {TermKey::home, TermKey::end, TermKey::up, TermKey::down,
                             TermKey::left, TermKey::right, TermKey::page_up,
                             TermKey::page_down, TermKey::insert, TermKey::del,
                             TermKey::shift_tab, TermKey::function};
    for (TermKey key : named)
        for (int number = 0; number <= 24; ++number)
            for (int mods = 0; mods < 16; ++mods)
                for (ShiftedFunctions shifted : {ShiftedFunctions::from_f13, ShiftedFunctions::from_f11})
                    if (auto w = pc_key_word({key, static_cast<uint8_t>(number), static_cast<uint8_t>(mods)}, shifted))
                        words.insert(*w);
    return words;
}

DecoderConfig config_for(uint8_t pick) {
    DecoderConfig config;
    config.shifted = pick & 1 ? ShiftedFunctions::from_f11 : ShiftedFunctions::from_f13;
    if (pick & 2) {
        // The Linux console's and screen's entries.
        config.terminfo = {{"\x1b[[A", {TermKey::function, 1}}, {"\x1b[1~", {TermKey::home}},
                           {"\x1b[4~", {TermKey::end}}, {"\x1b[25~", {TermKey::function, 13}}};
    }
    if (pick & 4) {
        // An xterm entry, with a key string that is a prefix of others.
        config.terminfo.push_back({"\x1bOP", {TermKey::function, 1}});
        config.terminfo.push_back({"\x1b[1;2P", {TermKey::function, 13}});
        config.terminfo.push_back({"\x1b[", {TermKey::insert}});
    }
    if (pick & 8) {
        // An 8-bit locale (ISO-8859-1, with a few bytes it lacks).
        config.eight_bit = true;
        for (int b = 0x80; b <= 0xFF; ++b) config.high_bytes[b - 0x80] = b % 7 == 0 ? 0 : static_cast<char32_t>(b);
    }
    return config;
}

[[noreturn]] void fail(const char* what, unsigned value) {
    std::fprintf(stderr, "key_decoder_fuzzer: %s (0x%04x)\n", what, value);
    std::abort();
}

void check(const std::set<uint16_t>& table, const std::vector<Event>& out, std::size_t from) {
    for (std::size_t i = from; i < out.size(); ++i) {
        const Event& e = out[i];
        switch (e.kind) {
        case InputKind::key:
            if (!table.count(e.word)) fail("word is no key's word", e.word);
            break;
        case InputKind::mouse:
            if (e.mouse.row < 0 || e.mouse.col < 0) fail("mouse report off the terminal", 0);
            if (static_cast<int>(e.mouse.button) > static_cast<int>(MouseButton::wheel_down))
                fail("mouse report of no button", static_cast<unsigned>(e.mouse.button));
            break;
        case InputKind::paste:
            if (e.text.size() > MAX_PASTE) fail("paste longer than the bound", static_cast<unsigned>(e.text.size()));
            for (uint16_t w : e.text) {
                if (!table.count(w)) fail("pasted word is no key's word", w);
                const uint8_t scan = w >> 8, c = w & 0xFF;
                const bool character = scan == 0 || (c >= 0x20 && c < 0x7F);
                if (!character && w != key_word(28, 13) && w != key_word(15, 9)) fail("paste holds a command", w);
            }
            break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const std::set<uint16_t> table = key_table();
    if (size == 0) return 0;
    KeyDecoder decoder = make_decoder(config_for(data[0]));
    std::vector<Event> out;
    for (std::size_t i = 1; i < size; ++i) {
        std::size_t before = out.size();
        if (data[i] == 0xFF) {
            decode_timeout(decoder, out);
            if (decoder_waiting(decoder)) {
                std::fprintf(stderr, "key_decoder_fuzzer: still waiting after the Esc delay\n");
                std::abort();
            }
        } else {
            decode_byte(decoder, data[i], out);
        }
        check(table, out, before);
    }
    std::size_t before = out.size();
    decode_timeout(decoder, out);
    check(table, out, before);
    if (decoder_waiting(decoder)) {
        std::fprintf(stderr, "key_decoder_fuzzer: still waiting at the end of the input\n");
        std::abort();
    }
    return 0;
}
