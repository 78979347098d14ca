// The data fields' sidecar as text: `NAME.fields` beside a text file holds
// JSON of the form {"version": 1, "fields": [{"name": …, "row": …, "col": …,
// "width": …, "height": …}]}. Pure functions over bytes; reading and writing
// the file is the screen-file commands' work.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/screen.h"

// The sidecar's bytes for `fields`, in their order.
std::string format_fields_sidecar(const std::vector<DataField>& fields);
// The fields of a sidecar, each a unique C name (c_name_fault) lying wholly
// in rows 0 to 22 and columns 0 to 79; nullopt when anything is wrong, with
// the reason in `fault` (when given): never part of the fields.
std::optional<std::vector<DataField>> parse_fields_sidecar(std::string_view bytes, std::string* fault);
// Whether `bytes` is a JSON object with a "version" key: a sidecar this
// program wrote, which a save without fields may remove.
bool fields_sidecar_has_version(std::string_view bytes);
