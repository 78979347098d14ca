// A screen file's lines as the rows a load lays over the screen, read as
// code page 437 bytes or, for a file in UTF-8, as the characters it holds.
#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "machine/cp437.h"
#include "screenfile/screenfile.h"

namespace {

constexpr std::size_t ROW_CHARS = 80;
// The start of the file the rows are made from: 23 rows of 80 characters of
// up to four bytes each, with room to spare. The rest is only scanned.
constexpr std::size_t KEPT_BYTES = 64 * 1024;

// Checks that bytes fed one piece after another are UTF-8, and decodes them.
class Utf8Check {
public:
    Utf8Check() : convert_(iconv_open("UTF-32LE", "UTF-8")) { valid_ = convert_ != reinterpret_cast<iconv_t>(-1); }
    ~Utf8Check() {
        if (convert_ != reinterpret_cast<iconv_t>(-1)) iconv_close(convert_);
    }
    Utf8Check(const Utf8Check&) = delete;
    Utf8Check& operator=(const Utf8Check&) = delete;

    // The code points of `bytes` (after what an earlier piece left
    // incomplete) are appended to `out` when it is not null.
    void feed(std::string_view bytes, std::u32string* out) {
        if (!valid_) return;
        pending_.append(bytes);
        char32_t decoded[1024];
        char* in = pending_.data();
        std::size_t in_left = pending_.size();
        while (in_left > 0) {
            char* to = reinterpret_cast<char*>(decoded);
            std::size_t to_left = sizeof decoded;
            const std::size_t result = iconv(convert_, &in, &in_left, &to, &to_left);
            if (out != nullptr) out->append(decoded, (sizeof decoded - to_left) / sizeof(char32_t));
            if (result != static_cast<std::size_t>(-1)) break;
            if (errno == E2BIG) continue;
            if (errno != EINVAL) valid_ = false;   // EILSEQ: not UTF-8
            break;                                // EINVAL: a sequence goes on in the next piece
        }
        pending_.erase(0, pending_.size() - in_left);
    }
    // True when everything fed was UTF-8, with nothing left incomplete.
    bool valid_at_end() const { return valid_ && pending_.empty(); }

private:
    iconv_t convert_;
    bool valid_;
    std::string pending_;
};

// Reads from `text` at `at` as fgets reads a stream: at most size - 1 bytes,
// up to and including a line end, and a NUL after them. False at the end.
bool get_line(std::string_view text, std::size_t& at, char* buffer, std::size_t size) {
    if (at >= text.size()) return false;
    std::size_t n = 0;
    while (n + 1 < size && at < text.size()) {
        buffer[n++] = text[at++];
        if (buffer[n - 1] == '\n') break;
    }
    buffer[n] = '\0';
    return true;
}

// Reads the next line into `row`: its characters and line end, or its first
// 80 characters when it is longer, the rest then being the next line. The
// 82-byte row has room for 81 characters, so a line of exactly 80 keeps its
// line end; a character read beyond the 80th is carried over to the next row.
bool read_row(std::string_view text, std::size_t& at, char* row, char& carry) {
    std::size_t start = 0;
    if (carry != '\0') {
        row[0] = carry;
        row[1] = '\0';
        carry = '\0';
        start = 1;
    }
    if (!get_line(text, at, row + start, ROW_CHARS + 2 - start)) return start > 0;
    const std::size_t length = std::strlen(row);
    if (length > ROW_CHARS && row[ROW_CHARS] != '\n') {
        carry = row[ROW_CHARS];
        row[ROW_CHARS] = '\0';
    }
    return true;
}

// The code page 437 bytes of the characters; one the code page lacks becomes
// '?'. Control characters (line ends among them) keep their codes, as in a
// file read byte for byte.
std::string to_cp437(const std::u32string& code_points, int32_t& unknown) {
    std::string bytes;
    bytes.reserve(code_points.size());
    for (const char32_t cp : code_points) {
        if (cp < 0x20 || cp == 0x7F) {
            bytes += static_cast<char>(cp);
        } else if (const auto byte = cp437_from_unicode(cp)) {
            bytes += static_cast<char>(*byte);
        } else {
            bytes += '?';
            ++unknown;
        }
    }
    return bytes;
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

    std::string text = kept;
    if (multi_byte && utf8.valid_at_end()) {
        read.utf8 = true;
        Utf8Check decode;
        std::u32string code_points;
        decode.feed(kept, &code_points);
        text = to_cp437(code_points, read.unknown_characters);
    }
    std::size_t at = 0;
    char carry = '\0';
    while (read.rows < 23 && read_row(text, at, rows[read.rows], carry)) ++read.rows;

    // The lines not loaded: the one the last row cut, if any, and every one
    // after it. The line ends before `at` are those of the rows loaded.
    const auto ends_read = static_cast<int32_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
    const bool rest = at < text.size() || size > kept.size();
    read.lines_not_loaded = line_ends - ends_read + ((rest && last != '\n') || (carry != '\0' && !rest) ? 1 : 0);
    return read;
}

Painting painting_of_rows(const char (&rows)[23][82], int16_t count) {
    Painting painting;
    for (auto& row : painting.cells)
        for (PaintedCell& cell : row) cell = {' ', LOAD_ATTRIBUTE};
    for (int16_t r = 0; r < count && r < 23; ++r)
        for (std::size_t c = 0; c < ROW_CHARS && rows[r][c] != '\0' && rows[r][c] != '\n'; ++c)
            painting.cells[r][c].character = static_cast<uint8_t>(rows[r][c]);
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
