// The overtype editor: typing, and the command keys through their table.
#include "editor/editor.h"
#include "editor/undo.h"

namespace {

constexpr int16_t TAB_WIDTH = 5;
// The status line's instruction: the name of the data field under the
// cursor (the status line shows its first 14 characters), or the way to the
// help.
const char* instruction() {
    const DataField* const field = data_field_at(current_window->row, current_window->col);
    return field != nullptr ? field->name.c_str() : "F1 FOR HELP";
}

// Characters, the Alt keys that type box characters, and Backspace: a run of
// them with no other key between is one step of the history.
bool types(KeyCode key) {
    return key >= 32 || key == KEY_BACKSPACE || alt_key_character(key) != 0;
}

// Runs a command of the table that stays in the editor. One that changes
// cells is a step of its own (none when it happens to change no cell).
void run_listed(const EditorCommand& command) {
    if ((command.traits & ENDS_EDITOR) != 0 || command.run == nullptr) return;
    const bool step = (command.traits & CHANGES_CELLS) != 0;
    if (step) begin_step(&edit_history);
    command.run();
    // A command may end with the cursor outside the painting (a box drawn
    // at column 78 reaches column 79): typing there would go under the
    // status line or into column 79.
    keep_cursor_in_painting(current_window);
    if (step) end_step(&edit_history);
    if ((command.traits & BACK_TO_OVERTYPE) != 0) set_mode_text("OVERTYPE");
}

// Acts on a negative key code and its row of the table (or null); an Alt key
// comes back as the character it types, every other key as itself.
KeyCode run_command(KeyCode key, const EditorCommand* command) {
    if (command != nullptr) {
        run_listed(*command);
        return key;
    }
    if (move_cursor_key(current_window, key)) return key;
    if (const uint8_t character = alt_key_character(key)) return character;
    // The code of a key without a command goes to a redirected standard
    // output. On the console its digits would land in the painted cells at
    // the hardware cursor, and be saved with them.
    if (!stdout_is_console()) console_printf("%d", key);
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
    default:
        if (const uint8_t character = typed_character(key)) {
            put_char_in(character, current_pen().attribute, w);
            if (w->col > LAST_PAINT_COL) w->col = LAST_PAINT_COL;
        }
        break;
    }
}

// Tells the canvas what the history says about the painting, for the mark
// of unsaved changes.
void note_history() {
    note_painting_state(history_state(&edit_history), edit_history.open);
    prepare_rescue();
}

// A press of the left button in the painted area puts the cursor there.
void click(const MouseReport& m) {
    if (m.button != MouseButton::left || m.action != MouseAction::press) return;
    if (m.row < 0 || m.row > LAST_PAINT_ROW || m.col < 0 || m.col > LAST_PAINT_COL) return;
    place_cursor(m.row, m.col, current_window);
}

// A paste types its characters from the cursor as one step of the history:
// its line breaks as Enter, its tabs as Tab; nothing in it is a command.
void paste(const std::vector<uint16_t>& text) {
    begin_step(&edit_history);
    for (const uint16_t word : text) {
        const KeyCode key = key_code_of(word);
        if (key == KEY_ENTER || key == KEY_TAB) type_character(key);
        else if (typed_character(key) != 0) type_character(key);
    }
    end_step(&edit_history);
}

}  // namespace

KeyCode overtype_editor(int16_t row, int16_t col) {
    current_window = &main_window;
    main_window.options |= OPT_NO_FILL;
    open_status_line(2);
    set_mode_text("OVERTYPE");
    // The cursor first, so that the status line shows where it is.
    place_cursor(row, col, current_window);
    note_history();
    show_status(mode_text, instruction(), 32);
    show_field_overlay();

    KeyCode key = 0;
    int16_t status_character = 32;   // what the status line shows after CHAR:
    for (bool ends = false; !ends;) {
        // A click places the cursor and a paste types; a drag or a release
        // only ends a typing run.
        Event event = read_event({MouseUse::gestures, PasteUse::taken});
        if (event.kind != InputKind::key) {
            end_step(&edit_history);
            if (event.kind == InputKind::paste) paste(event.text);
            if (event.kind == InputKind::mouse) click(event.mouse);
            note_history();
            show_status(mode_text, instruction(), status_character = 32);
            move_hardware_cursor(current_window);
            show_field_overlay();
            continue;
        }
        key = event_key(event);
        // The menu stands for the key of the command chosen there; closed with
        // nothing chosen it leaves the painting, the history and the status
        // line as they were.
        if (key == KEY_CTRL_P) {
            hide_field_overlay();
            key = command_menu();
            if (key == 0) {
                show_status(mode_text, instruction(), status_character);
                show_field_overlay();
                continue;
            }
        }
        const EditorCommand* const command = find_command(key);
        ends = command != nullptr && (command->traits & ENDS_EDITOR) != 0;
        // Any key but typing ends a typing run.
        if (types(key)) {
            begin_cursor_row_step(&edit_history);
        } else {
            end_step(&edit_history);
        }
        // Saves and F10's question see the painting as it is before the key.
        note_history();
        if (ends && (command->traits & ASKS_TO_LEAVE) != 0 && !leave_confirmed()) ends = false;
        // A command's prompts and windows show without the fields.
        if (command != nullptr && command->run != nullptr) hide_field_overlay();
        if (key < 0) {
            key = run_command(key, command);
            move_hardware_cursor(current_window);
        }
        if (key > 0) {
            // An Alt key's character has no row: it is typed.
            if (command != nullptr) {
                run_listed(*command);
            } else {
                type_character(key);
            }
            move_hardware_cursor(current_window);
        }
        note_history();
        show_status(mode_text, instruction(), status_character = key);
        move_hardware_cursor(current_window);
        if (!ends) show_field_overlay();
    }
    hide_field_overlay();
    close_status_line();
    return key;
}
