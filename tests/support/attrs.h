// Attribute bytes the tests expect, named after the logical attribute the
// start-up palette turns into them: COLOUR_ATTR_n on a colour adapter,
// MONO_ATTR_n on the monochrome one. Each comment says which part of the
// screen the painter draws in that attribute.
#pragma once

#include <cstdint>

constexpr uint8_t COLOUR_ATTR_0 = 0x07;   // light grey on black: main_window, the painted area
constexpr uint8_t COLOUR_ATTR_1 = 0x17;   // light grey on blue: a new window's default, cleared marks
constexpr uint8_t COLOUR_ATTR_2 = 0x71;   // blue on light grey: frames, the status line, a highlighted mark
constexpr uint8_t COLOUR_ATTR_5 = 0x71;   // blue on light grey: the Alt-key table

constexpr uint8_t MONO_ATTR_0 = 0x07;     // normal
constexpr uint8_t MONO_ATTR_1 = 0x07;     // normal
constexpr uint8_t MONO_ATTR_2 = 0x70;     // reverse
