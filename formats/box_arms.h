// The box-drawing characters of code page 437 as data: for each of the 40
// characters 0xB3 to 0xDA, its arms, the strokes that leave the cell up,
// down, left and right, each none, single or double. Box draw and line draw
// join by it; pictures draw the strokes from it.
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
