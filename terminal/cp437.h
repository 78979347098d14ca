// How code page 437 shows on a terminal without Unicode: the plain
// look-alikes and the line-drawing characters of the alternate character set.
#pragma once

#include <cstdint>

#include "machine/cp437.h"

// How a byte shows without Unicode: `acs` names a line-drawing character by
// its terminfo `acsc` letter ('q' horizontal line, 'l' upper-left corner ...),
// 0 when there is none; `ascii` is the plain character otherwise.
struct PlainGlyph {
    char ascii;
    char acs;
};

PlainGlyph cp437_plain(uint8_t byte);
