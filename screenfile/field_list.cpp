// The Shift-F9 list of the painting's data fields, picked from to move the
// editor's cursor.
#include <algorithm>
#include <cstdio>
#include <string>

#include "canvas/canvas.h"
#include "screenfile/directory_list.h"

namespace {

constexpr uint8_t HIGHLIGHT_ATTR = 2;

// The text area of the list window is 21 rows: the heading, a page of
// fields, and the keys on the last row.
constexpr int16_t HEADING_ROW = 0;
constexpr int16_t FIRST_ENTRY_ROW = 1;
constexpr std::size_t PAGE_SIZE = 19;
constexpr int16_t FOOTER_ROW = FIRST_ENTRY_ROW + static_cast<int16_t>(PAGE_SIZE);
constexpr int16_t ENTRY_WIDTH = 56;   // as wide as the heading
constexpr char KEYS_TEXT[] = "Arrows choose, Enter goes to the field, Esc goes back.";
constexpr char NO_FIELDS[] = "No data fields: F2 marks one";
constexpr std::size_t NO_ENTRY = static_cast<std::size_t>(-1);

int16_t entry_row(std::size_t index) {
    return static_cast<int16_t>(FIRST_ENTRY_ROW + static_cast<int16_t>(index % PAGE_SIZE));
}

void write_entry(Window* w, std::size_t index, bool highlighted) {
    const DataField& field = data_fields[index];
    char text[80];
    std::snprintf(text, sizeof text, "%-30s %5d %6d %5d %6d", field.name.c_str(), field.row, field.col,
                  field.width, field.height);
    const uint8_t attr = w->attr;
    if (highlighted) w->attr = HIGHLIGHT_ATTR;
    write_at(entry_row(index), 0, text, w);
    w->attr = attr;
}

void write_page(Window* w, std::size_t highlighted) {
    clear_window(w);
    char heading[80];
    std::snprintf(heading, sizeof heading, "%-30s %5s %6s %5s %6s", "Name", "Row", "Column", "Width", "Height");
    write_at(HEADING_ROW, 0, heading, w);
    const std::size_t first = highlighted / PAGE_SIZE * PAGE_SIZE;
    const std::size_t end = std::min(data_fields.size(), first + PAGE_SIZE);
    for (std::size_t i = first; i < end; ++i) write_entry(w, i, i == highlighted);
    const std::size_t pages = (data_fields.size() + PAGE_SIZE - 1) / PAGE_SIZE;
    std::string footer = KEYS_TEXT;
    if (pages > 1)
        footer = "Page " + std::to_string(first / PAGE_SIZE + 1) + " of " + std::to_string(pages) + ".  " + footer;
    write_at(FOOTER_ROW, 0, footer.c_str(), w);
}

// The field of the page showing `at` under the cell a mouse press names, or
// NO_ENTRY. Pre: the list window is open.
std::size_t entry_at(const Window& w, std::size_t at, const MouseReport& m) {
    const int row = m.row - w.top - FIRST_ENTRY_ROW;
    const int col = m.col - w.left;
    if (row < 0 || row >= static_cast<int>(PAGE_SIZE) || col < 0 || col >= ENTRY_WIDTH) return NO_ENTRY;
    const std::size_t index = at / PAGE_SIZE * PAGE_SIZE + static_cast<std::size_t>(row);
    return index < data_fields.size() ? index : NO_ENTRY;
}

// The highlight after `key`, from `at` among `count` fields.
std::size_t moved(std::size_t at, std::size_t count, KeyCode key) {
    switch (key) {
    case KEY_UP: return at > 0 ? at - 1 : at;
    case KEY_DOWN: return at + 1 < count ? at + 1 : at;
    case KEY_HOME: return 0;
    case KEY_END: return count - 1;
    case KEY_PGUP: return at >= PAGE_SIZE ? at - PAGE_SIZE : 0;
    case KEY_PGDN: return std::min(at + PAGE_SIZE, count - 1);
    default: return at;
    }
}

}  // namespace

void show_field_list() {
    if (data_fields.empty()) {
        show_message(NO_FIELDS);
        return;
    }
    Window* const editor = current_window;
    Window list;
    define_window(&list, 1, 0, 23, 80, &frame_double);
    list.save_under = 1;
    list.title = " Data fields ";
    list.options |= OPT_NO_FILL;
    if (!try_open_window(&list)) return;
    const std::size_t count = data_fields.size();
    std::size_t at = 0;
    std::size_t picked = NO_ENTRY;
    write_page(&list, at);
    for (;;) {
        place_cursor(entry_row(at), 0, &list);
        const Event event = read_list_event();
        if (event.kind == InputKind::mouse) {
            // A click on a field picks it as Enter there would.
            if (event.mouse.button != MouseButton::left) continue;
            picked = entry_at(list, at, event.mouse);
            if (picked != NO_ENTRY) break;
            continue;
        }
        const KeyCode key = event_key(event);
        if (key == KEY_ENTER) {
            picked = at;
            break;
        }
        if (key == KEY_ESC) break;
        const std::size_t next = moved(at, count, key);
        if (next == at) continue;
        if (next / PAGE_SIZE != at / PAGE_SIZE) {
            write_page(&list, next);
        } else {
            write_entry(&list, at, false);
            write_entry(&list, next, true);
        }
        at = next;
    }
    close_window(&list);
    current_window = editor;
    if (picked != NO_ENTRY) place_cursor(data_fields[picked].row, data_fields[picked].col, editor);
}
