// ANSI art read back as a DOS console with ANSI.SYS shows it.
#include <vector>

#include "formats/art_canvas.h"

namespace {

constexpr char END_OF_FILE = 0x1A;
constexpr char ESCAPE = 0x1B;
// Cursor moves and positions beyond this are taken as this: far below
// every painted row, and safe from overflow.
constexpr int64_t FAR = 1'000'000;

// An ANSI colour number (red in bit 0, blue in bit 2) as the PC's (blue in
// bit 0, red in bit 2).
constexpr uint8_t pc_colour(int ansi) { return static_cast<uint8_t>((ansi & 2) | (ansi >> 2 & 1) | (ansi << 2 & 4)); }

// The art without the SAUCE record at its end (and the comments before it).
std::string_view without_sauce(std::string_view bytes) {
    if (bytes.size() < SAUCE_BYTES || bytes.substr(bytes.size() - SAUCE_BYTES, 7) != "SAUCE00") return bytes;
    bytes.remove_suffix(SAUCE_BYTES);
    const std::size_t comments = static_cast<unsigned char>(bytes.data()[bytes.size() + 104]);
    const std::size_t block = 5 + 64 * comments;
    if (comments > 0 && bytes.size() >= block && bytes.substr(bytes.size() - block, 5) == "COMNT") bytes.remove_suffix(block);
    return bytes;
}

struct Pen {
    int foreground = 7;   // ANSI colour numbers
    int background = 0;
    bool bright = false;   // bold, or a foreground of 90-97
    bool blink = false;
    bool reverse = false;

    uint8_t attribute() const {
        uint8_t fg = pc_colour(foreground);
        uint8_t bg = pc_colour(background);
        if (reverse) std::swap(fg, bg);
        return static_cast<uint8_t>((bright ? 8 : 0) | fg | bg << 4 | (blink ? 0x80 : 0));
    }

    void sgr(const std::vector<int64_t>& codes) {
        if (codes.empty()) {
            *this = Pen{};
            return;
        }
        for (std::size_t i = 0; i < codes.size(); ++i) {
            const int64_t code = codes[i];
            if (code == 38 || code == 48) {
                // A colour of 256 (5;N) or a direct one (2;R;G;B): none of the PC's.
                i += i + 1 < codes.size() && codes[i + 1] == 5 ? 2 : i + 1 < codes.size() && codes[i + 1] == 2 ? 4 : 0;
            } else if (code == 0) *this = Pen{};
            else if (code == 1) bright = true;
            else if (code == 5) blink = true;
            else if (code == 7) reverse = true;
            else if (code == 22) bright = false;
            else if (code == 25) blink = false;
            else if (code == 27) reverse = false;
            else if (code >= 30 && code <= 37) foreground = static_cast<int>(code - 30);
            else if (code == 39) foreground = 7;
            else if (code >= 40 && code <= 47) background = static_cast<int>(code - 40);
            else if (code == 49) background = 0;
            else if (code >= 90 && code <= 97) foreground = static_cast<int>(code - 90), bright = true;
        }
    }
};

}  // namespace

ArtRead parse_ansi_art(std::string_view bytes) {
    bytes = without_sauce(bytes);
    art::Canvas canvas;
    Pen pen;
    int64_t row = 0;
    int64_t col = 0;
    int64_t saved_row = 0;
    int64_t saved_col = 0;
    // A character stood in column 79: the next one goes to the next row.
    bool wrap_pending = false;
    const auto clamp = [](int64_t value, int64_t low, int64_t high) { return value < low ? low : value > high ? high : value; };
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        const char byte = bytes[at];
        if (byte == END_OF_FILE) break;
        if (byte == ESCAPE) {
            if (at + 1 >= bytes.size() || bytes[at + 1] != '[') continue;
            // CSI: parameters (digits and ';'), any intermediate bytes, one final byte.
            std::vector<int64_t> codes;
            int64_t value = 0;
            bool any = false;
            bool private_mode = false;
            std::size_t i = at + 2;
            for (; i < bytes.size(); ++i) {
                const unsigned char c = static_cast<unsigned char>(bytes[i]);
                if (c >= '0' && c <= '9') {
                    value = std::min<int64_t>(value * 10 + (c - '0'), FAR);
                    any = true;
                } else if (c == ';') {
                    codes.push_back(any ? value : 0);
                    value = 0;
                    any = false;
                } else if (c >= 0x3C && c <= 0x3F) {
                    private_mode = true;   // ? < = >: a terminal's modes, not art
                } else if (c < 0x20 || c > 0x2F) {
                    break;
                }
            }
            if (i >= bytes.size()) break;   // cut short: nothing more to show
            if (any || !codes.empty()) codes.push_back(any ? value : 0);
            at = i;
            if (private_mode) continue;
            const auto first = [&codes](int64_t otherwise) { return codes.empty() || codes[0] == 0 ? otherwise : codes[0]; };
            switch (bytes[i]) {
            case 'm': pen.sgr(codes); break;
            case 'H':
            case 'f':
                row = clamp(first(1) - 1, 0, FAR);
                col = clamp((codes.size() > 1 && codes[1] > 0 ? codes[1] : 1) - 1, 0, PAINTING_COLS - 1);
                wrap_pending = false;
                break;
            case 'A': row = clamp(row - first(1), 0, FAR), wrap_pending = false; break;
            case 'B': row = clamp(row + first(1), 0, FAR), wrap_pending = false; break;
            case 'C': col = clamp(col + first(1), 0, PAINTING_COLS - 1), wrap_pending = false; break;
            case 'D': col = clamp(col - first(1), 0, PAINTING_COLS - 1), wrap_pending = false; break;
            case 's': saved_row = row, saved_col = col; break;
            case 'u': row = saved_row, col = saved_col, wrap_pending = false; break;
            default: break;
            }
            continue;
        }
        if (byte == '\r') {
            col = 0;
            wrap_pending = false;
            continue;
        }
        if (byte == '\n') {
            row = clamp(row + 1, 0, FAR);
            col = 0;
            wrap_pending = false;
            continue;
        }
        if (byte == '\t') {
            col = clamp((col / 8 + 1) * 8, 0, PAINTING_COLS - 1);
            wrap_pending = false;
            continue;
        }
        if (wrap_pending) {
            row = clamp(row + 1, 0, FAR);
            col = 0;
            wrap_pending = false;
        }
        canvas.put(static_cast<uint64_t>(row), static_cast<uint64_t>(col), {static_cast<uint8_t>(byte), pen.attribute()});
        if (col == PAINTING_COLS - 1) wrap_pending = true;
        else ++col;
    }
    return canvas.finish(false);
}
