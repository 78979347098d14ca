#include <cstring>

#include "screenfile/screenfile.h"

int16_t field_position = 0;
int16_t field_length = 0;

namespace {

struct Field {
    char* text;
    int16_t max;
    Window* window;
    int16_t row;
    int16_t col;
};

// The cursor stands on the cell of the position, or on the last cell when
// the text is full and the position is past it.
void cursor_to_position(const Field& f) {
    const int16_t cell = field_position < f.max - 1 ? field_position : static_cast<int16_t>(f.max - 1);
    set_cursor(f.row, static_cast<int16_t>(f.col + cell), f.window);
}

void show_at(const Field& f, int16_t position, uint8_t character) {
    set_cursor(f.row, static_cast<int16_t>(f.col + position), f.window);
    repeat_across(character, 1, f.window);
}

void type(const Field& f, char c) {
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

}  // namespace

int16_t edit_field(char* text, int16_t max, Window* window, int16_t row, int16_t col, const char* allowed) {
    field_position = 0;
    if (max < 1) {
        field_length = static_cast<int16_t>(std::strlen(text));
        place_cursor(row, col, window);
        return 0;
    }
    const std::size_t length = strnlen(text, static_cast<std::size_t>(max));
    text[length] = '\0';
    field_length = static_cast<int16_t>(length);
    place_cursor(row, col, window);

    const Field f{text, max, window, row, col};
    // The text given when the entry starts is shown: Enter accepts it and
    // typing goes over it from the first cell.
    for (int16_t i = 0; i < field_length; ++i) show_at(f, i, static_cast<uint8_t>(text[i]));
    cursor_to_position(f);
    move_hardware_cursor(window);

    for (;;) {
        const KeyCode key = read_key();
        if (key == KEY_ENTER) return KEY_ENTER;
        if (key == KEY_ESC) return -KEY_ESC;
        if (key == KEY_LEFT) {
            // From past the last cell of a full text the cursor is on the last
            // cell already, so one cell left is two positions back.
            if (field_position > 0)
                field_position = static_cast<int16_t>(field_position - (field_position == max && max > 1 ? 2 : 1));
        } else if (key == KEY_RIGHT) {
            if (field_position < field_length)
                field_position = static_cast<int16_t>(
                    field_position + (field_position + 2 == max && field_length == max ? 2 : 1));
        } else if (key == KEY_BACKSPACE && field_position == field_length && field_position > 0) {
            --field_length;
            text[field_length] = '\0';
            field_position = field_length;
            show_at(f, field_position, ' ');
        } else if (key > 0 && std::strchr(allowed, key) != nullptr) {
            type(f, static_cast<char>(key));
        }
        cursor_to_position(f);
        move_hardware_cursor(window);
    }
}
