// The data fields and how row and block edits carry them along.
#include <algorithm>

#include "canvas/canvas.h"
#include "canvas/canvas_internal.h"
#include "machine/machine.h"

namespace {

// Carries data_fields through row and block edits and draws them as a screen overlay. The edits
// change only the list, so the overlay follows at the next show_field_overlay; fields_overlaid
// records whether one is set.
int16_t bottom(const DataField& field) {
    return static_cast<int16_t>(field.row + field.height - 1);
}

}  // namespace

void show_field_overlay() {
    // Typing calls this after every key: with no fields there is nothing to build.
    if (data_fields.empty()) {
        hide_field_overlay();
        return;
    }
    ScreenOverlay overlay;
    // -1 matches no row, as r starts at 0 or above.
    const int16_t status_row = status_line_open() ? status_window.top : -1;
    const int cols = std::min(visible_columns(), OVERLAY_COLS);
    for (const DataField& field : data_fields) {
        for (int r = std::max<int>(field.row, 0); r <= bottom(field) && r < OVERLAY_ROWS; ++r) {
            if (r == status_row) continue;
            for (int c = std::max<int>(field.col, 0); c < field.col + field.width && c < cols; ++c)
                overlay.cells[r][c] = true;
        }
    }
    set_screen_overlay(overlay);
    fields_overlaid = true;
}

void hide_field_overlay() {
    if (!fields_overlaid) return;
    set_screen_overlay(ScreenOverlay{});
    fields_overlaid = false;
}

const DataField* data_field_at(int16_t row, int16_t col) {
    // Where fields overlap, the one marked first is returned.
    for (const DataField& field : data_fields)
        if (row >= field.row && row <= bottom(field) && col >= field.col && col < field.col + field.width)
            return &field;
    return nullptr;
}

void fields_insert_row(int16_t row) {
    for (DataField& field : data_fields) {
        // Inserting at row 5 moves a field on rows 5 to 6 to rows 6 to 7, and stretches one on
        // rows 3 to 6 to rows 3 to 7.
        if (field.row >= row)
            ++field.row;
        else if (bottom(field) >= row)
            ++field.height;
    }
    std::erase_if(data_fields, [](const DataField& field) { return bottom(field) > LAST_DATA_FIELD_ROW; });
}

void fields_delete_row(int16_t row) {
    // Dropping comes before shifting: with row 5 deleted, a field starting on row 6 moves to row 5
    // and would otherwise be dropped too.
    std::erase_if(data_fields, [row](const DataField& field) { return field.row <= row && bottom(field) >= row; });
    for (DataField& field : data_fields)
        if (field.row > row) --field.row;
}

void fields_move_block(int16_t top, int16_t left, int16_t nrows, int16_t ncols, int16_t to_row,
                       int16_t to_col) {
    const auto inside = [&](const DataField& field) {
        // bottom is the field's last row, hence the strict comparison; col + width is one past its
        // last column, hence <=.
        return field.row >= top && bottom(field) < top + nrows && field.col >= left &&
               field.col + field.width <= left + ncols;
    };
    for (DataField& field : data_fields) {
        if (!inside(field)) continue;
        field.row = static_cast<int16_t>(field.row - top + to_row);
        field.col = static_cast<int16_t>(field.col - left + to_col);
        // Uses the row just assigned: a field landing on the last allowed row keeps height 1, one
        // landing lower gets 0 or less and is erased below.
        field.height = static_cast<int16_t>(std::min<int>(field.height, LAST_DATA_FIELD_ROW + 1 - field.row));
        field.width = static_cast<int16_t>(std::min<int>(field.width, LAST_DATA_FIELD_COL + 1 - field.col));
    }
    std::erase_if(data_fields, [](const DataField& field) { return field.height < 1 || field.width < 1; });
}
