// The status line: opening, writing and closing status_window, and the
// message that stands in its place until the next key.
#include <cstdio>
#include <cstring>

#include "canvas/canvas.h"
#include "canvas/canvas_internal.h"

namespace {

constexpr int16_t STATUS_ATTR = 2;
// Where the status text ends: the message reaches past it.
constexpr int16_t STATUS_TEXT_WIDTH = 72;
// The column of the character after "CHAR:", its last.
constexpr int16_t CHAR_COL = STATUS_TEXT_WIDTH - 1;

// Where the mark of unsaved changes stands, in the columns the status text
// leaves blank.
constexpr int16_t MARK_COL = 73;
constexpr char CHANGED_MARK[] = "*MOD*";
constexpr char NO_MARK[] = "     ";
static_assert(sizeof CHANGED_MARK == sizeof NO_MARK);

// Whether the line shows a message, so that the status text written next has
// to blank what the message left past the text's end.
bool message_on_line = false;
// Whether the line shows the mark; it is written only when that changes.
bool mark_on_line = false;

// The message over the whole text area of the line, blanks after it, so that
// nothing of the status text it replaces is left. One longer than the line
// shows "..." and its end: a message ends with its reason.
void write_message() {
    char line[sizeof status_message];
    const int width = window_width(&status_window);
    const char* text = status_message;
    const auto length = static_cast<int>(std::strlen(text));
    if (length > width && width > 3) {
        std::snprintf(line, sizeof line, "...%s", text + (length - (width - 3)));
        text = line;
    }
    char shown[sizeof status_message];
    std::snprintf(shown, sizeof shown, "%-*.*s", width, width, text);
    std::memcpy(line, shown, sizeof line);
    place_cursor(0, 0, &status_window);
    write_at(0, 0, line, &status_window);
    message_on_line = true;
    mark_on_line = false;
}

}  // namespace

bool status_line_open() {
    return status_window.saved_by_open != nullptr;
}

bool message_showing() {
    return status_message_given && status_message_keys == keys_taken();
}

void open_status_line(int16_t position) {
    define_window(&status_window, position == 1 ? 0 : 24, 0, 1, 80, &frame_none);
    status_window.save_under = 1;
    status_window.attr = STATUS_ATTR;
    status_window.options |= OPT_NO_FILL;
    open_window(&status_window);
    message_on_line = false;
    mark_on_line = false;
}

void show_message(const char* text) {
    std::snprintf(status_message, sizeof status_message, "%s", text);
    status_message_given = true;
    status_message_keys = keys_taken();
    if (status_line_open()) write_message();
    move_hardware_cursor(current_window);
}

void show_status(const char* mode, const char* instruction, int16_t character) {
    // A typed glyph shows as itself; the control keys below 31 as a blank.
    if (character >= KEY_GLYPH) character = typed_character(character);
    else if (character < 31) character = 32;
    if (status_line_open()) {
        if (message_showing()) {
            write_message();
        } else {
            place_cursor(0, 0, &status_window);
            write_formatted(&status_window,
                            "MODE: %10.10s  INSTRUCT: %14.14s   ROW: %2d   COL: %2d   CHAR: %c", mode,
                            instruction, current_window->row, current_window->col, character);
            // The character shows the pen: it is drawn in the pen's attribute.
            place_cursor(0, CHAR_COL, &status_window);
            put_char_in(static_cast<uint8_t>(character), current_pen().attribute, &status_window);
            if (message_on_line) {
                char blanks[sizeof status_message];
                const int rest = window_width(&status_window) - STATUS_TEXT_WIDTH;
                std::snprintf(blanks, sizeof blanks, "%*s", rest > 0 ? rest : 0, "");
                write_at(0, STATUS_TEXT_WIDTH, blanks, &status_window);
                message_on_line = false;
            }
            if (painting_changed() != mark_on_line) {
                mark_on_line = !mark_on_line;
                write_at(0, MARK_COL, mark_on_line ? CHANGED_MARK : NO_MARK, &status_window);
            }
        }
    }
    move_hardware_cursor(current_window);
}

int16_t close_status_line() {
    return close_window(&status_window);
}
