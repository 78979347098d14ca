// The data fields as C declarations after a C file's drawing code.
#include "formats/formats.h"

// Builds C source text in one pass: position and size constants for each field, then a struct
// type, then a table with one entry per field in the order of `fields`. The constants and the
// struct come first because the table's declarations use both. The `line` helper ends each line
// with the caller's `line_end`, so CR LF and LF outputs share this code.
std::string format_c_fields(const std::vector<DataField>& fields, std::string_view name,
                            std::string_view line_end) {
    // Without fields nothing is written, as standard C has no arrays of length 0.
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
        line(constant + "_ROW = " + std::to_string(field.row) + ",");
        line(constant + "_COL = " + std::to_string(field.col) + ",");
        line(constant + "_WIDTH = " + std::to_string(field.width) + ",");
        line(constant + "_HEIGHT = " + std::to_string(field.height) + ",");
    }
    // The explicit value matters: an enumerator without one would continue from the last height,
    // so a height of 1 would give a count of 2. It stands last and takes no comma, which C89
    // forbids there.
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
        // The name goes in unescaped, and above it is part of an identifier, so it may hold only
        // identifier characters.
        line("    {\"" + field.name + "\", " + std::to_string(field.row) + ", " + std::to_string(field.col) + ", " +
             std::to_string(field.width) + ", " + std::to_string(field.height) + "}" +
             (i + 1 < fields.size() ? "," : ""));
    }
    line("};");
    return out;
}
