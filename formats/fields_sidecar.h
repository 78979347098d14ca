// The data fields' sidecar as text: `NAME.fields` beside a text file holds
// JSON of the form {"version": 1, "fields": [{"name": …, "row": …, "col": …,
// "width": …, "height": …}]}. Pure functions over bytes; reading and writing
// the file is the screen-file commands' work.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/screen.h"

// The sidecar's bytes for `fields`, in their order.
std::string format_fields_sidecar(const std::vector<DataField>& fields);
// The most bytes a sidecar may have; a larger one is refused unread.
constexpr std::size_t FIELDS_SIDECAR_MAX_BYTES = std::size_t{1} << 20;
// The fields of a sidecar, each a unique C name (c_name_fault) lying wholly
// in rows 0 to 22 and columns 0 to 79, no two of them overlapping (as F2
// marks them), in one JSON value with nothing but white space after it, in
// at most FIELDS_SIDECAR_MAX_BYTES; nullopt when anything is wrong, with the
// reason in `fault` (when given): never part of the fields.
std::optional<std::vector<DataField>> parse_fields_sidecar(std::string_view bytes, std::string* fault);
// Whether `bytes` is a JSON object with a "version" key: a sidecar this
// program wrote, which a save without fields may remove.
bool fields_sidecar_has_version(std::string_view bytes);
