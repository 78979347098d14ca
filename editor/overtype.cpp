// The overtype editor and its table of command keys.
#include <cstring>

#include "drawing/drawing.h"
#include "editor/editor.h"
#include "editor/undo.h"
#include "screenfile/directory_list.h"
#include "screenfile/screenfile.h"

namespace {

constexpr int16_t TAB_WIDTH = 5;
constexpr const char* INSTRUCTION = "F1 FOR HELP";

void set_mode_text(const char* text) {
    const std::size_t length = strnlen(text, sizeof mode_text - 1);
    std::memcpy(mode_text, text, length);
    mode_text[length] = '\0';
}

// A drawing, block or row command: the mode goes back to overtype afterwards.
void run_drawing_command(void (*command)()) {
    command();
    set_mode_text("OVERTYPE");
}

bool ends_editor(KeyCode key) {
    return key == KEY_F7 || key == KEY_F10 || key == KEY_SHIFT_F10;
}

// Characters, the Alt keys that type box characters, and Backspace: a run of
// them with no other key between is one step of the history.
bool types(KeyCode key) {
    return key >= 32 || key == KEY_BACKSPACE || alt_key_character(key) != 0;
}

// The commands that change cells: each is one step of the history. The
// others (help, the file list, save, print, the mode) give the screen back
// as they found it.
bool changes_cells(KeyCode key) {
    switch (key) {
    case KEY_CTRL_BREAK: case KEY_DEL:
    case KEY_F3: case KEY_F4: case KEY_F5: case KEY_F6: case KEY_F8:
    case KEY_SHIFT_F3: case KEY_SHIFT_F4: case KEY_SHIFT_F5: case KEY_SHIFT_F6:
        return true;
    default:
        return false;
    }
}

// The cell under the cursor becomes a blank in the window attribute.
void blank_cell(Window* w) {
    const int16_t col = w->col;
    const int16_t row = w->row;
    put_char(' ', w);
    set_cursor(row, col, w);
}

// Acts on a negative key code; an Alt key comes back as the character it
// types, every other key as itself.
KeyCode run_command(KeyCode key) {
    Window* const w = current_window;
    if (move_cursor_key(w, key)) return key;
    switch (key) {
    case KEY_F1: show_help(); break;
    case KEY_F2: set_mode_text("DATA    "); break;
    case KEY_F3: run_drawing_command(insert_row); break;
    case KEY_F4: run_drawing_command(char_draw); break;
    case KEY_F5: run_drawing_command(box_draw); break;
    case KEY_F6: run_drawing_command(move_block); break;
    case KEY_F8: ascii_load(); break;
    case KEY_F9: ascii_save(); break;
    case KEY_SHIFT_F2: print_screen(); break;
    case KEY_SHIFT_F3: run_drawing_command(delete_row); break;
    case KEY_SHIFT_F4: run_drawing_command(line_draw); break;
    case KEY_SHIFT_F5: run_drawing_command(box_erase); break;
    case KEY_SHIFT_F6: run_drawing_command(copy_block); break;
    case KEY_SHIFT_F1: show_directory(); break;
    case KEY_DEL: blank_cell(w); break;
    case KEY_F7:
    case KEY_F10:
    case KEY_SHIFT_F10:
    case KEY_SHIFT_F7:
    case KEY_SHIFT_F8:
    case KEY_SHIFT_F9:
    case KEY_INS:
        break;
    case KEY_CTRL_BREAK: clear_window(w); break;
    default:
        if (const uint8_t character = alt_key_character(key)) return character;
        // The code of a key without a command goes to a redirected standard
        // output. On the console its digits would land in the painted cells
        // at the hardware cursor, and be saved with them.
        if (!stdout_is_console()) console_printf("%d", key);
        break;
    }
    return key;
}

void type_character(KeyCode key) {
    Window* const w = current_window;
    switch (key) {
    case KEY_BACKSPACE:
        if (w->col > 0) {
            --w->col;
            put_char(' ', w);
            --w->col;
        }
        break;
    case KEY_TAB:
        // A tab that would pass column 78 does nothing at all.
        if (w->col < LAST_PAINT_COL - TAB_WIDTH + 1) w->col = static_cast<int16_t>(w->col + TAB_WIDTH);
        break;
    case KEY_ENTER:
        w->col = 0;
        if (w->row < LAST_PAINT_ROW) ++w->row;
        break;
    case KEY_CTRL_Z: undo_step(&edit_history); break;
    case KEY_CTRL_Y: redo_step(&edit_history); break;
    default:
        if (const uint8_t character = typed_character(key)) {
            put_char(character, w);
            if (w->col > LAST_PAINT_COL) w->col = LAST_PAINT_COL;
        }
        break;
    }
}

}  // namespace

KeyCode overtype_editor() {
    current_window = &main_window;
    main_window.options |= OPT_NO_FILL;
    open_status_line(2);
    set_mode_text("OVERTYPE");
    show_status(mode_text, INSTRUCTION, 32);
    place_cursor(0, 0, current_window);

    KeyCode key = 0;
    while (!ends_editor(key)) {
        key = read_key();
        // A command that changes cells is a step of its own (none when it
        // happens to change no cell); any key but typing ends a typing run.
        const bool typing = types(key);
        if (typing) {
            begin_cursor_row_step(&edit_history);
        } else {
            end_step(&edit_history);
        }
        if (key < 0) {
            const bool command = changes_cells(key);
            if (command) begin_step(&edit_history);
            key = run_command(key);
            if (command) end_step(&edit_history);
            move_hardware_cursor(current_window);
        }
        if (key > 0) {
            type_character(key);
            move_hardware_cursor(current_window);
        }
        show_status(mode_text, INSTRUCTION, key);
        move_hardware_cursor(current_window);
    }
    close_status_line();
    return key;
}
