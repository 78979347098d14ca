// The box-drawing characters of code page 437 as data: for each of the 40
// characters 0xB3 to 0xDA, its arms, the strokes that leave the cell up,
// down, left and right, each none, single or double. Joining a character
// drawn over another is a lookup in this table. Also the four box styles
// that box draw draws in.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

enum class Weight : uint8_t { none, single, doubled };

struct Arms {
    Weight up = Weight::none;
    Weight down = Weight::none;
    Weight left = Weight::none;
    Weight right = Weight::none;
    friend constexpr bool operator==(const Arms&, const Arms&) = default;
};

struct BoxChar {
    uint8_t character;
    Arms arms;
};

namespace box_weights {
constexpr Weight N = Weight::none;
constexpr Weight S = Weight::single;
constexpr Weight D = Weight::doubled;
}  // namespace box_weights

constexpr int BOX_CHAR_COUNT = 40;

// In code page order; arms as {up, down, left, right}.
inline constexpr std::array<BoxChar, BOX_CHAR_COUNT> box_chars = [] {
    using namespace box_weights;
    return std::array<BoxChar, BOX_CHAR_COUNT>{{
        {0xB3, {S, S, N, N}},   // │
        {0xB4, {S, S, S, N}},   // ┤
        {0xB5, {S, S, D, N}},   // ╡
        {0xB6, {D, D, S, N}},   // ╢
        {0xB7, {N, D, S, N}},   // ╖
        {0xB8, {N, S, D, N}},   // ╕
        {0xB9, {D, D, D, N}},   // ╣
        {0xBA, {D, D, N, N}},   // ║
        {0xBB, {N, D, D, N}},   // ╗
        {0xBC, {D, N, D, N}},   // ╝
        {0xBD, {D, N, S, N}},   // ╜
        {0xBE, {S, N, D, N}},   // ╛
        {0xBF, {N, S, S, N}},   // ┐
        {0xC0, {S, N, N, S}},   // └
        {0xC1, {S, N, S, S}},   // ┴
        {0xC2, {N, S, S, S}},   // ┬
        {0xC3, {S, S, N, S}},   // ├
        {0xC4, {N, N, S, S}},   // ─
        {0xC5, {S, S, S, S}},   // ┼
        {0xC6, {S, S, N, D}},   // ╞
        {0xC7, {D, D, N, S}},   // ╟
        {0xC8, {D, N, N, D}},   // ╚
        {0xC9, {N, D, N, D}},   // ╔
        {0xCA, {D, N, D, D}},   // ╩
        {0xCB, {N, D, D, D}},   // ╦
        {0xCC, {D, D, N, D}},   // ╠
        {0xCD, {N, N, D, D}},   // ═
        {0xCE, {D, D, D, D}},   // ╬
        {0xCF, {S, N, D, D}},   // ╧
        {0xD0, {D, N, S, S}},   // ╨
        {0xD1, {N, S, D, D}},   // ╤
        {0xD2, {N, D, S, S}},   // ╥
        {0xD3, {D, N, N, S}},   // ╙
        {0xD4, {S, N, N, D}},   // ╘
        {0xD5, {N, S, N, D}},   // ╒
        {0xD6, {N, D, N, S}},   // ╓
        {0xD7, {D, D, S, S}},   // ╫
        {0xD8, {S, S, D, D}},   // ╪
        {0xD9, {S, N, S, N}},   // ┘
        {0xDA, {N, S, N, S}},   // ┌
    }};
}();

// The arms of `character`, or nothing when it is not one of box_chars.
constexpr std::optional<Arms> arms_of(uint8_t character) {
    for (const BoxChar& entry : box_chars)
        if (entry.character == character) return entry.arms;
    return std::nullopt;
}

// The character of box_chars with exactly `arms`, or 0 when there is none.
constexpr uint8_t char_with_arms(Arms arms) {
    for (const BoxChar& entry : box_chars)
        if (entry.arms == arms) return entry.character;
    return 0;
}

// The arms of a cell holding arms `old` once arms `drawn` are drawn over it:
// every arm of either. Where both have an arm in one direction, the drawn
// one's weight wins; and since code page 437 has no character whose up and
// down arms (or left and right arms) differ in weight, an arm of `old` on an
// axis where `drawn` has one of the other weight takes the drawn weight.
constexpr Arms join_arms(Arms drawn, Arms old) {
    const auto either = [](Weight d, Weight o) { return d != Weight::none ? d : o; };
    Arms joined{either(drawn.up, old.up), either(drawn.down, old.down), either(drawn.left, old.left),
                either(drawn.right, old.right)};
    const auto one_weight = [](Weight& a, Weight& b, Weight drawn_a, Weight drawn_b) {
        if (a == Weight::none || b == Weight::none || a == b) return;
        const Weight wins = drawn_a != Weight::none ? drawn_a : drawn_b;
        a = wins;
        b = wins;
    };
    one_weight(joined.up, joined.down, drawn.up, drawn.down);
    one_weight(joined.left, joined.right, drawn.left, drawn.right);
    return joined;
}

// The character a cell holding `old` gets when a character with arms
// `drawn` is drawn over it: the one with the joined arms when `old` is a
// box-drawing character, else nothing (the cell is written as it would be
// without joining).
constexpr std::optional<uint8_t> joined_char(Arms drawn, uint8_t old) {
    const std::optional<Arms> old_arms = arms_of(old);
    if (!old_arms) return std::nullopt;
    return char_with_arms(join_arms(drawn, *old_arms));
}

// The characters of one box style's outline.
struct BoxStyle {
    uint8_t upper_left;
    uint8_t horizontal;
    uint8_t upper_right;
    uint8_t vertical;
    uint8_t lower_right;
    uint8_t lower_left;
};

// Styles 1 to 4, style 1 at index 0.
constexpr int16_t BOX_STYLE_COUNT = 4;
inline constexpr BoxStyle box_styles[BOX_STYLE_COUNT] = {
    {0xC9, 0xCD, 0xBB, 0xBA, 0xBC, 0xC8},   // 1 double: ╔═╗ ║ ╚╝
    {0xDA, 0xC4, 0xBF, 0xB3, 0xD9, 0xC0},   // 2 single: ┌─┐ │ └┘
    {0xD5, 0xCD, 0xB8, 0xB3, 0xBE, 0xD4},   // 3 double across, single down: ╒═╕ │ ╘╛
    {0xD6, 0xC4, 0xB7, 0xBA, 0xBD, 0xD3},   // 4 single across, double down: ╓─╖ ║ ╙╜
};

// The style numbered `style` (1 to 4); any other number gives style 1.
constexpr const BoxStyle& box_style(int16_t style) {
    return style >= 1 && style <= BOX_STYLE_COUNT ? box_styles[style - 1] : box_styles[0];
}
