// The canvas's program variables: current_window, mode_text and status_window.
#include "canvas/canvas.h"

// Points at main_window from the start, so that commands run on their own
// (by tests or harnesses) find the window the editor would give them.
Window* current_window = &main_window;

char mode_text[9] = "OVERTYPE";

Window status_window;
