// A screen file's lines as the rows a load lays over the screen, read as
// code page 437 bytes or, for a file in UTF-8, as the characters it holds.
#include <algorithm>
#include <bitset>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "machine/cp437.h"
#include "machine/utf8.h"
#include "screenfile/screenfile.h"

namespace {

constexpr std::size_t ROW_CHARS = 80;
// The start of the file the rows are made from: 23 rows of 80 characters of
// up to four bytes each, with room to spare. The rest is only scanned.
constexpr std::size_t KEPT_BYTES = 64 * 1024;

// Checks that bytes fed one piece after another are UTF-8, and decodes them.
class Utf8Check {
public:
    // The code points of `bytes` (after what an earlier piece left
    // incomplete) are appended to `out` when it is not null.
    void feed(std::string_view bytes, std::u32string* out) {
        for (std::size_t i = 0; valid_ && i < bytes.size(); ++i) {
            const Utf8Step step = utf8_feed(decoder_, static_cast<uint8_t>(bytes[i]));
            if (step == Utf8Step::invalid) valid_ = false;
            else if (step == Utf8Step::complete && out != nullptr) *out += decoder_.code_point;
        }
    }
    // True when everything fed was UTF-8, with nothing left incomplete.
    bool valid_at_end() const { return valid_ && decoder_.left == 0; }

private:
    Utf8Decoder decoder_;
    bool valid_ = true;
};

// The characters a file's rows are made from: each a cell's code page 437
// byte, or LINE_END. A UTF-8 file's line ends are its U+000A alone, so that
// a character decoded to byte 10 stays a cell.
constexpr char16_t LINE_END = 0x100;
constexpr char16_t NO_CHARACTER = 0x200;

// Reads the next line into `row` as fgets reads a stream: its characters and
// line end, or its first 80 characters when it is longer, the rest then
// being the next line. The 82-byte row has room for 81 characters, so a line
// of exactly 80 keeps its line end; a character read beyond the 80th is
// carried over to the next row. A line end stands in `row` as byte 10; the
// columns where byte 10 is a cell are set in `cells_of_10`.
bool read_row(std::u16string_view text, std::size_t& at, char* row, std::bitset<80>& cells_of_10,
              char16_t& carry) {
    std::size_t n = 0;
    char16_t last = NO_CHARACTER;
    const auto put = [&](char16_t c) {
        row[n] = c == LINE_END ? '\n' : static_cast<char>(c);
        if (c == '\n' && n < ROW_CHARS) cells_of_10.set(n);
        last = c;
        ++n;
    };
    if (carry != NO_CHARACTER) {
        put(carry);
        carry = NO_CHARACTER;
    }
    if (n == 0 && at >= text.size()) return false;
    while (n < ROW_CHARS + 1 && at < text.size() && last != LINE_END) put(text[at++]);
    row[n] = '\0';
    // A NUL ends the row's text where it stands, as it ends a string.
    if (std::strlen(row) > ROW_CHARS && last != LINE_END) {
        carry = last;
        row[ROW_CHARS] = '\0';
    }
    return true;
}

// The bytes read byte for byte: every byte 10 is a line end.
std::u16string characters_of_bytes(std::string_view bytes) {
    std::u16string characters(bytes.size(), u'\0');
    std::transform(bytes.begin(), bytes.end(), characters.begin(), [](char b) {
        return b == '\n' ? LINE_END : static_cast<char16_t>(static_cast<unsigned char>(b));
    });
    return characters;
}

// The code page 437 bytes of the characters; one the code page lacks becomes
// '?'. U+000A is the line end; other control characters keep their codes,
// as in a file read byte for byte.
std::u16string characters_of_code_points(const std::u32string& code_points, int32_t& unknown) {
    std::u16string characters;
    characters.reserve(code_points.size());
    for (const char32_t cp : code_points) {
        if (cp == U'\n') {
            characters += LINE_END;
        } else if (cp < 0x20 || cp == 0x7F) {
            characters += static_cast<char16_t>(cp);
        } else if (const auto byte = cp437_from_unicode(cp)) {
            characters += static_cast<char16_t>(*byte);
        } else {
            characters += u'?';
            ++unknown;
        }
    }
    return characters;
}

// The characters of a row a load writes: up to its line end or a NUL.
std::size_t row_length(const char* row, const std::bitset<80>& cells_of_10) {
    std::size_t length = 0;
    while (length < ROW_CHARS && row[length] != '\0' && (row[length] != '\n' || cells_of_10[length])) ++length;
    return length;
}

}  // namespace

ScreenRead read_screen_rows(DosFile* file, char (&rows)[23][82]) {
    ScreenRead read{};
    // The file as its text stream gives it (CR LF as LF, up to the 0x1A that
    // ends it), a byte at a time, so that NUL bytes come through too.
    std::string kept;
    Utf8Check utf8;
    bool multi_byte = false;
    int32_t line_ends = 0;
    std::size_t size = 0;
    char last = '\n';
    std::string piece;
    char byte[2];
    for (;;) {
        const bool more = dos_fgets(byte, sizeof byte, file) != nullptr;
        if (more) {
            piece += byte[0];
            multi_byte = multi_byte || static_cast<unsigned char>(byte[0]) >= 0x80;
            line_ends += byte[0] == '\n';
            last = byte[0];
            ++size;
            if (kept.size() < KEPT_BYTES) kept += byte[0];
        }
        if (piece.size() == 4096 || (!more && !piece.empty())) {
            utf8.feed(piece, nullptr);
            piece.clear();
        }
        if (!more) break;
    }

    std::u16string text;
    if (multi_byte && utf8.valid_at_end()) {
        read.utf8 = true;
        Utf8Check decode;
        std::u32string code_points;
        decode.feed(kept, &code_points);
        // A byte-order mark opening the file marks it as UTF-8; it is no
        // character of the screen.
        if (!code_points.empty() && code_points.front() == U'\uFEFF') code_points.erase(0, 1);
        text = characters_of_code_points(code_points, read.unknown_characters);
    } else {
        text = characters_of_bytes(kept);
    }
    std::size_t at = 0;
    char16_t carry = NO_CHARACTER;
    while (read.rows < 23 && read_row(text, at, rows[read.rows], read.cells_of_10[read.rows], carry)) ++read.rows;

    // The lines not loaded: the one the last row cut, if any, and every one
    // after it. The line ends before `at` are those of the rows loaded.
    const auto ends_read = static_cast<int32_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), LINE_END));
    const bool rest = at < text.size() || size > kept.size();
    read.lines_not_loaded = line_ends - ends_read + ((rest && last != '\n') || (carry != NO_CHARACTER && !rest) ? 1 : 0);
    return read;
}

Painting painting_of_rows(const char (&rows)[23][82], const ScreenRead& read) {
    Painting painting;
    for (auto& row : painting.cells)
        for (PaintedCell& cell : row) cell = {' ', LOAD_ATTRIBUTE};
    for (int16_t r = 0; r < read.rows && r < 23; ++r) {
        const std::size_t length = row_length(rows[r], read.cells_of_10[r]);
        for (std::size_t c = 0; c < length; ++c) painting.cells[r][c].character = static_cast<uint8_t>(rows[r][c]);
    }
    return painting;
}

std::string describe_screen_read(const ScreenRead& read) {
    std::string text;
    char part[96];
    if (read.utf8) {
        std::snprintf(part, sizeof part, "Read as UTF-8: %d character%s not in code page 437 became ?",
                      static_cast<int>(read.unknown_characters), read.unknown_characters == 1 ? "" : "s");
        text = part;
    }
    if (read.lines_not_loaded > 0) {
        std::snprintf(part, sizeof part, "%d line%s not loaded", static_cast<int>(read.lines_not_loaded),
                      read.lines_not_loaded == 1 ? " was" : "s were");
        text += text.empty() ? part : std::string("; ") + part;
    }
    return text;
}
