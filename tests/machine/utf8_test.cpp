// The UTF-8 decoder and encoder against glibc's iconv, and the sequences a
// strict decoder refuses, fed whole and a byte at a time.
#include <gtest/gtest.h>
#include <iconv.h>

#include <string>
#include <vector>

#include "machine/utf8.h"

namespace {

// `from` converted by iconv into `to_code`; fails the test when iconv fails.
std::string iconv_all(const char* to_code, const char* from_code, std::string from) {
    iconv_t convert = iconv_open(to_code, from_code);
    EXPECT_NE(convert, reinterpret_cast<iconv_t>(-1));
    std::string out(from.size() * 2 + 16, '\0');
    char* in = from.data();
    std::size_t in_left = from.size();
    char* to = out.data();
    std::size_t to_left = out.size();
    EXPECT_NE(iconv(convert, &in, &in_left, &to, &to_left), static_cast<std::size_t>(-1));
    iconv_close(convert);
    out.resize(out.size() - to_left);
    return out;
}

// Every Unicode scalar value encodes as iconv encodes it and decodes back,
// both from the whole text and fed a byte at a time.
TEST(Utf8, EveryScalarValueMatchesIconvBothWays) {
    std::u32string all;
    for (char32_t c = 0; c <= 0x10FFFF; ++c)
        if (c < 0xD800 || c > 0xDFFF) all += c;
    std::string encoded;
    for (const char32_t c : all) encoded += utf8_encode(c).view();
    const std::string utf32(reinterpret_cast<const char*>(all.data()), all.size() * sizeof(char32_t));
    ASSERT_EQ(encoded, iconv_all("UTF-8", "UTF-32LE", utf32));

    std::u32string whole;
    for (std::string_view rest = encoded; !rest.empty();) {
        const Utf8Char c = utf8_decode(rest);
        ASSERT_GT(c.length, 0u) << whole.size();
        whole += c.code_point;
        rest.remove_prefix(c.length);
    }
    EXPECT_TRUE(whole == all);

    std::u32string fed;
    Utf8Decoder d;
    for (const char byte : encoded) {
        const Utf8Step step = utf8_feed(d, static_cast<uint8_t>(byte));
        ASSERT_NE(step, Utf8Step::invalid) << fed.size();
        if (step == Utf8Step::complete) fed += d.code_point;
    }
    EXPECT_EQ(d.left, 0);
    EXPECT_TRUE(fed == all);
}

// What a strict decoder refuses, and which byte tells: the one that cannot
// begin or go on with a character. A byte that broke one off begins the
// next one afresh.
TEST(Utf8, MalformedSequencesAreRefusedAtTheByteThatBreaksThem) {
    struct Case {
        const char* what;
        std::string bytes;
        std::size_t refused_at;   // the byte utf8_feed calls invalid
    };
    const Case cases[] = {
        {"a continuation byte alone", "\x80", 0},
        {"C0 and C1 lead only overlong forms", "\xC1\xBF", 0},
        {"a three-byte overlong form", "\xE0\x9F\xBF", 1},
        {"a four-byte overlong form", "\xF0\x8F\xBF\xBF", 1},
        {"a surrogate", "\xED\xA0\x80", 1},
        {"past U+10FFFF", "\xF4\x90\x80\x80", 1},
        {"F5 leads nothing", "\xF5\x80\x80\x80", 0},
        {"a character broken off by a letter", "\xE2\x94" "A", 2},
        {"a character broken off by a new lead", "\xC3\xC3\xA9", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(utf8_decode(c.bytes).length, 0u);
        Utf8Decoder d;
        std::size_t i = 0;
        while (i < c.bytes.size() && utf8_feed(d, static_cast<uint8_t>(c.bytes[i])) == Utf8Step::pending) ++i;
        EXPECT_EQ(i, c.refused_at);
        EXPECT_EQ(d.left, 0) << "the decoder stands between characters";
    }
    // Fed again after breaking a character off, the byte counts on its own.
    Utf8Decoder d;
    EXPECT_EQ(utf8_feed(d, 0xC3), Utf8Step::pending);
    EXPECT_EQ(utf8_feed(d, 0xC3), Utf8Step::invalid);
    EXPECT_EQ(utf8_feed(d, 0xC3), Utf8Step::pending);
    EXPECT_EQ(utf8_feed(d, 0xA9), Utf8Step::complete);
    EXPECT_EQ(d.code_point, U'\u00E9');
    // A cut character is no character, and nothing is none.
    EXPECT_EQ(utf8_decode("\xE2\x94").length, 0u);
    EXPECT_EQ(utf8_decode("").length, 0u);
}

}  // namespace
