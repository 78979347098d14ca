// XBin: a header, then the cells as character/attribute pairs. Written with
// 80 columns, no palette, no font and no compression; read with all of them.
#include <string>

#include "formats/art_canvas.h"
#include "formats/formats.h"

namespace {

constexpr std::size_t HEADER_BYTES = 11;
constexpr uint8_t FLAG_PALETTE = 1;
constexpr uint8_t FLAG_FONT = 2;
constexpr uint8_t FLAG_COMPRESSED = 4;
constexpr uint8_t FLAG_512_CHARACTERS = 16;
constexpr std::size_t PALETTE_BYTES = 48;
// The height of the PC's VGA font, which the file leaves to its reader.
constexpr uint8_t FONT_HEIGHT = 16;

void append_le16(std::string& out, unsigned value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8 & 0xFF);
}

// The compressed cells: runs of up to 64 cells, each opened by a byte whose
// top two bits say what the run repeats (nothing, the character, the
// attribute, both) and whose low six bits are its length less one.
bool decompress(std::string_view bytes, std::size_t at, uint64_t total, uint64_t width, art::Canvas& canvas) {
    uint64_t cell = 0;
    const auto next = [&](uint8_t& byte) {
        if (at >= bytes.size()) return false;
        byte = static_cast<uint8_t>(bytes[at++]);
        return true;
    };
    while (cell < total) {
        uint8_t code;
        if (!next(code)) return false;
        const int kind = code >> 6;
        const uint64_t count = std::min<uint64_t>((code & 63) + 1, total - cell);
        PaintedCell run{};
        if (kind == 3) {
            if (!next(run.character) || !next(run.attribute)) return false;
            canvas.put_run(cell, count, run, width);
            cell += count;
            continue;
        }
        if (kind == 1 && !next(run.character)) return false;
        if (kind == 2 && !next(run.attribute)) return false;
        for (uint64_t i = 0; i < count; ++i, ++cell) {
            if (kind != 1 && !next(run.character)) return false;
            if (kind != 2 && !next(run.attribute)) return false;
            canvas.put_run(cell, 1, run, width);
        }
    }
    return true;
}

}  // namespace

std::string format_xbin(const Screen& screen, const FormatNames&) {
    const Painting& painting = screen.cells;
    const int rows = last_shown_row(painting) + 1;
    std::string out("XBIN\x1a", 5);
    append_le16(out, PAINTING_COLS);
    append_le16(out, static_cast<unsigned>(rows));
    out += static_cast<char>(FONT_HEIGHT);
    out += '\0';   // no palette, no font, no compression; bit 7 blinks
    for (int row = 0; row < rows; ++row)
        for (const PaintedCell& cell : painting.cells[row]) {
            out += static_cast<char>(cell.character);
            out += static_cast<char>(cell.attribute);
        }
    return out;
}

std::optional<ArtRead> parse_xbin(std::string_view bytes, std::string* fault) {
    const auto fail = [fault](const char* why) -> std::optional<ArtRead> {
        if (fault != nullptr) *fault = why;
        return std::nullopt;
    };
    if (bytes.substr(0, 5) != std::string_view("XBIN\x1a", 5)) return fail("it has no XBin signature");
    if (bytes.size() < HEADER_BYTES) return fail("its XBin header is cut short");
    const uint64_t width = art::little_endian_16(bytes, 5);
    const uint64_t height = art::little_endian_16(bytes, 7);
    const unsigned font_height = static_cast<unsigned char>(bytes[9]);
    const uint8_t flags = static_cast<uint8_t>(bytes[10]);
    std::size_t at = HEADER_BYTES;
    if (flags & FLAG_PALETTE) at += PALETTE_BYTES;
    if (flags & FLAG_FONT) at += std::size_t{font_height} * (flags & FLAG_512_CHARACTERS ? 512 : 256);
    if (at > bytes.size()) return fail("its palette or font is cut short");

    art::Canvas canvas;
    canvas.reach(height);
    const uint64_t total = width * height;
    bool whole = true;
    if (total > 0 && (flags & FLAG_COMPRESSED)) {
        whole = decompress(bytes, at, total, width, canvas);
    } else if (total > 0) {
        const uint64_t given = std::min<uint64_t>(total, (bytes.size() - at) / 2);
        for (uint64_t i = 0; i < given; ++i, at += 2)
            canvas.put_run(i, 1, {static_cast<uint8_t>(bytes[at]), static_cast<uint8_t>(bytes[at + 1])}, width);
        whole = given == total;
    }
    return canvas.finish(!whole);
}
