// The canvas's program variables, their start values and canvas_reset.
#include "canvas/canvas.h"

namespace {

// The one place the start values are written: the variables are the fields
// of this record, and canvas_reset puts a fresh one in its place.
struct CanvasVariables {
    // Points at main_window from the start, so that commands run on their own
    // (by tests or harnesses) find the window the editor would give them.
    Window* current_window = &main_window;
    char mode_text[9] = "OVERTYPE";
    Window status_window = {};
    std::vector<DataField> data_fields;
};

CanvasVariables variables;

}  // namespace

Window*& current_window = variables.current_window;
char (&mode_text)[9] = variables.mode_text;
Window& status_window = variables.status_window;
std::vector<DataField>& data_fields = variables.data_fields;

void canvas_reset() {
    // A run stopped with the status line open still holds its saved cells.
    free_buffer(status_window.saved_by_open);
    variables = CanvasVariables{};
}
