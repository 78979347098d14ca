// Screen files that carry their colours: XBin, PC screen memory (BIN) and
// ANSI art, told apart from text and read into a painting. Pure functions
// over the file's bytes; opening and reading the file is the screen-file
// commands' work.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "formats/screen.h"

// What a screen file holds.
enum class ScreenFileKind {
    text,   // lines of characters (code page 437 or UTF-8), without colours
    xbin,   // XBin: its signature "XBIN" 0x1A, a header, the cells
    bin,    // a name ending in .bin and 160-byte rows of character/attribute pairs
    ansi,   // a name ending in .ans, or a SAUCE record of ANSI art at its end
};

// The most bytes of a file laid out as the text save writes it: 23 lines of
// 80 characters and CR LF.
constexpr std::size_t SAVED_TEXT_MAX_BYTES = 23 * (80 + 2);

// The bytes of a SAUCE record, which ends an art file.
constexpr std::size_t SAUCE_BYTES = 128;
// Art files larger than this are refused: a screen of art needs a few KiB.
constexpr std::size_t ART_MAX_BYTES = 4 * 1024 * 1024;

// What a file holds, from its name (case ignored in the extension), its
// size in bytes, its first bytes `head` (the whole file when it has at most
// SAVED_TEXT_MAX_BYTES, otherwise 5 suffice) and its last SAUCE_BYTES
// `tail` (or fewer when it is smaller). A file laid out as the text save
// writes it (is_saved_text) is text whatever its name and first bytes say.
ScreenFileKind screen_file_kind(std::string_view file_name, uint64_t size, std::string_view head,
                                std::string_view tail);
// Whether `bytes`, a whole file, are laid out as the text save writes a
// painting: at most 23 lines, each of at most 80 bytes other than NUL and
// line feed and each ending in CR LF. No `bin` export is (it ends in blanks
// of light grey on black), no `ansi` export (its SAUCE record holds NULs)
// and no XBin narrower than 256 columns (its header does).
bool is_saved_text(std::string_view bytes);
// "XBin", "BIN", "ANSI art" or "text", for messages.
const char* screen_file_kind_name(ScreenFileKind kind);

// An art file read into a painting.
struct ArtRead {
    // Rows 0 to 22 as the art gives them; every other cell, row 23 included,
    // a blank in PLAIN_ATTRIBUTE.
    Painting cells;
    // The rows below row 22 up to the last one showing anything (a cell
    // other than a blank on black): the lines not loaded.
    int32_t lines_not_loaded = 0;
    // Rows 0 to 22 whose cells beyond column 79 show anything.
    int32_t lines_cut = 0;
    // The file ended before the last cell its header promised; the cells it
    // lacks are blanks.
    bool cut_short = false;
    // The row after the last one the art gives (0 to 23): where a load
    // leaves the cursor.
    int16_t rows_given = 0;
};

// An XBin file: its header, palette and font skipped (the colours are the
// PC's, the glyphs code page 437), its cells compressed or not. Nullopt when
// the header is cut short or the file is no XBin, with the reason in
// `fault` (when given).
std::optional<ArtRead> parse_xbin(std::string_view bytes, std::string* fault);
// PC screen memory: rows of 80 character/attribute pairs; a last row cut
// short keeps what it has, a last byte alone gets PLAIN_ATTRIBUTE.
ArtRead parse_bin(std::string_view bytes);
// ANSI art as a DOS console shows it: code page 437 bytes; SGR 0 (reset), 1
// (bold: a bright foreground), 5 (blink), 7 (reverse), 22, 25, 27, 30-37 and
// 90-97 (foreground), 39, 40-47 (background) and 49; cursor moves CUP (H,
// f), CUU, CUD, CUF, CUB, and s, u to save and restore the position; CR,
// LF (next row, column 0) and tab (the next multiple of 8); a character in
// column 79 wraps to the next row when another character follows. 0x1A
// ends the art, and so does a SAUCE record (with its comments) at the end.
// Other escape sequences are skipped.
ArtRead parse_ansi_art(std::string_view bytes);

// How a load reports what an art file left out, in one line; empty when
// nothing was left out.
std::string describe_art_read(const ArtRead& read);
