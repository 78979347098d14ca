// Pieces the formats share: the PC's colours, the attribute's parts, glyphs
// as UTF-8 and XML text. For the formats' own files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "formats/screen.h"
#include "machine/cp437.h"
#include "machine/utf8.h"

namespace format {

// The PC's sixteen colours in its own order: blue in bit 0, red in bit 2,
// bright in bit 3.
inline constexpr const char* pc_colours[16] = {
    "#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500", "#aaaaaa",
    "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff", "#ffff55", "#ffffff",
};

constexpr int foreground(uint8_t attribute) { return attribute & 15; }
constexpr int background(uint8_t attribute) { return attribute >> 4 & 7; }
constexpr bool blinks(uint8_t attribute) { return (attribute & 0x80) != 0; }

constexpr char32_t glyph(PaintedCell cell) { return cp437_glyphs[cell.character]; }

// A cell that shows nothing but its background.
constexpr bool looks_blank(PaintedCell cell) { return glyph(cell) == U' '; }

// Columns of `row` up to its last cell that shows more than a black
// background; 0 when the whole row looks blank on black.
int shown_length(const PaintedCell (&row)[PAINTING_COLS]);

// The glyph of `character` as UTF-8, with &, < and > as the XML entities.
void append_glyph_xml(std::string& out, uint8_t character);

// `text`, read as UTF-8, as XML character data: the entities as above, and
// '?' for every byte that is not part of a valid sequence or that XML does
// not allow (the control characters).
void append_xml_text(std::string& out, std::string_view text);

}  // namespace format
