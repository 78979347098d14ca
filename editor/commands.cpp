// The overtype editor's table of command keys and the small commands that
// have no subsystem of their own.
#include <array>
#include <cstring>
#include <string>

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
    const std::string written = export_with_dialogs(*find_export_format("c-conio"));
    // The painting is kept after the file F7 wrote when the program is ended.
    if (!written.empty()) note_named_file(written.c_str());
    close_status_line();
}

[[noreturn]] void leave_program() {
    place_cursor(0, 0, current_window);
    clear_screen();
    machine_exit(0);
}

// The keys as the help screen writes them. F11 is scan code 133, Shift-F11
// 135.
struct KeyLabel {
    KeyCode key;
    const char* label;
};
constexpr KeyLabel key_labels[] = {
    {KEY_F1, "F1"}, {KEY_F2, "F2"}, {KEY_F3, "F3"}, {KEY_F4, "F4"}, {KEY_F5, "F5"}, {KEY_F6, "F6"},
    {KEY_F7, "F7"}, {KEY_F8, "F8"}, {KEY_F9, "F9"}, {KEY_F10, "F10"}, {-133, "F11"}, {KEY_F12, "F12"},
    {KEY_SHIFT_F1, "S-F1"}, {KEY_SHIFT_F2, "S-F2"}, {KEY_SHIFT_F3, "S-F3"}, {KEY_SHIFT_F4, "S-F4"},
    {KEY_SHIFT_F5, "S-F5"}, {KEY_SHIFT_F6, "S-F6"}, {KEY_SHIFT_F7, "S-F7"}, {KEY_SHIFT_F8, "S-F8"},
    {KEY_SHIFT_F9, "S-F9"}, {KEY_SHIFT_F10, "S-F10"}, {-135, "S-F11"}, {KEY_SHIFT_F12, "S-F12"},
    {KEY_INS, "INS"}, {KEY_DEL, "DEL"},
    // Ctrl-Break is Ctrl-C on a terminal, and the help says so.
    {KEY_CTRL_BREAK, "CTRL-C"},
    {1, "CTRL-A"}, {2, "CTRL-B"}, {4, "CTRL-D"}, {5, "CTRL-E"}, {6, "CTRL-F"}, {7, "CTRL-G"},
    {10, "CTRL-J"}, {KEY_CTRL_K, "CTRL-K"}, {12, "CTRL-L"}, {14, "CTRL-N"}, {15, "CTRL-O"},
    {16, "CTRL-P"}, {17, "CTRL-Q"}, {18, "CTRL-R"}, {19, "CTRL-S"}, {20, "CTRL-T"}, {21, "CTRL-U"},
    {22, "CTRL-V"}, {23, "CTRL-W"}, {24, "CTRL-X"}, {KEY_CTRL_Y, "CTRL-Y"}, {KEY_CTRL_Z, "CTRL-Z"},
};

constexpr const char* label_of(KeyCode key) {
    for (const KeyLabel& k : key_labels) {
        if (k.key == key) return k.label;
    }
    return nullptr;
}

// Every command key of the editor, once, in the order the command menu lists
// them. A new command is one row here plus the function it runs (declared in
// its subsystem's header, or a small one above): give the key, the name the
// menu lists (its filter matches it), a line of help, the function and its
// traits:
//   CHANGES_CELLS     the command paints: it runs as one step of the undo
//                     history (without it an undo skips the command's cells);
//   BACK_TO_OVERTYPE  the mode text is "OVERTYPE" afterwards;
//   ENDS_EDITOR       the editor returns the key, and the function runs
//                     after it, with the status line closed; the editor
//                     then starts again with the cursor where it was,
//   HOMES_CURSOR      or at row 0, column 0 with this trait too;
//   ASKS_TO_LEAVE     with unsaved changes the key first asks whether to
//                     leave without saving.
// The key has to be one key_label names, and the help screen, the README's
// key table and the man page have to name it (a test reads all three).
// The cursor keys (move_cursor_key) and the Alt keys (alt_key_table) are
// the canvas's; every key in neither place nor here nor in quiet_keys
// prints its code to a redirected standard output. A key listed twice does
// not compile.
constexpr EditorCommand table[] = {
    {.key = KEY_F1, .name = "Help", .note = "the list of keys; any key closes it", .run = show_help},
    {.key = KEY_F2,
     .name = "Mark data field",
     .note = "two corners, then a name; in a field: rename, delete",
     .run = mark_data_field,
     .traits = CHANGES_CELLS},
    {.key = KEY_F3,
     .name = "Line insert",
     .note = "a blank row at the cursor's; the rows below go down",
     .run = insert_row,
     .traits = CHANGES_CELLS | BACK_TO_OVERTYPE},
    {.key = KEY_F4,
     .name = "Char draw",
     .note = "the arrows draw with the character typed; F4 ends",
     .run = char_draw,
     .traits = CHANGES_CELLS | BACK_TO_OVERTYPE},
    {.key = KEY_F5,
     .name = "Box draw",
     .note = "mark the upper-left, then the lower-right corner",
     .run = box_draw,
     .traits = CHANGES_CELLS | BACK_TO_OVERTYPE},
    {.key = KEY_F6,
     .name = "Move",
     .note = "mark a block's two corners, then where it goes",
     .run = move_block,
     .traits = CHANGES_CELLS | BACK_TO_OVERTYPE},
    {.key = KEY_F7,
     .name = "K&R C save",
     .note = "write the screen as a C procedure to a file",
     .run = save_c_procedure,
     .traits = ENDS_EDITOR},
    {.key = KEY_F8,
     .name = "ASCII load",
     .note = "lay a text file or XBin, BIN or ANSI art over it",
     .run = ascii_load,
     .traits = CHANGES_CELLS},
    {.key = KEY_F9, .name = "ASCII save", .note = "save the screen as a text file", .run = ascii_save},
    {.key = KEY_F10,
     .name = "Exit no save",
     .note = "leave; with unsaved changes it asks first",
     .run = leave_program,
     .traits = ENDS_EDITOR | ASKS_TO_LEAVE},
    {.key = KEY_F12,
     .name = "Pen colour",
     .note = "choose the colours typing and drawing paint in",
     .run = choose_pen},
    {.key = KEY_SHIFT_F1,
     .name = "Directory",
     .note = "list the files of the current directory",
     .run = show_directory},
    {.key = KEY_SHIFT_F2, .name = "Print screen", .note = "print the screen's text", .run = print_screen},
    {.key = KEY_SHIFT_F3,
     .name = "Line delete",
     .note = "delete the cursor's row; the rows below move up",
     .run = delete_row,
     .traits = CHANGES_CELLS | BACK_TO_OVERTYPE},
    {.key = KEY_SHIFT_F4,
     .name = "Line draw",
     .note = "mark its start and end, then give its character",
     .run = line_draw,
     .traits = CHANGES_CELLS | BACK_TO_OVERTYPE},
    {.key = KEY_SHIFT_F5,
     .name = "Box erase",
     .note = "mark the corners of a box to blank",
     .run = box_erase,
     .traits = CHANGES_CELLS | BACK_TO_OVERTYPE},
    {.key = KEY_SHIFT_F6,
     .name = "Copy",
     .note = "mark a block's two corners, then where its copy goes",
     .run = copy_block,
     .traits = CHANGES_CELLS | BACK_TO_OVERTYPE},
    {.key = KEY_SHIFT_F7,
     .name = "Export",
     .note = "the screen in another format: a menu of formats",
     .run = export_menu},
    {.key = KEY_SHIFT_F8,
     .name = "Copy out",
     .note = "mark a block; its text goes to the clipboard",
     .run = copy_out},
    {.key = KEY_SHIFT_F9,
     .name = "Field list",
     .note = "list the data fields; Enter goes to one",
     .run = show_field_list},
    {.key = KEY_SHIFT_F10,
     .name = "Start again",
     .note = "the editor again, its cursor on the top-left cell",
     .traits = ENDS_EDITOR | HOMES_CURSOR},
    {.key = KEY_SHIFT_F12,
     .name = "Colour block",
     .note = "mark a block's corners; it takes the pen's colours",
     .run = colour_block,
     .traits = CHANGES_CELLS | BACK_TO_OVERTYPE},
    {.key = KEY_DEL,
     .name = "Blank cell",
     .note = "blank the cell under the cursor; the cursor stays",
     .run = blank_cell,
     .traits = CHANGES_CELLS},
    {.key = KEY_CTRL_BREAK,
     .name = "Clear screen",
     .note = "clear the screen and its data fields",
     .run = clear_painting,
     .traits = CHANGES_CELLS},
    {.key = KEY_CTRL_Z, .name = "Undo", .note = "take back the last step", .run = undo_painting},
    {.key = KEY_CTRL_Y, .name = "Redo", .note = "put back the step undone last", .run = redo_painting},
};

// Keys that are no command but print nothing either: Ins, which the PC's
// painter took and did nothing with.
constexpr EditorCommand quiet_keys[] = {
    {.key = KEY_INS},
};

// Key codes run from -255 (the negated highest scan code) to 255.
constexpr int KEY_CODE_SPAN = 511;
constexpr int KEY_CODE_OFFSET = 255;
constexpr uint8_t NO_COMMAND = 0xFF;
static_assert(std::size(table) + std::size(quiet_keys) < NO_COMMAND);

// The row of `row`: the table's rows first, then the quiet keys.
constexpr const EditorCommand& row_at(std::size_t row) {
    return row < std::size(table) ? table[row] : quiet_keys[row - std::size(table)];
}

// Not a constant expression, so a command without a name, a note or a key
// that key_label names, or with a name or note wider than the menu's
// columns, stops the compilation.
constexpr bool rows_are_named() {
    for (const EditorCommand& command : table) {
        if (command.name == nullptr || *command.name == '\0' || command.note == nullptr || *command.note == '\0' ||
            label_of(command.key) == nullptr)
            throw "a command needs a name, a note and a labelled key";
        if (std::char_traits<char>::length(command.name) > COMMAND_NAME_WIDTH ||
            std::char_traits<char>::length(command.note) > COMMAND_NOTE_WIDTH)
            throw "the command menu has no room for a name or note this long";
    }
    return true;
}
static_assert(rows_are_named());

// The row of each key code, or NO_COMMAND: one step for every key read.
constexpr std::array<uint8_t, KEY_CODE_SPAN> make_index() {
    std::array<uint8_t, KEY_CODE_SPAN> index{};
    index.fill(NO_COMMAND);
    for (std::size_t row = 0; row < std::size(table) + std::size(quiet_keys); ++row) {
        const int slot = row_at(row).key + KEY_CODE_OFFSET;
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

const char* key_label(KeyCode key) {
    return label_of(key);
}

const EditorCommand* find_command(KeyCode key) {
    const int slot = key + KEY_CODE_OFFSET;
    if (slot < 0 || slot >= KEY_CODE_SPAN) return nullptr;
    const uint8_t row = command_index[static_cast<std::size_t>(slot)];
    return row == NO_COMMAND ? nullptr : &row_at(row);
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
