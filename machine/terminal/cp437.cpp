// The code page 437 glyph table and its look-alikes.
#include "machine/terminal/cp437.h"

#include <algorithm>
#include <utility>

namespace {

// Look-alikes for 0x00..0x1F, then 0x7F..0xFF; 0x20..0x7E are themselves.
// A '\0' in the acs column means plain ASCII.
constexpr PlainGlyph low_plain[32] = {
    {' ', 0}, {'o', 0}, {'O', 0}, {'v', 0}, {'*', 0}, {'*', 0}, {'*', 0}, {'.', 0},
    {'#', 0}, {'o', 0}, {'#', 0}, {'%', 0}, {'+', 0}, {'d', 0}, {'d', 0}, {'*', 0},
    {'>', 0}, {'<', 0}, {'|', 0}, {'!', 0}, {'P', 0}, {'S', 0}, {'_', 0}, {'|', 0},
    {'^', 0}, {'v', 0}, {'>', 0}, {'<', 0}, {'L', 0}, {'-', 0}, {'^', 0}, {'v', 0},
};

// Indexed by byte - 0x7F, so position carries the meaning: 0x7F is entry 0 and 0xFF entry 128. An
// entry left out would shift all later ones and leave a zero-filled glyph at the end without a
// compile error.
constexpr PlainGlyph high_plain[129] = {
    {'^', 0},  // 0x7F
    // 0x80
    {'C', 0}, {'u', 0}, {'e', 0}, {'a', 0}, {'a', 0}, {'a', 0}, {'a', 0}, {'c', 0},
    {'e', 0}, {'e', 0}, {'e', 0}, {'i', 0}, {'i', 0}, {'i', 0}, {'A', 0}, {'A', 0},
    // 0x90
    {'E', 0}, {'a', 0}, {'A', 0}, {'o', 0}, {'o', 0}, {'o', 0}, {'u', 0}, {'u', 0},
    {'y', 0}, {'O', 0}, {'U', 0}, {'c', 0}, {'L', 0}, {'Y', 0}, {'P', 0}, {'f', 0},
    // 0xA0
    {'a', 0}, {'i', 0}, {'o', 0}, {'u', 0}, {'n', 0}, {'N', 0}, {'a', 0}, {'o', 0},
    {'?', 0}, {'-', 0}, {'-', 0}, {'/', 0}, {'/', 0}, {'!', 0}, {'<', 0}, {'>', 0},
    // 0xB0: shades, then the box characters, doubled lines drawn single
    {'#', 'a'}, {'#', 'a'}, {'#', 'a'}, {'|', 'x'}, {'+', 'u'}, {'+', 'u'}, {'+', 'u'}, {'+', 'k'},
    {'+', 'k'}, {'+', 'u'}, {'|', 'x'}, {'+', 'k'}, {'+', 'j'}, {'+', 'j'}, {'+', 'j'}, {'+', 'k'},
    // 0xC0
    {'+', 'm'}, {'+', 'v'}, {'+', 'w'}, {'+', 't'}, {'-', 'q'}, {'+', 'n'}, {'+', 't'}, {'+', 't'},
    {'+', 'm'}, {'+', 'l'}, {'+', 'v'}, {'+', 'w'}, {'+', 't'}, {'=', 'q'}, {'+', 'n'}, {'+', 'v'},
    // 0xD0
    {'+', 'v'}, {'+', 'w'}, {'+', 'w'}, {'+', 'm'}, {'+', 'm'}, {'+', 'l'}, {'+', 'l'}, {'+', 'n'},
    {'+', 'n'}, {'+', 'j'}, {'+', 'l'}, {'#', '0'}, {'_', 0}, {'[', 0}, {']', 0}, {'"', 0},
    // 0xE0
    {'a', 0}, {'B', 0}, {'G', 0}, {'p', 0}, {'E', 0}, {'s', 0}, {'u', 0}, {'t', 0},
    {'F', 0}, {'O', 0}, {'O', 0}, {'d', 0}, {'8', 0}, {'o', 0}, {'e', 0}, {'n', 0},
    // 0xF0
    {'=', 0}, {'+', 0}, {'>', 0}, {'<', 0}, {'(', 0}, {')', 0}, {'/', 0}, {'~', 0},
    {'o', 0}, {'.', 0}, {'.', 0}, {'v', 0}, {'n', 0}, {'2', 0}, {'#', 0}, {' ', 0},
};

using Entry = std::pair<char32_t, uint8_t>;

// Every non-ASCII glyph with its byte, sorted for a binary search.
constexpr auto make_reverse() {
    std::array<Entry, 160> table{};
    std::size_t n = 0;
    for (int b = 1; b < 256; ++b) {
        // Printable ASCII maps to itself and is answered without the table. The loop starts at 1,
        // so no code point ever yields byte 0.
        if (b >= 0x20 && b < 0x7F) continue;
        // 0xFF is keyed by the no-break space whatever the glyph table holds for it, which keeps
        // it apart from the ordinary space at 0x20.
        char32_t glyph = b == 0xFF ? U'\u00A0' : cp437_glyphs[static_cast<std::size_t>(b)];
        table[n++] = {glyph, static_cast<uint8_t>(b)};
    }
    // 31 bytes from 0x01 to 0x1F and 129 from 0x7F to 0xFF make 160. During constant evaluation a
    // throw is a compile error, so a wrong count stops the build.
    if (n != table.size()) throw "table size";
    std::sort(table.begin(), table.end());
    return table;
}

constexpr auto reverse = make_reverse();

// Sorting puts equal glyphs side by side, so comparing neighbours finds every duplicate. With one,
// the search would return only the lower byte.
static_assert(std::adjacent_find(reverse.begin(), reverse.end(),
                                 [](const Entry& a, const Entry& b) { return a.first == b.first; }) ==
                  reverse.end(),
              "two bytes share a glyph");

}  // namespace

PlainGlyph cp437_plain(uint8_t byte) {
    if (byte < 0x20) return low_plain[byte];
    if (byte < 0x7F) return {static_cast<char>(byte), 0};
    // For example, 0xC4 gives index 69, the horizontal line {'-', 'q'}.
    return high_plain[byte - 0x7F];
}

std::optional<uint8_t> cp437_from_unicode(char32_t code_point) {
    if (code_point >= 0x20 && code_point < 0x7F) return static_cast<uint8_t>(code_point);
    // Pairs order by glyph, then byte; byte 0 sorts before every stored one, so the search lands
    // on the glyph's own entry if there is one.
    auto it = std::lower_bound(reverse.begin(), reverse.end(), Entry{code_point, 0});
    // A missing glyph stops at the next larger one or at the end, so both are checked.
    if (it == reverse.end() || it->first != code_point) return std::nullopt;
    return it->second;
}
