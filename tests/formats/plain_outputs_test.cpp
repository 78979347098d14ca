// A painting in light grey on black alone gives the bytes the formats gave
// before the cells' colours reached them: the files in golden/ were written
// by that version. c-curses and c-ansi may differ in their comments only.
// SCREENWRIGHT_WRITE_GOLDEN=1 writes the files anew from the formats as they
// are (only for a change meant to alter them).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "formats/formats.h"
#include "support/screen.h"

#ifndef SCREENWRIGHT_SOURCE_DIR
#error "SCREENWRIGHT_SOURCE_DIR must be defined by the build"
#endif

namespace {

// Every glyph, rows of 79 and 80 characters, blank rows between painted
// ones, C's and XML's special characters, a box and the last painted row.
Painting plain_painting() {
    Painting p = blank_painting();
    for (int i = 0; i < 256; ++i) p.cells[i / 64][i % 64].character = static_cast<uint8_t>(i);
    for (int col = 0; col < 79; ++col) p.cells[5][col].character = static_cast<uint8_t>('a' + col % 26);
    for (int col = 0; col < 80; ++col) p.cells[6][col].character = static_cast<uint8_t>('0' + col % 10);
    const std::string special = "<a href=\"x\">&amp;</a> 'q' %d %% \\ ]]> -- ?\?= ?\?/ ?\?\? \"";
    for (std::size_t col = 0; col < special.size(); ++col)
        p.cells[8][col + 2].character = static_cast<uint8_t>(special[col]);
    const std::string box = "\xC9\xCD\xCD\xBB";
    for (std::size_t col = 0; col < box.size(); ++col) p.cells[12][col + 30].character = static_cast<uint8_t>(box[col]);
    const std::string last = "the last row";
    for (std::size_t col = 0; col < last.size(); ++col) p.cells[22][col + 60].character = static_cast<uint8_t>(last[col]);
    return p;
}

std::string golden_path(const std::string& format) {
    return std::string(SCREENWRIGHT_SOURCE_DIR) + "/tests/formats/golden/plain." + format;
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// C text without its comments (string literals kept as they are).
std::string without_comments(const std::string& c) {
    std::string out;
    for (std::size_t i = 0; i < c.size(); ++i) {
        if (c[i] == '"') {
            const std::size_t start = i++;
            while (i < c.size() && c[i] != '"') i += c[i] == '\\' ? 2 : 1;
            out += c.substr(start, i - start + 1);
        } else if (c.compare(i, 2, "/*") == 0) {
            const std::size_t end = c.find("*/", i + 2);
            i = end == std::string::npos ? c.size() : end + 1;
        } else {
            out += c[i];
        }
    }
    return out;
}

TEST(PlainPainting, GivesTheBytesOfBeforeColours) {
    struct Case {
        const char* format;
        bool comments_may_differ;
    };
    const Case cases[] = {
        {"c-conio", false}, {"text", false},    {"cp437-text", false}, {"ansi", false},
        {"svg", false},     {"html", false},    {"c-curses", true},    {"c-ansi", true},
    };
    const bool write = std::getenv("SCREENWRIGHT_WRITE_GOLDEN") != nullptr;
    const Screen screen = {plain_painting(), {}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        const ExportFormat* format = find_export_format(c.format);
        ASSERT_NE(format, nullptr);
        const std::string bytes =
            format->format(screen, {.procedure = format->name_fault != nullptr ? "plain" : "", .title = "plain"});
        if (write) {
            std::ofstream(golden_path(c.format), std::ios::binary) << bytes;
            continue;
        }
        const std::string want = read_file(golden_path(c.format));
        ASSERT_FALSE(want.empty()) << golden_path(c.format) << " is missing";
        if (c.comments_may_differ)
            EXPECT_EQ(readable(without_comments(bytes)), readable(without_comments(want)));
        else
            EXPECT_EQ(readable(bytes), readable(want));
    }
}

}  // namespace
