#include "terminal/frame_writer_caps.h"

#include <gtest/gtest.h>

#include <term.h>

#include <string>

namespace {

std::string by_tiparm(const char* cap, int a, int b) {
    std::string s;
    append_unpadded(s, tiparm(cap, a, b));
    return s;
}

// Each string formatted by its template gives tiparm's bytes, for every
// position of an 80 x 25 screen and beyond.
TEST(CapTemplate, GivesTheBytesOfTheTerminalLibrary) {
    const struct {
        const char* cap;
        bool plain;
    } cases[] = {
        {"\x1b[%i%p1%d;%p2%dH", true},          // cup of xterm, screen, linux
        {"\x1b[%i%p1%dG", true},                // hpa
        {"\x1b[%p1%dC", true},                  // cuf
        {"\x1b[%p1%dX", true},                  // ech
        {"\x1b[%i%p1%d;%p2%dr", true},          // csr
        {"\x1b[%i%p1%d;%p2%dH$<5>", true},      // vt100's cup, with padding
        {"\x1b[%p2%d;%p1%dR", true},            // the parameters the other way round
        {"100%%\x1b[%p1%dC", true},             // a literal percent sign
        {"\x1b=%p1%' '%+%c%p2%' '%+%c", false}, // characters, not numbers (adm3a's cup)
        {"\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m", false},
        {"\x1b[%p1%d$<%p1%d>C", false},         // a parameter inside the padding
        {"\x1b[%p1%dC%i", false},               // %i after a parameter
        {"\x1b[%p1%02dC", false},               // a width
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cap);
        EXPECT_EQ(cap_template(c.cap).plain, c.plain);
        CapTemplate t;
        for (int a = 0; a < 30; ++a) {
            for (int b : {0, 1, 9, 10, 79, 99, 100, 250}) {
                std::string mine;
                append_cap(mine, t, c.cap, a, b);
                ASSERT_EQ(mine, by_tiparm(c.cap, a, b)) << "parameters " << a << ", " << b;
            }
        }
    }
}

// A template made for one string is remade for another.
TEST(CapTemplate, FollowsTheStringItIsGiven) {
    CapTemplate t;
    std::string out;
    append_cap(out, t, "\x1b[%p1%dC", 3);
    append_cap(out, t, "\x1b[%i%p1%dG", 3);
    EXPECT_EQ(out, "\x1b[3C\x1b[4G");
}

}  // namespace
