// The key strings of the terminfo entry, for the key decoder.
#include "terminal/terminfo_keys.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>

#include <cstring>
#include <string>

namespace {

// Null when the entry lacks the capability.
const char* key_string(const char* capname) {
    char* s = tigetstr(capname);
    if (s == nullptr || s == reinterpret_cast<char*>(-1)) return nullptr;
    return s;
}

}  // namespace

DecoderConfig terminfo_decoder_config() {
    DecoderConfig config;
    // Terminals whose F13 is the VT220 code send F11..F20 for Shift-F1..F10
    // (the Linux console, rxvt); the others send modified sequences, which
    // their entries call F13..F22.
    const char* f13 = key_string("kf13");
    if (f13 != nullptr && std::strcmp(f13, "\033[25~") == 0) config.shifted = ShiftedFunctions::from_f11;
    const int last_function = config.shifted == ShiftedFunctions::from_f11 ? 20 : 22;

    auto add = [&](const char* capname, FoldedKey key) {
        const char* s = key_string(capname);
        if (s != nullptr && s[0] == '\033' && (s[1] == '[' || s[1] == 'O')) config.terminfo.push_back({s, key});
    };
    for (int n = 1; n <= last_function; ++n) {
        const std::string capname = "kf" + std::to_string(n);
        add(capname.c_str(), {TermKey::function, static_cast<uint8_t>(n), 0});
    }
    add("khome", {TermKey::home});
    add("kend", {TermKey::end});
    add("kcuu1", {TermKey::up});
    add("kcud1", {TermKey::down});
    add("kcub1", {TermKey::left});
    add("kcuf1", {TermKey::right});
    add("kpp", {TermKey::page_up});
    add("knp", {TermKey::page_down});
    add("kich1", {TermKey::insert});
    add("kdch1", {TermKey::del});
    add("kcbt", {TermKey::shift_tab});
    return config;
}
