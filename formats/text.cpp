// The painting as UTF-8 text: what cat shows as painted.
#include <string>

#include "formats/format_common.h"
#include "formats/formats.h"

std::string format_utf8_text(const Screen& screen, const FormatNames&) {
    const Painting& painting = screen.cells;
    std::string out;
    const int16_t last = last_used_row(painting);
    for (int16_t row = 0; row <= last; ++row) {
        const std::size_t start = out.size();
        // 0xFF is the no-break space: written as such, it loads back as 0xFF.
        for (const PaintedCell& cell : painting.cells[row])
            out += cell.character == 0xFF ? utf8_encode(U'\u00A0').view() : cp437_utf8[cell.character].view();
        std::size_t end = out.size();
        while (end > start && out[end - 1] == ' ') --end;
        out.resize(end);
        out += '\n';
    }
    return out;
}
