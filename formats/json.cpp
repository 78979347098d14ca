// The screen as JSON for other tools: the rows' glyphs, their attributes and
// the fields.
#include "formats/fields_json.h"
#include "formats/formats.h"
#include "machine/cp437.h"

// Walks rows 0 to LAST_PAINT_ROW, so row 23 is left out, and fills two parallel arrays: rows[r] is
// one string for the row's 80 cells and attributes[r] holds the 80 numbers of the same cells.
std::string format_json_screen(const Screen& screen, const FormatNames&) {
    const Painting& painting = screen.cells;
    using nlohmann::ordered_json;
    ordered_json rows = ordered_json::array();
    ordered_json attributes = ordered_json::array();
    for (int16_t r = 0; r <= LAST_PAINT_ROW; ++r) {
        std::string text;
        ordered_json row_attributes = ordered_json::array();
        for (const PaintedCell& cell : painting.cells[r]) {
            // A glyph outside ASCII takes more than one byte of UTF-8, so a reader finds a column
            // by counting code points, not bytes.
            text += cp437_utf8[cell.character].view();
            row_attributes.push_back(cell.attribute);
        }
        rows.push_back(text);
        attributes.push_back(row_attributes);
    }
    const ordered_json list = fields_json(screen.fields);
    // ordered_json writes the keys in the order given here.
    const ordered_json document = {{"version", 1},
                                   {"columns", PAINTING_COLS},
                                   {"rows", rows},
                                   {"attributes", attributes},
                                   {"fields", list}};
    return document.dump() + "\n";
}
