// Joining a box-drawing character drawn over another, by the arms of
// formats/box_arms.h, and the four box styles that box draw draws in.
#pragma once

#include <cstdint>
#include <optional>

#include "formats/box_arms.h"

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
