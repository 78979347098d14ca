// The fields as the JSON list the sidecar and the json format share. Only
// the formats' own files include it: the JSON library is theirs.
#pragma once

#include <nlohmann/json.hpp>

#include <vector>

#include "formats/screen.h"

// [{"name": …, "row": …, "col": …, "width": …, "height": …}, …] in the
// fields' order.
inline nlohmann::ordered_json fields_json(const std::vector<DataField>& fields) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const DataField& field : fields)
        list.push_back({{"name", field.name},
                        {"row", field.row},
                        {"col", field.col},
                        {"width", field.width},
                        {"height", field.height}});
    return list;
}
