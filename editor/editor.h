// The editor: the entry point and main loop, the overtype editor that
// dispatches every command key, the help screen and character draw.
#pragma once

#include <cstdint>

#include "canvas/canvas.h"
#include "machine/dosio.h"
#include "window/window.h"

extern const char help_text[20][81];

// Runs until F7, F10 or Shift-F10 and returns that key code, with the status
// line closed.
KeyCode overtype_editor();

void show_help();
void char_draw();

// The program: start the display, clear the screen, lay `start_file` (open
// for reading, or null) over it as F8 does, run the editor until F10. Ends
// through machine_exit and never returns.
[[noreturn]] void program_main(DosFile* start_file = nullptr);

// Lays `file`, open for reading, over the started display as F8 does, with
// the options the editor gives main_window, and closes it.
void load_at_start(DosFile* file);

// Puts every program variable of the editor, the drawing commands and the
// screen-file commands back to its value at program start, and the window
// layer too. For harnesses that run the program more than once in a process.
void program_reset();
