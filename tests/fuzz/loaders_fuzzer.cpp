// Screen-file loader fuzzer: arbitrary bytes as an XBin, BIN or ANSI art
// file, or a colours sidecar (byte 0 picks which; the rest is the file).
// The loaders must never crash and must give a painting of rows 0 to 22
// with row 23 blank, counts that are not negative and a cursor row within
// the painting; what one gives back must survive its own format: a BIN
// read, written and read again is the same painting, and so is an XBin,
// and a sidecar that parses writes back to the same attributes. Each
// painting read, saved as text under an art file's name, is told apart as
// text, and its bin, xbin and ansi exports as what they are.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "formats/art.h"
#include "formats/colours_sidecar.h"
#include "formats/formats.h"

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "loaders_fuzzer: %s\n", what);
    std::abort();
}

bool same_cells(const Painting& a, const Painting& b) {
    for (int r = 0; r <= LAST_PAINT_ROW; ++r)
        for (int c = 0; c < PAINTING_COLS; ++c)
            if (a.cells[r][c].character != b.cells[r][c].character || a.cells[r][c].attribute != b.cells[r][c].attribute)
                return false;
    return true;
}

void check(const ArtRead& read) {
    if (read.lines_not_loaded < 0 || read.lines_cut < 0 || read.lines_cut > LAST_PAINT_ROW + 1)
        fail("a count out of its range");
    if (read.rows_given < 0 || read.rows_given > LAST_PAINT_ROW + 1) fail("the cursor's row outside the painting");
    for (const PaintedCell& cell : read.cells.cells[PAINTING_ROWS - 1])
        if (cell.character != ' ' || cell.attribute != PLAIN_ATTRIBUTE) fail("row 23 is not blank");
    describe_art_read(read);
}

ScreenFileKind kind_of(std::string_view name, std::string_view file) {
    const std::size_t tail = file.size() > SAUCE_BYTES ? file.size() - SAUCE_BYTES : 0;
    return screen_file_kind(name, file.size(), file.substr(0, SAVED_TEXT_MAX_BYTES), file.substr(tail));
}

void told_apart(const Painting& painting) {
    const Screen screen{painting, {}};
    const std::string text = format_cp437_text(screen, {});
    if (!text.empty() && (kind_of("f.bin", text) != ScreenFileKind::text || kind_of("f.ans", text) != ScreenFileKind::text))
        fail("a saved text is taken for art");
    if (kind_of("f.bin", format_bin(screen, {})) != ScreenFileKind::bin) fail("a bin export is not taken for BIN");
    if (kind_of("f.ans", format_ansi(screen, {})) != ScreenFileKind::ansi) fail("an ansi export is not taken for ANSI art");
    if (kind_of("f.xb", format_xbin(screen, {})) != ScreenFileKind::xbin) fail("an xbin export is not taken for XBin");
}

// The painting written in `format` and read back with `parse` is the same.
template <typename Parse>
void survives(const ArtRead& read, Formatter format, Parse parse, const char* what) {
    const std::string again = format({read.cells, {}}, {});
    if (!same_cells(read.cells, parse(again))) fail(what);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    screen_file_kind("fuzz.ans", bytes.size(), bytes.substr(0, SAVED_TEXT_MAX_BYTES), bytes.substr(bytes.size() > 128 ? bytes.size() - 128 : 0));
    switch (data[0] % 4) {
    case 0: {
        if (const auto read = parse_xbin(bytes, nullptr)) {
            check(*read);
            told_apart(read->cells);
            survives(*read, format_xbin, [](std::string_view b) { return parse_xbin(b, nullptr).value().cells; },
                     "an XBin written from a read one reads differently");
        }
        break;
    }
    case 1: {
        const ArtRead read = parse_bin(bytes);
        check(read);
        told_apart(read.cells);
        survives(read, format_bin, [](std::string_view b) { return parse_bin(b).cells; },
                 "a BIN written from a read one reads differently");
        break;
    }
    case 2: {
        const ArtRead read = parse_ansi_art(bytes);
        check(read);
        told_apart(read.cells);
        break;
    }
    default: {
        std::string fault;
        const auto colours = parse_colours_sidecar(bytes, &fault);
        if (!colours) {
            if (fault.empty()) fail("a sidecar refused without a reason");
            break;
        }
        Painting painting{};
        apply_colours(painting, *colours);
        const auto again = parse_colours_sidecar(format_colours_sidecar(painting), nullptr);
        if (!again || *again != *colours) fail("a sidecar written from a read one reads differently");
        break;
    }
    }
    return 0;
}
