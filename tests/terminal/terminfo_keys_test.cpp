#include "terminal/terminfo_keys.h"

#include <gtest/gtest.h>

// Before term.h, whose capability macros (tab ...) would clash with its names.
#include "machine/headless.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

// The configuration read from the system's entry for `term`.
DecoderConfig config_for(const char* term) {
    const int fd = open("/dev/null", O_WRONLY);
    int error = 0;
    const bool loaded = setupterm(term, fd, &error) == OK;
    DecoderConfig config;
    if (loaded) {
        config = terminfo_decoder_config();
        del_curterm(cur_term);
    }
    close(fd);
    EXPECT_TRUE(loaded) << "no terminfo entry for " << term;
    return config;
}

std::vector<uint16_t> decode(const DecoderConfig& config, const std::string& bytes) {
    KeyDecoder decoder = make_decoder(config);
    std::vector<Event> events;
    for (unsigned char c : bytes) decode_byte(decoder, c, events);
    decode_timeout(decoder, events);
    std::vector<uint16_t> out;
    for (const Event& e : events) out.push_back(e.word);
    return out;
}

using Words = std::vector<uint16_t>;

TEST(TerminfoKeys, ShiftedFunctionKeysFollowTheEntry) {
    // The Linux console and rxvt send F11.. for Shift-F1..; xterm calls its
    // modified sequences F13..; screen's entry has no shifted keys at all.
    const DecoderConfig linux_console = config_for("linux");
    const DecoderConfig rxvt = config_for("rxvt");
    const DecoderConfig xterm = config_for("xterm");
    const DecoderConfig screen = config_for("screen");
    EXPECT_EQ(linux_console.shifted, ShiftedFunctions::from_f11);
    EXPECT_EQ(rxvt.shifted, ShiftedFunctions::from_f11);
    EXPECT_EQ(xterm.shifted, ShiftedFunctions::from_f13);
    EXPECT_EQ(screen.shifted, ShiftedFunctions::from_f13);

    EXPECT_EQ(decode(linux_console, "\x1b[25~"), Words{keys::shift_f(3)});
    EXPECT_EQ(decode(linux_console, "\x1b[[A\x1b[23~"), (Words{keys::f(1), keys::shift_f(1)}));
    EXPECT_EQ(decode(rxvt, "\x1b[34~"), Words{keys::shift_f(10)});
    EXPECT_EQ(decode(xterm, "\x1b[25~"), Words{keys::shift_f(1)});
    EXPECT_EQ(decode(xterm, "\x1b[1;2P\x1b[23~"), (Words{keys::shift_f(1), key_word(133, 0)}));
    EXPECT_EQ(decode(screen, "\x1b[1;2P\x1bOP"), (Words{keys::shift_f(1), keys::f(1)}));
}

TEST(TerminfoKeys, EntryStringsAreTaken) {
    const DecoderConfig xterm = config_for("xterm");
    auto has = [&](const std::string& sequence, FoldedKey key) {
        for (const TerminfoKey& t : xterm.terminfo)
            if (t.sequence == sequence) return t.key == key;
        return false;
    };
    EXPECT_TRUE(has("\x1bOP", {TermKey::function, 1, 0}));
    EXPECT_TRUE(has("\x1b[1;2P", {TermKey::function, 13, 0}));
    EXPECT_TRUE(has("\x1bOH", {TermKey::home}));
    EXPECT_TRUE(has("\x1b[3~", {TermKey::del}));
    // Control bytes (kbs is ^? or ^H) are left to the decoder's own table.
    for (const TerminfoKey& t : xterm.terminfo) EXPECT_EQ(t.sequence[0], '\x1b') << t.sequence;
}

}  // namespace
