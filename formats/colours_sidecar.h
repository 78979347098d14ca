// The colours' sidecar as text: `NAME.colours` beside a text file holds the
// attribute bytes of rows 0 to 22 as JSON, {"version":1,"rows":[...]}, one
// string of 160 hex digits a row (two a cell), one row a line so that a diff
// shows the rows that changed. Pure functions over bytes; reading and
// writing the file is the screen-file commands' work.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "formats/screen.h"

// The attribute bytes of rows 0 to 22.
using ColourRows = std::array<std::array<uint8_t, PAINTING_COLS>, LAST_PAINT_ROW + 1>;

// The bytes of every sidecar: the format's length is fixed.
constexpr std::size_t COLOURS_SIDECAR_BYTES =
    sizeof "{\"version\":1,\"rows\":[\n" - 1 + (LAST_PAINT_ROW + 1) * (2 * PAINTING_COLS + 4) - 1 + sizeof "]}\n" - 1;
// A sidecar larger than this is refused unread: no painting's is.
constexpr std::size_t COLOURS_SIDECAR_MAX_BYTES = 64 * 1024;

// The sidecar's bytes for the attributes of rows 0 to 22 of `painting`.
std::string format_colours_sidecar(const Painting& painting);
// The same into `buffer` (COLOURS_SIDECAR_BYTES of room; nothing is written
// into less); returns how many bytes, 0 when the room is too small.
// Allocates nothing and calls nothing but its own code: safe in a signal
// handler.
std::size_t format_colours_sidecar_into(const Painting& painting, char* buffer, std::size_t size);
// The attributes a sidecar holds, read whole: nullopt when anything is
// wrong (not JSON, no version 1, not 23 rows of 160 hex digits, larger than
// COLOURS_SIDECAR_MAX_BYTES), with the reason in `fault` when given.
std::optional<ColourRows> parse_colours_sidecar(std::string_view bytes, std::string* fault);
// Whether `bytes` is a JSON object with a "version" key: a sidecar this
// program wrote, which a save without colours may remove.
bool colours_sidecar_has_version(std::string_view bytes);
// Gives the cells of rows 0 to 22 of `painting` the attributes `colours`,
// their characters kept.
void apply_colours(Painting& painting, const ColourRows& colours);
