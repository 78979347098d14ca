// The colours' sidecar as JSON text: its writer and its parser.
#include "formats/colours_sidecar.h"

#include <nlohmann/json.hpp>

#include "formats/fields_sidecar.h"

namespace {

// Turns the attribute bytes of a painting into fixed-length JSON text and back. The writer fills a
// caller's buffer by hand, and the string version wraps it; the parser goes through the JSON
// library and checks size, syntax, version and shape before it returns a complete set of rows.
// Parsing leaves the painting alone: `apply_colours` is the separate step that changes it, so a
// refused sidecar alters no cell.
constexpr int COLOURS_VERSION = 1;
constexpr char HEX[] = "0123456789ABCDEF";

// Lower-case digits are taken too, though the writer gives only upper-case ones; -1 marks any
// other character.
int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Appends `text` at `at`; the caller has checked the room.
void put(char* buffer, std::size_t& at, const char* text) {
    while (*text != '\0') buffer[at++] = *text++;
}

}  // namespace

std::size_t format_colours_sidecar_into(const Painting& painting, char* buffer, std::size_t size) {
    // This one test covers all the writes below, which check no room themselves. A row takes 164
    // bytes: 160 digits, two quotes, a comma and a newline.
    if (size < COLOURS_SIDECAR_BYTES) return 0;
    std::size_t at = 0;
    put(buffer, at, "{\"version\":1,\"rows\":[\n");
    for (int row = 0; row <= LAST_PAINT_ROW; ++row) {
        buffer[at++] = '"';
        for (const PaintedCell& cell : painting.cells[row]) {
            // High half first: attribute 0x1F becomes the characters 1 and F.
            buffer[at++] = HEX[cell.attribute >> 4];
            buffer[at++] = HEX[cell.attribute & 15];
        }
        buffer[at++] = '"';
        // JSON allows no comma after the last element, hence the one byte less in
        // COLOURS_SIDECAR_BYTES.
        if (row < LAST_PAINT_ROW) buffer[at++] = ',';
        buffer[at++] = '\n';
    }
    put(buffer, at, "]}\n");
    return at;
}

std::string format_colours_sidecar(const Painting& painting) {
    std::string bytes(COLOURS_SIDECAR_BYTES, '\0');
    bytes.resize(format_colours_sidecar_into(painting, bytes.data(), bytes.size()));
    return bytes;
}

bool colours_sidecar_has_version(std::string_view bytes) {
    return fields_sidecar_has_version(bytes);
}

std::optional<ColourRows> parse_colours_sidecar(std::string_view bytes, std::string* fault) {
    auto fail = [fault](std::string why) -> std::optional<ColourRows> {
        if (fault != nullptr) *fault = std::move(why);
        return std::nullopt;
    };
    if (bytes.size() > COLOURS_SIDECAR_MAX_BYTES) return fail("it is larger than 64 KiB");
    using nlohmann::json;
    // The JSON reader would stop at a NUL and take what stands before it.
    if (bytes.find('\0') != std::string_view::npos) return fail("it is not JSON");
    // With exceptions turned off, bad syntax gives a discarded value, which the next line tests.
    const json document = json::parse(bytes, nullptr, false);
    if (document.is_discarded()) return fail("it is not JSON");
    if (!document.is_object()) return fail("it is not a JSON object");
    auto version = document.find("version");
    // The integer test comes before the conversion, so a version of "1" or 1.0 is refused without
    // a throw.
    if (version == document.end() || !version->is_number_integer() || version->get<long long>() != COLOURS_VERSION)
        return fail("its version is not 1");
    auto rows = document.find("rows");
    if (rows == document.end() || !rows->is_array()) return fail("it has no list of rows");
    // The exact count also keeps `r` within `colours` in the loop below.
    if (rows->size() != LAST_PAINT_ROW + 1)
        return fail("it has " + std::to_string(rows->size()) + " rows, not " + std::to_string(LAST_PAINT_ROW + 1));
    ColourRows colours{};
    for (std::size_t r = 0; r < rows->size(); ++r) {
        const json& row = (*rows)[r];
        const std::string why = "row " + std::to_string(r) + " is not " + std::to_string(2 * PAINTING_COLS) + " hex digits";
        if (!row.is_string()) return fail(why);
        const std::string& text = row.get_ref<const std::string&>();
        if (text.size() != 2 * PAINTING_COLS) return fail(why);
        for (int c = 0; c < PAINTING_COLS; ++c) {
            const int high = hex_value(text[2 * c]);
            const int low = hex_value(text[2 * c + 1]);
            if (high < 0 || low < 0) return fail(why);
            // The reverse of the writer: "1F" gives 1 << 4 | 15, which is 0x1F.
            colours[r][c] = static_cast<uint8_t>(high << 4 | low);
        }
    }
    return colours;
}

void apply_colours(Painting& painting, const ColourRows& colours) {
    for (int r = 0; r <= LAST_PAINT_ROW; ++r)
        for (int c = 0; c < PAINTING_COLS; ++c) painting.cells[r][c].attribute = colours[r][c];
}
