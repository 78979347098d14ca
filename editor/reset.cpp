#include <cstring>

#include "editor/editor.h"
#include "editor/undo.h"
#include "screenfile/screenfile.h"

void program_reset() {
    current_window = &main_window;
    std::strcpy(mode_text, "OVERTYPE");
    clear_history(&edit_history);
    // A run stopped with the status line open still holds its saved cells.
    free_buffer(status_window.saved_by_open);
    status_window = Window{};
    window_layer_reset();
    screenfile_reset();
}
