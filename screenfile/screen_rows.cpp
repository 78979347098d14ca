// A screen file's lines as the rows a load lays over the screen, read as
// code page 437 bytes or, for a file in UTF-8, as the characters it holds.
// Only the start of the file becomes rows; the rest is only counted.
#include <algorithm>
#include <bitset>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "machine/cp437.h"
#include "machine/utf8.h"
#include "screenfile/screenfile.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t ROW_CHARS = 80;
constexpr std::size_t ROWS = 23;
// The start of the file the rows are made from: 23 rows take at most 23 x 81
// characters of up to four bytes each (8 KiB); the rest of the file is only
// counted. The rule that picks the encoding looks at the lines in here.
constexpr std::size_t HEAD_BYTES = 64 * 1024;
constexpr std::size_t CHUNK_BYTES = 64 * 1024;
constexpr auto PROGRESS_EVERY = std::chrono::milliseconds(50);

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// The characters a file's rows are made from: each a cell's code page 437
// byte, or LINE_END. A UTF-8 file's line ends are LF and CR LF, so that a
// character decoded to byte 10 stays a cell.
constexpr char16_t LINE_END = 0x100;
constexpr char16_t NO_CHARACTER = 0x200;

// The character at the start of `text` (not empty) and its length: 0 when
// the bytes there are no valid character, and `incomplete` set when they are
// the valid start of one that `text` cuts.
struct Decoded {
    char32_t code_point = 0;
    std::size_t length = 0;
    bool incomplete = false;
};

Decoded decode_utf8(std::string_view text) {
    Utf8Decoder d;
    for (std::size_t i = 0; i < text.size(); ++i) {
        switch (utf8_feed(d, static_cast<uint8_t>(text[i]))) {
        case Utf8Step::complete: return {d.code_point, i + 1};
        case Utf8Step::invalid: return {};
        case Utf8Step::pending: break;
        }
    }
    return {0, 0, true};
}

// Whether `bytes` is UTF-8 throughout; a sequence cut by the end counts as
// valid when `cut` says that the file goes on after them.
bool valid_utf8(std::string_view bytes, bool cut) {
    while (!bytes.empty()) {
        const Decoded d = decode_utf8(bytes);
        if (d.incomplete) return cut;
        if (d.length == 0) return false;
        bytes.remove_prefix(d.length);
    }
    return true;
}

// The bytes as a DOS text stream gives them: CR LF and LF end a line, a CR
// not followed by LF is the character 13, every other byte its cell.
std::u16string characters_of_bytes(std::string_view bytes) {
    std::u16string characters;
    characters.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        characters += b == '\n' ? LINE_END : static_cast<char16_t>(b);
    }
    return characters;
}

// The code page 437 bytes of the characters of UTF-8 `bytes`; one the code
// page lacks, and every byte of a broken sequence, becomes '?' (counted in
// `unknown`). LF and CR LF end a line; other control characters keep their
// codes, as in a file read byte for byte. A sequence cut by the end of
// `bytes` is left out: the rows never reach it.
std::u16string characters_of_utf8(std::string_view bytes, int32_t& unknown) {
    std::u16string characters;
    characters.reserve(bytes.size());
    while (!bytes.empty()) {
        const Decoded d = decode_utf8(bytes);
        if (d.incomplete) break;
        const char32_t cp = d.code_point;
        if (d.length == 0) {
            characters += u'?';
            ++unknown;
        } else if (cp == U'\n' || (cp == U'\r' && bytes.size() > 1 && bytes[1] == '\n')) {
            if (cp == U'\n') characters += LINE_END;
        } else if (cp < 0x20 || cp == 0x7F) {
            characters += static_cast<char16_t>(cp);
        } else if (const auto byte = cp437_from_unicode(cp)) {
            characters += static_cast<char16_t>(*byte);
        } else {
            characters += u'?';
            ++unknown;
        }
        bytes.remove_prefix(d.length == 0 ? 1 : d.length);
    }
    return characters;
}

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

// The characters of a row a load writes: up to its line end or a NUL.
std::size_t row_length(const char* row, const std::bitset<80>& cells_of_10) {
    std::size_t length = 0;
    while (length < ROW_CHARS && row[length] != '\0' && (row[length] != '\n' || cells_of_10[length])) ++length;
    return length;
}

// Calls the options' progress after the first piece read and then about
// every PROGRESS_EVERY, and remembers whether it asked to stop.
class ReadWatch {
public:
    explicit ReadWatch(const ReadOptions& options) : options_(options), start_(Clock::now()), last_(start_) {}

    // False once the read is to stop.
    bool go_on(uint64_t bytes_read) {
        if (stopped_ || !options_.progress) return !stopped_;
        const Clock::time_point now = Clock::now();
        if (called_ && now - last_ < PROGRESS_EVERY) return true;
        called_ = true;
        last_ = now;
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - start_).count();
        stopped_ = options_.progress(bytes_read, static_cast<int64_t>(elapsed));
        return !stopped_;
    }

private:
    const ReadOptions& options_;
    Clock::time_point start_;
    Clock::time_point last_;
    bool called_ = false;
    bool stopped_ = false;
};

// The line ends in `bytes`. memchr looks at many bytes a step, where a loop
// over each byte would cost several instructions for every byte of a big
// file's lines that are only counted.
uint64_t count_line_ends(std::string_view bytes) {
    uint64_t count = 0;
    const char* at = bytes.data();
    const char* const end = at + bytes.size();
    while ((at = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)))) != nullptr) {
        ++count;
        ++at;
    }
    return count;
}

// Where the rule looks: the bytes of the first 23 lines of `head`.
std::string_view first_lines(std::string_view head) {
    std::size_t end = 0;
    for (std::size_t line = 0; line < ROWS; ++line) {
        const std::size_t lf = head.find('\n', end);
        if (lf == std::string_view::npos) return head;
        end = lf + 1;
    }
    return head.substr(0, end);
}

// The encoding the rule gives the file that starts with `head` (`cut`: the
// file goes on after it).
bool read_as_utf8(std::string_view head, bool cut, TextEncoding asked) {
    if (asked != TextEncoding::by_rule) return asked == TextEncoding::utf8;
    const std::string_view lines = first_lines(head);
    // A character cut by the end of the head goes on in the rest of the file.
    const bool lines_cut = lines.size() == head.size() && cut;
    if (!valid_utf8(lines, lines_cut)) return false;
    if (lines.starts_with(BYTE_ORDER_MARK)) return true;
    // F9 ends every line with CR LF: such a file is code page 437 bytes,
    // whatever UTF-8 they happen to spell.
    std::size_t line_ends = 0;
    std::size_t cr_lf = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] != '\n') continue;
        ++line_ends;
        cr_lf += i > 0 && lines[i - 1] == '\r';
    }
    if (line_ends > 0 && cr_lf == line_ends) return false;
    return std::any_of(lines.begin(), lines.end(), [](char b) { return static_cast<unsigned char>(b) >= 0x80; });
}

}  // namespace

ScreenRead read_screen_rows(DosFile* file, char (&rows)[23][82], const ReadOptions& options) {
    ScreenRead read{};
    ReadWatch watch(options);
    // The start of the file, then the rest only counted: its line ends and
    // its last byte.
    std::string head;
    uint64_t size = 0;
    uint64_t line_ends = 0;
    char last = '\n';
    std::string chunk(CHUNK_BYTES, '\0');
    for (;;) {
        const std::size_t n = host_read_bytes(file, chunk.data(), chunk.size());
        if (n == 0) break;
        const std::string_view got(chunk.data(), n);
        if (head.size() < HEAD_BYTES) head.append(got.substr(0, HEAD_BYTES - head.size()));
        line_ends += count_line_ends(got);
        last = got.back();
        size += n;
        if (!watch.go_on(size)) {
            read.stopped = true;
            return read;
        }
    }

    const bool cut = size > head.size();
    std::u16string text;
    if (read_as_utf8(head, cut, options.encoding)) {
        read.utf8 = true;
        std::string_view bytes = head;
        // The byte-order mark says UTF-8; it is no character of the screen.
        if (bytes.starts_with(BYTE_ORDER_MARK)) bytes.remove_prefix(BYTE_ORDER_MARK.size());
        text = characters_of_utf8(bytes, read.unknown_characters);
    } else {
        text = characters_of_bytes(head);
    }
    std::size_t at = 0;
    char16_t carry = NO_CHARACTER;
    while (read.rows < 23 && read_row(text, at, rows[read.rows], read.cells_of_10[read.rows], carry)) ++read.rows;

    // The lines not loaded: every one whose line end the rows did not take,
    // and a last line without one unless the rows took all of it. The line
    // ends before `at` are those of the rows loaded.
    const auto ends_read = static_cast<uint64_t>(
        std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), LINE_END));
    const bool all_taken = at == text.size() && !cut && carry == NO_CHARACTER;
    read.lines_not_loaded = line_ends - ends_read + (size > 0 && last != '\n' && !all_taken ? 1 : 0);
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
        text = "Read as UTF-8";
        if (read.unknown_characters > 0) {
            std::snprintf(part, sizeof part, ": %d character%s not in code page 437 became ?",
                          static_cast<int>(read.unknown_characters), read.unknown_characters == 1 ? "" : "s");
            text += part;
        }
    }
    if (read.lines_not_loaded > 0) {
        std::snprintf(part, sizeof part, "%" PRIu64 " line%s not loaded", read.lines_not_loaded,
                      read.lines_not_loaded == 1 ? " was" : "s were");
        text += text.empty() ? part : std::string("; ") + part;
    }
    return text;
}
