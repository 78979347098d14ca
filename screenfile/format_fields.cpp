// The data fields in the outputs: C declarations after a C file's drawing
// code, and the JSON screen that other tools read.
#include <nlohmann/json.hpp>

#include "screenfile/fields_json.h"

#include "machine/cp437.h"
#include "screenfile/screenfile.h"

// Builds the block line by line, ending each with `line_end`, so that it can match a file with CR
// LF or plain LF. `name` and the field names go unescaped into identifiers and string literals:
// they must be valid there, and distinct, or an enum constant would be defined twice.
std::string format_c_fields(const std::vector<DataField>& fields, std::string_view name,
                            std::string_view line_end) {
    // Without fields the table would have length zero, which standard C does not allow.
    if (fields.empty()) return {};
    const std::string prefix(name);
    std::string out;
    const auto line = [&](const std::string& text) {
        out += text;
        out += line_end;
    };
    line("");
    line("/* The data fields of " + prefix + ": rows and columns from the drawn");
    line("   screen's top-left cell, 0 based. */");
    line("enum {");
    for (const DataField& field : fields) {
        const std::string constant = "    " + prefix + "_FIELD_" + field.name;
        // For name MENU and a field age in row 3 this gives MENU_FIELD_age_ROW = 3.
        line(constant + "_ROW = " + std::to_string(field.row) + ",");
        line(constant + "_COL = " + std::to_string(field.col) + ",");
        line(constant + "_WIDTH = " + std::to_string(field.width) + ",");
        line(constant + "_HEIGHT = " + std::to_string(field.height) + ",");
    }
    // Last in the enum, so it takes no comma; it also sizes the table below.
    line("    " + prefix + "_FIELD_COUNT = " + std::to_string(fields.size()));
    line("};");
    line("struct " + prefix + "_field {");
    line("    const char *name;");
    line("    int row, col, width, height;");
    line("};");
    // Declared extern first: a table with external linkage that the caller
    // does not use draws no warning in C or C++.
    line("extern const struct " + prefix + "_field " + prefix + "_fields[" + prefix + "_FIELD_COUNT];");
    line("const struct " + prefix + "_field " + prefix + "_fields[" + prefix + "_FIELD_COUNT] = {");
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const DataField& field = fields[i];
        line("    {\"" + field.name + "\", " + std::to_string(field.row) + ", " + std::to_string(field.col) + ", " +
             std::to_string(field.width) + ", " + std::to_string(field.height) + "}" +
             (i + 1 < fields.size() ? "," : ""));
    }
    line("};");
    return out;
}

// Takes every row up to LAST_PAINT_ROW, blank ones included, so that a row's index is its screen
// row. The ordered JSON type keeps the keys in the order written here.
std::string format_json_screen(const Painting& painting, const std::vector<DataField>& fields) {
    using nlohmann::ordered_json;
    ordered_json rows = ordered_json::array();
    ordered_json attributes = ordered_json::array();
    for (int16_t r = 0; r <= LAST_PAINT_ROW; ++r) {
        std::string text;
        ordered_json row_attributes = ordered_json::array();
        for (const PaintedCell& cell : painting.cells[r]) {
            // A glyph may take several UTF-8 bytes, so columns in the row's string count
            // characters, not bytes.
            text += cp437_utf8[cell.character].view();
            row_attributes.push_back(cell.attribute);
        }
        rows.push_back(text);
        attributes.push_back(row_attributes);
    }
    const ordered_json list = fields_json(fields);
    // A braced list of pairs that each start with a string becomes a JSON object.
    const ordered_json document = {{"version", 1},
                                   {"columns", PAINTING_COLS},
                                   {"rows", rows},
                                   {"attributes", attributes},
                                   {"fields", list}};
    // Without an indent dump() writes a single line; it throws on invalid UTF-8, so raw code page
    // bytes must not reach the strings.
    return document.dump() + "\n";
}
