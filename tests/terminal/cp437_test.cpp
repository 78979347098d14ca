#include "terminal/cp437.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <cstdio>
#include <string>

namespace {

std::string hex(int value) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%02X", value);
    return buf;
}

TEST(Cp437, GlyphsOfTheControlRangeAndTheBoxCharacters) {
    struct Spot {
        uint8_t byte;
        char32_t glyph;
    };
    const Spot spots[] = {
        {0x00, U' '},      {0x01, U'\u263A'}, {0x02, U'\u263B'}, {0x03, U'\u2665'}, {0x07, U'\u2022'},
        {0x08, U'\u25D8'}, {0x0A, U'\u25D9'}, {0x0D, U'\u266A'}, {0x10, U'\u25BA'}, {0x1B, U'\u2190'},
        {0x1F, U'\u25BC'}, {0x20, U' '},      {0x41, U'A'},      {0x7E, U'~'},      {0x7F, U'\u2302'},
        {0x80, U'\u00C7'}, {0x9E, U'\u20A7'}, {0xB0, U'\u2591'}, {0xB3, U'\u2502'}, {0xBA, U'\u2551'},
        {0xC4, U'\u2500'}, {0xC9, U'\u2554'}, {0xCD, U'\u2550'}, {0xDA, U'\u250C'}, {0xDB, U'\u2588'},
        {0xE1, U'\u00DF'}, {0xFE, U'\u25A0'}, {0xFF, U' '},
    };
    for (const Spot& s : spots) {
        SCOPED_TRACE(hex(s.byte));
        EXPECT_EQ(static_cast<uint32_t>(cp437_glyphs[s.byte]), static_cast<uint32_t>(s.glyph));
    }
}

TEST(Cp437, NoGlyphIsAControlCode) {
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(hex(b));
        const char32_t g = cp437_glyphs[static_cast<std::size_t>(b)];
        // Code points below 0x20, 0x7F itself and 0x80 to 0x9F are controls to a terminal, so a
        // glyph among them would act on the screen instead of showing. 0xA0 is the first one
        // allowed again.
        EXPECT_FALSE(g < 0x20 || (g >= 0x7F && g < 0xA0));
    }
}

TEST(Cp437, EveryGlyphTypedGivesItsByteBack) {
    // 0x00 and 0xFF are left out because their glyph is a space, like that of 0x20, and a space
    // can give back just one byte, which is 0x20.
    for (int b = 1; b < 0xFF; ++b) {
        SCOPED_TRACE(hex(b));
        auto back = cp437_from_unicode(cp437_glyphs[static_cast<std::size_t>(b)]);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, b);
    }
    // The no-break space leads to 0xFF although the glyph of 0xFF is a plain space, so this way
    // back has no forward partner in cp437_glyphs.
    EXPECT_EQ(cp437_from_unicode(U'\u00A0'), std::optional<uint8_t>(0xFF));
    EXPECT_EQ(cp437_from_unicode(U'\u20AC'), std::nullopt);   // euro sign
    EXPECT_EQ(cp437_from_unicode(U'\u0000'), std::nullopt);
    EXPECT_EQ(cp437_from_unicode(U'\u0009'), std::nullopt);
}

// The UTF-8 of every glyph, decoded by the C library, is the glyph again.
TEST(Cp437, EveryGlyphInUtf8DecodesToItself) {
    iconv_t to_utf32 = iconv_open("UTF-32LE", "UTF-8");
    ASSERT_NE(to_utf32, reinterpret_cast<iconv_t>(-1));
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(hex(b));
        std::string utf8(cp437_utf8[static_cast<std::size_t>(b)].view());
        char32_t decoded[2] = {};
        char* in = utf8.data();
        std::size_t in_left = utf8.size();
        char* out = reinterpret_cast<char*>(decoded);
        // Room for two code points, so that a surplus one is counted rather than refused: a single
        // one leaves 4 of the 8 bytes, and 8 - 4 is the 4 expected below.
        std::size_t out_left = sizeof decoded;
        ASSERT_NE(iconv(to_utf32, &in, &in_left, &out, &out_left), static_cast<std::size_t>(-1));
        EXPECT_EQ(in_left, 0u);
        EXPECT_EQ(sizeof decoded - out_left, 4u) << "one code point";
        EXPECT_EQ(static_cast<uint32_t>(decoded[0]), static_cast<uint32_t>(cp437_glyphs[static_cast<std::size_t>(b)]));
    }
    iconv_close(to_utf32);
}

TEST(Cp437, PlainLookAlikes) {
    struct Spot {
        uint8_t byte;
        char ascii;
        // 0 where the byte has no line-drawing character, otherwise the letter terminfo uses for
        // it. Single and double lines share letters: 0xDA and 0xC9 are both 'l'.
        char acs;
    };
    const Spot spots[] = {
        {0xC9, '+', 'l'}, {0xBB, '+', 'k'}, {0xC8, '+', 'm'}, {0xBC, '+', 'j'}, {0xCD, '=', 'q'},
        {0xBA, '|', 'x'}, {0xDA, '+', 'l'}, {0xBF, '+', 'k'}, {0xC0, '+', 'm'}, {0xD9, '+', 'j'},
        {0xC4, '-', 'q'}, {0xB3, '|', 'x'}, {0xC3, '+', 't'}, {0xB4, '+', 'u'}, {0xC2, '+', 'w'},
        {0xC1, '+', 'v'}, {0xC5, '+', 'n'}, {0xCE, '+', 'n'}, {0xB1, '#', 'a'}, {0xDB, '#', '0'},
        {0x82, 'e', 0},   {0x9A, 'U', 0},   {0x41, 'A', 0},   {0x00, ' ', 0},   {0xFF, ' ', 0},
        {0x1B, '<', 0},
    };
    for (const Spot& s : spots) {
        SCOPED_TRACE(hex(s.byte));
        PlainGlyph p = cp437_plain(s.byte);
        EXPECT_EQ(p.ascii, s.ascii);
        EXPECT_EQ(p.acs, s.acs);
    }
    // Every byte has a printable stand-in, and only the line and block
    // characters 0xB0..0xDB use line drawing.
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(hex(b));
        PlainGlyph p = cp437_plain(static_cast<uint8_t>(b));
        EXPECT_TRUE(p.ascii >= 0x20 && p.ascii < 0x7F);
        EXPECT_EQ(p.acs != 0, b >= 0xB0 && b <= 0xDB);
    }
}

}  // namespace
