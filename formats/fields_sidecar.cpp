// The data fields' sidecar as JSON text: its writer and its parser.
#include "formats/fields_sidecar.h"

#include <set>

#include "formats/fields_json.h"
#include "formats/formats.h"

namespace {

using nlohmann::ordered_json;

constexpr int FIELDS_VERSION = 1;

// The value of `key` in `entry` as a screen coordinate, or nullopt when it is
// missing or not an integer in [low, high].
std::optional<int16_t> coordinate(const ordered_json& entry, const char* key, int low, int high) {
    auto it = entry.find(key);
    if (it == entry.end() || !it->is_number_integer()) return std::nullopt;
    const auto value = it->get<long long>();
    if (value < low || value > high) return std::nullopt;
    return static_cast<int16_t>(value);
}

// JSON's white space.
bool json_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Where the JSON object that `bytes` begins with (after white space) ends:
// just past its closing brace; npos when it does not begin with one or its
// braces and brackets never close.
std::size_t end_of_object(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size() && json_space(bytes[i])) ++i;
    if (i == bytes.size() || bytes[i] != '{') return std::string_view::npos;
    int depth = 0;
    bool in_string = false;
    for (; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (in_string) {
            if (c == '\\') ++i;
            else if (c == '"') in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if ((c == '}' || c == ']') && --depth == 0) {
            return i + 1;
        }
    }
    return std::string_view::npos;
}

bool overlap(const DataField& a, const DataField& b) {
    return a.row < b.row + b.height && b.row < a.row + a.height && a.col < b.col + b.width && b.col < a.col + a.width;
}

}  // namespace

std::string format_fields_sidecar(const std::vector<DataField>& fields) {
    const ordered_json list = fields_json(fields);
    const ordered_json document = {{"version", FIELDS_VERSION}, {"fields", list}};
    return document.dump(2) + "\n";
}

bool fields_sidecar_has_version(std::string_view bytes) {
    const ordered_json document = ordered_json::parse(bytes, nullptr, false);
    return document.is_object() && document.contains("version");
}

std::optional<std::vector<DataField>> parse_fields_sidecar(std::string_view bytes, std::string* fault) {
    auto fail = [fault](std::string why) -> std::optional<std::vector<DataField>> {
        if (fault != nullptr) *fault = std::move(why);
        return std::nullopt;
    };
    if (bytes.size() > FIELDS_SIDECAR_MAX_BYTES) return fail("it is larger than 1 MiB");
    // The value ends where its braces close; only white space may follow,
    // a NUL and what comes after it included.
    const std::size_t end = end_of_object(bytes);
    if (end != std::string_view::npos) {
        for (std::size_t i = end; i < bytes.size(); ++i)
            if (!json_space(bytes[i])) return fail("something other than white space follows its JSON value");
        bytes = bytes.substr(0, end);
    }
    const ordered_json document = ordered_json::parse(bytes, nullptr, false);
    if (document.is_discarded()) return fail("it is not JSON");
    if (!document.is_object()) return fail("it is not a JSON object");
    auto version = document.find("version");
    if (version == document.end() || !version->is_number_integer() ||
        version->get<long long>() != FIELDS_VERSION)
        return fail("its version is not 1");
    auto list = document.find("fields");
    if (list == document.end() || !list->is_array()) return fail("it has no list of fields");

    std::vector<DataField> fields;
    std::set<std::string> names;
    for (const ordered_json& entry : *list) {
        const std::string number = "field " + std::to_string(fields.size() + 1);
        if (!entry.is_object()) return fail(number + " is not an object");
        auto name = entry.find("name");
        if (name == entry.end() || !name->is_string()) return fail(number + " has no name");
        const std::string text = name->get<std::string>();
        if (c_name_fault(text) != nullptr)
            return fail(number + "'s name is not a C name");
        if (!names.insert(text).second) return fail("the name " + text + " is given twice");
        const auto row = coordinate(entry, "row", 0, LAST_DATA_FIELD_ROW);
        const auto col = coordinate(entry, "col", 0, LAST_DATA_FIELD_COL);
        if (!row || !col) return fail(text + " lies outside the screen");
        const auto width = coordinate(entry, "width", 1, LAST_DATA_FIELD_COL + 1 - *col);
        const auto height = coordinate(entry, "height", 1, LAST_DATA_FIELD_ROW + 1 - *row);
        if (!width || !height) return fail(text + " does not fit the screen");
        const DataField field{text, *row, *col, *width, *height};
        // F2 marks no field over another, nor one twice.
        for (const DataField& other : fields)
            if (overlap(field, other)) return fail(text + " overlaps " + other.name);
        fields.push_back(field);
    }
    return fields;
}
