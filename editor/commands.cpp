// The overtype editor's table of command keys and the small commands that
// have no subsystem of their own.
#include <array>
#include <cstring>

#include "drawing/drawing.h"
#include "editor/editor.h"
#include "editor/undo.h"
#include "screenfile/directory_list.h"
#include "screenfile/screenfile.h"

namespace {

// The cell under the cursor becomes a blank in the window attribute.
void blank_cell() {
    Window* const w = current_window;
    const int16_t col = w->col;
    const int16_t row = w->row;
    put_char(' ', w);
    set_cursor(row, col, w);
}

void clear_painting() {
    clear_window(current_window);
    data_fields.clear();
}

void undo_painting() {
    undo_step(&edit_history);
}

void redo_painting() {
    redo_step(&edit_history);
}

// F7 after the editor has closed: the file (F7 remembers its own name), the
// procedure's name, the text.
// F7 runs after the editor has closed its status line: the line is open
// again while the dialogs ask, so that it can name their keys.
void save_c_procedure() {
    open_status_line(2);
    export_with_dialogs(*find_export_format("c-conio"));
    close_status_line();
}

[[noreturn]] void leave_program() {
    place_cursor(0, 0, current_window);
    clear_screen();
    machine_exit(0);
}

// Every command key of the editor, once. A new command is one row here plus
// the function it runs (declared in its subsystem's header, or a small one
// above): give the key, the function and its traits:
//   CHANGES_CELLS     the command paints: it runs as one step of the undo
//                     history (without it an undo skips the command's cells);
//   BACK_TO_OVERTYPE  the mode text is "OVERTYPE" afterwards;
//   ENDS_EDITOR       the editor returns the key, and the function runs
//                     after it, with the status line closed; the editor
//                     then starts again with the cursor where it was,
//   HOMES_CURSOR      or at row 0, column 0 with this trait too;
//   ASKS_TO_LEAVE     with unsaved changes the key first asks whether to
//                     leave without saving.
// A row with no function is a key that does nothing and prints nothing.
// The cursor keys (move_cursor_key) and the Alt keys (alt_key_table) are
// the canvas's; every key in neither place nor here prints its code to a
// redirected standard output. A key listed twice does not compile.
constexpr EditorCommand table[] = {
    {KEY_F1, show_help, 0},
    {KEY_F2, mark_data_field, CHANGES_CELLS},
    {KEY_F3, insert_row, CHANGES_CELLS | BACK_TO_OVERTYPE},
    {KEY_F4, char_draw, CHANGES_CELLS | BACK_TO_OVERTYPE},
    {KEY_F5, box_draw, CHANGES_CELLS | BACK_TO_OVERTYPE},
    {KEY_F6, move_block, CHANGES_CELLS | BACK_TO_OVERTYPE},
    {KEY_F7, save_c_procedure, ENDS_EDITOR},
    {KEY_F8, ascii_load, CHANGES_CELLS},
    {KEY_F9, ascii_save, 0},
    {KEY_F10, leave_program, ENDS_EDITOR | ASKS_TO_LEAVE},
    {KEY_SHIFT_F1, show_directory, 0},
    {KEY_SHIFT_F2, print_screen, 0},
    {KEY_SHIFT_F3, delete_row, CHANGES_CELLS | BACK_TO_OVERTYPE},
    {KEY_SHIFT_F4, line_draw, CHANGES_CELLS | BACK_TO_OVERTYPE},
    {KEY_SHIFT_F5, box_erase, CHANGES_CELLS | BACK_TO_OVERTYPE},
    {KEY_SHIFT_F6, copy_block, CHANGES_CELLS | BACK_TO_OVERTYPE},
    {KEY_SHIFT_F7, export_menu, 0},
    {KEY_SHIFT_F8, copy_out, 0},
    {KEY_SHIFT_F9, show_field_list, 0},
    {KEY_SHIFT_F10, nullptr, ENDS_EDITOR | HOMES_CURSOR},
    {KEY_INS, nullptr, 0},
    {KEY_DEL, blank_cell, CHANGES_CELLS},
    {KEY_CTRL_BREAK, clear_painting, CHANGES_CELLS},
    {KEY_CTRL_Z, undo_painting, 0},
    {KEY_CTRL_Y, redo_painting, 0},
};

// Key codes run from -255 (the negated highest scan code) to 255.
constexpr int KEY_CODE_SPAN = 511;
constexpr int KEY_CODE_OFFSET = 255;
constexpr uint8_t NO_COMMAND = 0xFF;
static_assert(std::size(table) < NO_COMMAND);

// The row of each key code, or NO_COMMAND: one step for every key read.
constexpr std::array<uint8_t, KEY_CODE_SPAN> make_index() {
    std::array<uint8_t, KEY_CODE_SPAN> index{};
    index.fill(NO_COMMAND);
    for (std::size_t row = 0; row < std::size(table); ++row) {
        const int slot = table[row].key + KEY_CODE_OFFSET;
        // Not a constant expression, so a key out of range or listed twice
        // stops the compilation here.
        if (slot < 0 || slot >= KEY_CODE_SPAN || index[static_cast<std::size_t>(slot)] != NO_COMMAND) throw "bad key";
        index[static_cast<std::size_t>(slot)] = static_cast<uint8_t>(row);
    }
    return index;
}
constexpr std::array<uint8_t, KEY_CODE_SPAN> command_index = make_index();

}  // namespace

std::span<const EditorCommand> editor_commands() {
    return table;
}

const EditorCommand* find_command(KeyCode key) {
    const int slot = key + KEY_CODE_OFFSET;
    if (slot < 0 || slot >= KEY_CODE_SPAN) return nullptr;
    const uint8_t row = command_index[static_cast<std::size_t>(slot)];
    return row == NO_COMMAND ? nullptr : &table[row];
}

void leave_from_any_state() {
    LeaveRoute route;
    route.unsaved = painting_changed;
    route.question = leave_question;
    route.leave = leave_program;
    set_leave_route(route);
}

void set_mode_text(const char* text) {
    const std::size_t length = strnlen(text, sizeof mode_text - 1);
    std::memcpy(mode_text, text, length);
    mode_text[length] = '\0';
}
