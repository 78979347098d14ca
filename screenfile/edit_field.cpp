// The text entry field of the dialogs.
#include <cstdio>
#include <cstring>
#include <vector>

#include "canvas/canvas.h"
#include "screenfile/directory_list.h"
#include "screenfile/screenfile.h"
#include "screenfile/screenfile_internal.h"

namespace {

// Logical attribute of the selected text: the highlight of marked cells.
constexpr uint8_t SELECTED_ATTR = 2;

// The marks beside a scrolling field while text is hidden on that side.
constexpr uint8_t HIDDEN_LEFT_MARK = 0x11;    // a triangle pointing left
constexpr uint8_t HIDDEN_RIGHT_MARK = 0x10;   // a triangle pointing right

struct Entry {
    char* text;
    int16_t max;
    Window* window;
    int16_t row;
    int16_t col;
    // The cells shown, and the position shown in the first of them. A field
    // narrower than max scrolls: it is drawn whole after every key.
    int16_t width;
    int16_t first;
    bool scrolls;
    // The text given at the start, shown highlighted, until a key moves the
    // cursor or edits: typing then replaces it whole, Backspace and Del
    // remove it whole.
    bool selected;
    void (*on_change)();
};

// The position the cursor shows: the position itself, or the last one
// when the text is full and the position is past it.
int16_t cursor_cell(const Entry& f) {
    return field_position < f.max - 1 ? field_position : static_cast<int16_t>(f.max - 1);
}

void cursor_to_position(const Entry& f) {
    set_cursor(f.row, static_cast<int16_t>(f.col + cursor_cell(f) - f.first), f.window);
}

void show_cell(const Entry& f, int16_t cell, uint8_t character) {
    set_cursor(f.row, static_cast<int16_t>(f.col + cell), f.window);
    repeat_across(character, 1, f.window);
}

// A scrolling field is drawn whole by show_view instead.
void show_at(const Entry& f, int16_t position, uint8_t character) {
    if (!f.scrolls) show_cell(f, position, character);
}

// Scrolls a scrolling field so that the cursor's cell is shown and no cell
// stays empty while text is hidden on the left, then draws its cells and
// the marks beside it.
void show_view(Entry& f) {
    if (!f.scrolls) return;
    const int16_t cell = cursor_cell(f);
    if (cell < f.first) f.first = cell;
    if (cell >= f.first + f.width) f.first = static_cast<int16_t>(cell - f.width + 1);
    const int16_t last = field_length < f.max - 1 ? field_length : static_cast<int16_t>(f.max - 1);
    if (f.first > 0 && last - f.first + 1 < f.width)
        f.first = static_cast<int16_t>(last - f.width + 1 > 0 ? last - f.width + 1 : 0);
    const uint8_t attr = f.window->attr;
    for (int16_t i = 0; i < f.width; ++i) {
        const int16_t position = static_cast<int16_t>(f.first + i);
        const bool character = position < field_length;
        f.window->attr = f.selected && character ? SELECTED_ATTR : attr;
        show_cell(f, i, character ? static_cast<uint8_t>(f.text[position]) : ' ');
    }
    f.window->attr = attr;
    show_cell(f, -1, f.first > 0 ? HIDDEN_LEFT_MARK : ' ');
    show_cell(f, f.width, field_length > f.first + f.width ? HIDDEN_RIGHT_MARK : ' ');
}

// Shows the text from `from` to its end, and a blank in the cell after it
// (the cell the last character stood in before a removal).
void show_rest(const Entry& f, int16_t from) {
    for (int16_t i = from; i < field_length; ++i) show_at(f, i, static_cast<uint8_t>(f.text[i]));
    if (field_length < f.max) show_at(f, field_length, ' ');
}

void show_selection(Entry& f, bool selected) {
    f.selected = selected;
    if (f.scrolls) {
        show_view(f);
        return;
    }
    const uint8_t attr = f.window->attr;
    if (selected) f.window->attr = SELECTED_ATTR;
    for (int16_t i = 0; i < field_length; ++i) show_at(f, i, static_cast<uint8_t>(f.text[i]));
    f.window->attr = attr;
}

void changing(Entry& f) {
    if (f.on_change == nullptr) return;
    f.on_change();
    f.on_change = nullptr;
}

// Removes the character at `at`; the position goes to `at`.
void remove_at(Entry& f, int16_t at) {
    changing(f);
    std::memmove(f.text + at, f.text + at + 1, static_cast<std::size_t>(field_length - at));
    --field_length;
    field_position = at;
    show_rest(f, at);
}

void remove_selection(Entry& f) {
    changing(f);
    for (int16_t i = 0; i < field_length; ++i) show_at(f, i, ' ');
    f.selected = false;
    f.text[0] = '\0';
    field_length = 0;
    field_position = 0;
}

void type(Entry& f, char c) {
    changing(f);
    if (f.selected) remove_selection(f);
    if (field_position < field_length) {
        f.text[field_position] = c;
        show_at(f, field_position, static_cast<uint8_t>(c));
        ++field_position;
    } else if (field_length < f.max) {
        f.text[field_position] = c;
        f.text[field_position + 1] = '\0';
        show_at(f, field_position, static_cast<uint8_t>(c));
        ++field_length;
        ++field_position;
    } else {
        f.text[f.max - 1] = c;
        show_at(f, static_cast<int16_t>(f.max - 1), static_cast<uint8_t>(c));
    }
}

// A key that moves the cursor ends the selection first.
void unselect(Entry& f) {
    if (f.selected) show_selection(f, false);
}

// The list of the files the field could name; the name picked there takes
// the place of the text, with the cursor after it.
void pick_listed_name(Entry& f) {
    char name[sizeof file_name];
    if (!choose_file_name(name)) return;
    remove_selection(f);
    const std::size_t length = strnlen(name, static_cast<std::size_t>(f.max));
    std::memcpy(f.text, name, length);
    f.text[length] = '\0';
    field_length = static_cast<int16_t>(length);
    field_position = field_length;
    show_rest(f, 0);
}

// A paste types the characters the field takes, as typing them would; a
// line break, a tab or any other character is refused, and a message says
// how many were.
void paste(Entry& f, const std::vector<uint16_t>& text, const char* allowed) {
    int refused = 0;
    for (const uint16_t word : text) {
        const KeyCode key = key_code_of(word);
        if (key > 0 && key <= 255 && std::strchr(allowed, key) != nullptr) {
            type(f, static_cast<char>(key));
        } else {
            ++refused;
        }
    }
    if (refused == 0) return;
    char message[80];
    std::snprintf(message, sizeof message, "%d PASTED CHARACTER%s THE FIELD DOES NOT TAKE LEFT OUT", refused,
                  refused == 1 ? "" : "S");
    show_message(message);
    // Shown now where the status line is open; the field keeps the cursor.
    if (status_line_open()) show_status(mode_text, "", 32);
}

}  // namespace

namespace {

EntryEnd run_field(char* text, int16_t max, int16_t width, Window* window, int16_t row, int16_t col,
                   const char* allowed, void (*on_change)()) {
    field_position = 0;
    if (max < 1) {
        field_length = static_cast<int16_t>(std::strlen(text));
        place_cursor(row, col, window);
        return ENTRY_NO_ROOM;
    }
    const std::size_t length = strnlen(text, static_cast<std::size_t>(max));
    text[length] = '\0';
    field_length = static_cast<int16_t>(length);
    place_cursor(row, col, window);

    const bool scrolls = width >= 1 && width < max;
    Entry f{text, max, window, row, col, scrolls ? width : max, 0, scrolls, false, on_change};
    show_selection(f, field_length > 0);
    show_view(f);
    cursor_to_position(f);
    move_hardware_cursor(window);

    for (;;) {
        // A paste types into the field; a click is ignored on purpose: the
        // field keeps its cursor to the keys.
        const Event event = read_event({MouseUse::ignored, PasteUse::taken});
        if (event.kind == InputKind::paste) {
            paste(f, event.text, allowed);
            show_view(f);
            cursor_to_position(f);
            move_hardware_cursor(window);
            continue;
        }
        const KeyCode key = event_key(event);
        switch (key) {
        case KEY_ENTER:
        case KEY_ESC:
            unselect(f);
            cursor_to_position(f);
            move_hardware_cursor(window);
            return key == KEY_ENTER ? ENTRY_ENTERED : ENTRY_ESCAPED;
        case KEY_LEFT:
            unselect(f);
            // From past the last cell of a full text the cursor is on the last
            // cell already, so one cell left is two positions back.
            if (field_position > 0)
                field_position = static_cast<int16_t>(field_position - (field_position == max && max > 1 ? 2 : 1));
            break;
        case KEY_RIGHT:
            unselect(f);
            if (field_position < field_length)
                field_position = static_cast<int16_t>(
                    field_position + (field_position + 2 == max && field_length == max ? 2 : 1));
            break;
        case KEY_HOME:
            unselect(f);
            field_position = 0;
            break;
        case KEY_END:
            unselect(f);
            field_position = field_length;
            break;
        case KEY_BACKSPACE:
            if (f.selected) remove_selection(f);
            else if (field_position > 0) remove_at(f, static_cast<int16_t>(field_position - 1));
            break;
        case KEY_DEL:
            // Past the last cell of a full text the cursor shows the last
            // character: that one goes.
            if (f.selected) remove_selection(f);
            else if (field_position == max) remove_at(f, static_cast<int16_t>(max - 1));
            else if (field_position < field_length) remove_at(f, field_position);
            break;
        case KEY_SHIFT_F1:
        case KEY_TAB:   // for keyboards and terminals that give no Shift-F1
            if (text == file_name) pick_listed_name(f);
            break;
        default:
            // A typed glyph (KEY_GLYPH and up) is no character of the field.
            if (key > 0 && key <= 255 && std::strchr(allowed, key) != nullptr) type(f, static_cast<char>(key));
            break;
        }
        show_view(f);
        cursor_to_position(f);
        move_hardware_cursor(window);
    }
}

}  // namespace

EntryEnd edit_field_noting(char* text, int16_t max, Window* window, int16_t row, int16_t col, const char* allowed,
                           void (*on_change)()) {
    return run_field(text, max, max, window, row, col, allowed, on_change);
}

EntryEnd edit_field(char* text, int16_t max, Window* window, int16_t row, int16_t col, const char* allowed) {
    return run_field(text, max, max, window, row, col, allowed, nullptr);
}

EntryEnd edit_scrolling_field(char* text, int16_t max, int16_t width, Window* window, int16_t row, int16_t col,
                              const char* allowed, void (*on_change)()) {
    return run_field(text, max, width, window, row, col, allowed, on_change);
}
