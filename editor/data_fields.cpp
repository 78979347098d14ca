// F2: marks a data field, or renames or deletes the one under the cursor.
#include <algorithm>

#include "drawing/marking.h"
#include "editor/editor.h"
#include "screenfile/screenfile.h"

namespace {

bool overlaps(int16_t top, int16_t left, int16_t bottom, int16_t right) {
    return std::any_of(data_fields.begin(), data_fields.end(), [&](const DataField& f) {
        return f.row <= bottom && f.row + f.height > top && f.col <= right && f.col + f.width > left;
    });
}

void change_data_field(const DataField& field) {
    const auto index = &field - data_fields.data();
    switch (data_field_choice_dialog(field)) {
    case DATA_FIELD_RENAME: {
        std::string name;
        if (data_field_name_dialog(name, &field) == DIALOG_CHOSEN) data_fields[static_cast<std::size_t>(index)].name = name;
        break;
    }
    case DATA_FIELD_DELETE:
        data_fields.erase(data_fields.begin() + index);
        break;
    case DATA_FIELD_LEFT_ALONE:
        break;
    }
}

}  // namespace

void mark_data_field() {
    set_mode_text("DATA    ");
    Window* const w = current_window;
    if (const DataField* field = data_field_at(w->row, w->col)) {
        change_data_field(*field);
        return;
    }
    const Mark start = cursor_mark();
    const std::optional<Corners> corners = prompt_corners("DATA    ", "F2 MARK UL", "F2 MARK LR", KEY_F2);
    if (!corners) return;
    // A field lies over the painting: the corners get back the cells they
    // held before their highlight, and the cursor goes back to where F2 began.
    give_up_marks(start, {corners->first, corners->second});
    const auto top = std::min(corners->first.row, corners->second.row);
    const auto bottom = std::max(corners->first.row, corners->second.row);
    const auto left = std::min(corners->first.col, corners->second.col);
    const auto right = std::max(corners->first.col, corners->second.col);
    if (overlaps(top, left, bottom, right)) {
        show_message("Fields do not overlap: no field was marked");
        return;
    }
    std::string name;
    if (data_field_name_dialog(name, nullptr) != DIALOG_CHOSEN) return;
    data_fields.push_back({name, top, left, static_cast<int16_t>(right - left + 1), static_cast<int16_t>(bottom - top + 1)});
    place_cursor(top, left, w);
}
