// The editor: the entry point and main loop, the overtype editor that
// dispatches every command key, the help screen and character draw.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "canvas/canvas.h"
#include "host/host.h"
#include "screenfile/screenfile.h"
#include "window/window.h"

// The help screen's 20 rows of 80 characters (code page 437).
extern const char help_text[20][81];

// Opens the status line and runs the overtype editor on current_window with
// the cursor at (row, col): typed characters overwrite cells, command keys
// run their commands. Returns F7, F10 or Shift-F10 when one is pressed, with
// the status line closed.
KeyCode overtype_editor(int16_t row = 0, int16_t col = 0);

// ---------------------------------------------------------------------------
// The editor's commands: one row per command key (editor/commands.cpp).

// Traits of a command (EditorCommand::traits).
constexpr uint8_t CHANGES_CELLS = 1;      // runs as one step of the undo history
constexpr uint8_t BACK_TO_OVERTYPE = 2;   // the mode text is "OVERTYPE" afterwards
constexpr uint8_t ENDS_EDITOR = 4;        // the editor returns the key; `run` follows
constexpr uint8_t HOMES_CURSOR = 8;       // with ENDS_EDITOR: the editor starts again at
                                          // row 0, column 0, not where the cursor was
// With unsaved changes the editor asks first (leave_confirmed); any answer
// but Y stays in the editor and does nothing else.
constexpr uint8_t ASKS_TO_LEAVE = 16;

// The widths the command menu gives a command's name and note.
constexpr int COMMAND_NAME_WIDTH = 16;
constexpr int COMMAND_NOTE_WIDTH = 52;

struct EditorCommand {
    KeyCode key = 0;
    const char* name = nullptr;   // what the command menu lists, "Box draw"
    const char* note = nullptr;   // one line of help: what the command does
    void (*run)() = nullptr;      // null: the key does nothing (but with ENDS_EDITOR)
    uint8_t traits = 0;
};

// Every command of the editor, each key once, in the command menu's order;
// every row has a name, a note and a key that key_label names.
std::span<const EditorCommand> editor_commands();
// The row of `key`: a command's, a row with no name for a key that does
// nothing on purpose (Ins), or null when the key has no row.
const EditorCommand* find_command(KeyCode key);
// The key as the help screen writes it ("F5", "S-F5", "CTRL-Z", "DEL"), or
// null for a key that is none of the function, Shift-function, Ins, Del and
// Ctrl-letter keys.
const char* key_label(KeyCode key);
// The key that opens the command menu in the editor.
constexpr KeyCode KEY_CTRL_P = 16;

// The command menu over rows 1 to 23: every command of editor_commands with
// its key, the first highlighted. The arrows, PgUp, PgDn, Home, End and the
// wheel move the highlight; letters, digits and blanks typed keep only the
// commands whose names hold them (case ignored), Backspace takes one back.
// Returns the key of the command chosen with Enter, a click or its function
// key, for the editor to act on as if it had been pressed; 0 for Esc or
// Ctrl-P. Either way the screen and the cursor are as before.
KeyCode command_menu();

// Sets mode_text to `text`, cut to its 8 characters.
void set_mode_text(const char* text);

// Shows the help screen over rows 1 to 23 until a key is read, then gives
// the screen beneath back.
void show_help();
// F4: draws with a pen character moved by the cursor keys until F4 again;
// any typed or Alt character becomes the pen.
void char_draw();
// F12: the pen dialog over the painting: the sixteen foregrounds across and
// the eight backgrounds down as swatches, the pen's pair marked, a blink
// line. Arrows, a click, two hex digits (background with blink, then
// foreground) or P (the attribute under the editor's cursor) choose; Enter
// makes the choice the pen's attribute, Esc leaves the pen as it was. The
// cells beneath are given back as they were.
void choose_pen();
// Shift-F8: marks a block with two corners as F6 does and copies its text,
// UTF-8 with rows joined by line feeds and trailing blanks cut, to the
// terminal's clipboard (where it takes OSC 52) and always to
// screenwright.clip in the current directory; the status line says where.
// The painting does not change; the cursor ends where it started.
void copy_out();

// The program: start the display, clear the screen, lay `start_file` (open
// for reading from `start_path`, or null) over it as F8 does, read as
// `encoding` says, run the editor until F10. Ends through machine_exit and
// never returns.
[[noreturn]] void program_main(DosFile* start_file = nullptr, const std::string& start_path = {},
                               TextEncoding encoding = TextEncoding::by_rule);

// Registers the writer that keeps the painting when a termination signal, a
// crash or the window layer's fatal error ends the program: the text F9
// would write of painting_beneath_windows, and the fields' sidecar, in new
// files named after last_named_file with .save (and .save.fields) appended
// (host_write_rescue says where, and tells on standard error after the
// terminal is given back). `start_file` is the command line's FILE, which
// names the rescue until a command reads or writes another file, also when
// the file-name field cannot take it (an absolute path).
void keep_painting_on_abrupt_end(const std::string& start_file = {});
// Whether the painting is worth keeping that way: it has changed since it
// was last saved with F9 or loaded. Async-signal-safe.
bool rescue_wanted();
// The painting as it stands with every help screen, list, dialog, table,
// status line and marking prompt closed: the screen with the cells each
// open window keeps beneath it laid back, newest first, then those under
// each highlighted mark. Async-signal-safe once the display has started
// (see read_painting).
Painting painting_beneath_windows();
// Makes the rescue's copy of what it cannot make in a signal handler (the
// fields' sidecar) agree with the painting; the editor calls it after every
// key and command.
void prepare_rescue();
// Lets F10 leave as the editor's F10 does (asking first when there are
// unsaved changes) from any state while the terminal is too small to show
// the screen, whose notice says that F10 leaves.
void leave_from_any_state();
// When `file`.save exists, says so in the status line's place at start.
void tell_of_rescue_file(const std::string& file);

// Lays `file`, open for reading from `path`, over the started display as F8
// does, with the options the editor gives main_window, and closes it; the
// fields come from the sidecar beside `path`, whatever name the file-name
// dialog would take.
void load_at_start(DosFile* file, const std::string& path, TextEncoding encoding = TextEncoding::by_rule);

// Puts every program variable of the canvas, the screen-file commands and
// the window layer back to its start value. For harnesses that run the
// program more than once in a process.
void program_reset();

// F2: the mode text becomes "DATA    "; then, with the cursor inside a data
// field, asks whether to rename or delete it, and otherwise marks a new
// field's two corners (F2 at each, Esc gives up) and asks its name.
void mark_data_field();
