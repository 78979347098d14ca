// The pieces of the Python, Go and Rust formats.
#include "formats/program_source.h"

#include <algorithm>

#include "formats/formats.h"
#include "machine/cp437.h"

namespace source {

std::vector<CellRun> cell_runs(const Painting& painting, int16_t last, std::size_t max_literal) {
    std::vector<CellRun> runs;
    for (int16_t r = 0; r <= last; ++r) {
        std::size_t length = 0;   // of the last run's literal, in code points
        for (int16_t c = 0; c < PAINTING_COLS; ++c) {
            const PaintedCell cell = painting.cells[r][c];
            const char32_t glyph = cp437_glyphs[cell.character];
            const bool escaped = glyph == U'\\' || glyph == U'"';
            const std::size_t cost = escaped ? 2 : 1;
            // The column test comes first: it opens a run for each row and keeps runs.back() from
            // being called on an empty vector. The cost is checked before anything is appended, so
            // a backslash is not parted from the character it escapes: with a limit of 70 and a
            // length of 69, a quote (cost 2) opens a new run.
            if (c == 0 || runs.back().attribute != cell.attribute || length + cost > max_literal) {
                runs.push_back({.row = r, .col = c, .attribute = cell.attribute, .literal = {}});
                length = 0;
            }
            if (escaped) runs.back().literal += '\\';
            runs.back().literal += cp437_utf8[cell.character].view();
            length += cost;
        }
    }
    return runs;
}

std::string hex_byte(uint8_t attribute) {
    constexpr char digits[] = "0123456789ABCDEF";
    // For 0x1E the high half is 1 and the low half 14, which picks 'E'.
    return {'0', 'x', digits[attribute >> 4], digits[attribute & 15]};
}

// Row and column index the cells directly, so the field must start inside the painting.
uint8_t field_attribute(const Screen& screen, const DataField& field) {
    return screen.cells.cells[field.row][field.col].attribute;
}

// Marking a table of 256 flags and reading it back in order both sorts the attributes and drops
// duplicates.
std::vector<uint8_t> attributes_used(const std::vector<CellRun>& runs, const Screen& screen) {
    bool used[256] = {};
    for (const CellRun& run : runs) used[run.attribute] = true;
    // The runs may end above a field's row, so a field can bring in an attribute that no run has.
    for (const DataField& field : screen.fields) used[field_attribute(screen, field)] = true;
    std::vector<uint8_t> attributes;
    // The counter is an int because a uint8_t would wrap from 255 to 0 and never end the loop.
    for (int a = 0; a < 256; ++a)
        if (used[a]) attributes.push_back(static_cast<uint8_t>(a));
    return attributes;
}

namespace {

bool name_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

// The first test that fails gives the reason, so "9-a" is refused for its digit, not its dash. The
// empty test must stay ahead of the read of name[0].
const char* name_fault(std::string_view name, const NameRule& rule) {
    if (name.empty()) return rule.empty;
    if (name[0] >= '0' && name[0] <= '9') return rule.digit;
    if (!std::all_of(name.begin(), name.end(), name_char)) return rule.characters;
    if (name.size() > C_NAME_MAX) return rule.too_long;
    if (name == "_") return rule.underscore;
    for (const char* keyword : rule.keywords)
        if (name == keyword) return rule.keyword;
    for (const auto& [refused, why] : rule.refused)
        if (name == refused) return why;
    return nullptr;
}

std::vector<std::string> unique_field_forms(const std::vector<DataField>& fields,
                                            std::string (*form)(std::string_view name), std::string_view separator) {
    std::vector<std::string> forms;
    for (const DataField& field : fields) {
        const std::string plain = form(field.name);
        std::string chosen = plain;
        // The search covers the forms already chosen, numbered ones included. With go_exported and
        // the separator "_", the fields "a_b" and "aB" become "AB" and "AB_2".
        for (int n = 2; std::find(forms.begin(), forms.end(), chosen) != forms.end(); ++n)
            chosen = plain + std::string(separator) + std::to_string(n);
        forms.push_back(chosen);
    }
    return forms;
}

std::string go_exported(std::string_view name) {
    std::string out;
    bool start = true;
    for (const char c : name) {
        if (c == '_') {
            start = true;
            continue;
        }
        // Any character that is not an underscore ends the start of a part, even a digit: "a_1b"
        // becomes "A1b".
        out += start && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        start = false;
    }
    return out;
}

std::string upper_case(std::string_view name) {
    std::string out(name);
    // Only a to z change, whatever the locale.
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

}  // namespace source
