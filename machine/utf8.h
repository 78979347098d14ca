// UTF-8: the program's one decoder and one encoder. Decoding is strict (no
// overlong forms, no surrogates, nothing past U+10FFFF), as glibc's iconv
// and the terminal's own decoding are. Pure constexpr code on bytes: every
// layer may include it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// A character being decoded one byte at a time; a fresh record stands
// between characters.
struct Utf8Decoder {
    char32_t code_point = 0;   // the bits so far; the character once complete
    uint8_t left = 0;          // continuation bytes still to come
    uint8_t low = 0x80;        // the range the next continuation byte must be in
    uint8_t high = 0xBF;
};

enum class Utf8Step : uint8_t {
    complete,   // the byte ended a character: the decoder's code_point
    pending,    // the byte began or went on with a character
    invalid,    // no character begins or goes on with the byte
};

// Whether `byte` begins a character of two to four bytes.
constexpr bool utf8_lead(uint8_t byte) {
    return byte >= 0xC2 && byte <= 0xF4;
}

// Feeds `byte` to `d`. After complete and invalid `d` stands between
// characters again; an invalid byte that broke off a character may begin
// the next one, so the caller decides whether to feed it again.
constexpr Utf8Step utf8_feed(Utf8Decoder& d, uint8_t byte) {
    if (d.left == 0) {
        d = {};
        if (byte < 0x80) {
            d.code_point = byte;
            return Utf8Step::complete;
        }
        if (!utf8_lead(byte)) return Utf8Step::invalid;
        if (byte <= 0xDF) {
            d.left = 1, d.code_point = byte & 0x1Fu;
        } else if (byte <= 0xEF) {
            d.left = 2, d.code_point = byte & 0x0Fu;
            if (byte == 0xE0) d.low = 0xA0;    // overlong
            if (byte == 0xED) d.high = 0x9F;   // surrogates
        } else {
            d.left = 3, d.code_point = byte & 0x07u;
            if (byte == 0xF0) d.low = 0x90;    // overlong
            if (byte == 0xF4) d.high = 0x8F;   // past U+10FFFF
        }
        return Utf8Step::pending;
    }
    if (byte < d.low || byte > d.high) {
        d = {};
        return Utf8Step::invalid;
    }
    d.code_point = d.code_point << 6 | (byte & 0x3Fu);
    d.low = 0x80;
    d.high = 0xBF;
    return --d.left == 0 ? Utf8Step::complete : Utf8Step::pending;
}

// The character at the start of `text` and its length in bytes; length 0
// when no whole, valid character begins `text` (or it is empty).
struct Utf8Char {
    char32_t code_point;
    std::size_t length;
};

constexpr Utf8Char utf8_decode(std::string_view text) {
    Utf8Decoder d;
    for (std::size_t i = 0; i < text.size(); ++i) {
        switch (utf8_feed(d, static_cast<uint8_t>(text[i]))) {
        case Utf8Step::complete: return {d.code_point, i + 1};
        case Utf8Step::invalid: return {0, 0};
        case Utf8Step::pending: break;
        }
    }
    return {0, 0};
}

// A character in UTF-8: one to four bytes.
struct Utf8Bytes {
    char bytes[4];
    uint8_t size;
    constexpr std::string_view view() const { return {bytes, size}; }
};

// Pre: `code_point` is a Unicode scalar value (at most U+10FFFF, no
// surrogate).
constexpr Utf8Bytes utf8_encode(char32_t code_point) {
    const auto byte = [](char32_t bits) { return static_cast<char>(bits); };
    if (code_point < 0x80) return {{byte(code_point), 0, 0, 0}, 1};
    if (code_point < 0x800) return {{byte(0xC0 | code_point >> 6), byte(0x80 | (code_point & 0x3F)), 0, 0}, 2};
    if (code_point < 0x10000)
        return {{byte(0xE0 | code_point >> 12), byte(0x80 | (code_point >> 6 & 0x3F)), byte(0x80 | (code_point & 0x3F)), 0},
                3};
    return {{byte(0xF0 | code_point >> 18), byte(0x80 | (code_point >> 12 & 0x3F)), byte(0x80 | (code_point >> 6 & 0x3F)),
             byte(0x80 | (code_point & 0x3F))},
            4};
}
