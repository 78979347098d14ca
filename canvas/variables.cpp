// The canvas's program variables, their start values and canvas_reset.
#include "canvas/canvas.h"
#include "canvas/canvas_internal.h"
#include "machine/machine.h"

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
    // Whether the screen overlay may hold fields: false only while it is
    // known to be empty.
    bool fields_overlaid = false;
    // The last show_message's text and keys_taken() when it was given.
    char message[256] = "";
    bool message_given = false;
    uint32_t message_keys = 0;
    Pen pen;
};

CanvasVariables variables;

}  // namespace

Window*& current_window = variables.current_window;
char (&mode_text)[9] = variables.mode_text;
Window& status_window = variables.status_window;
std::vector<DataField>& data_fields = variables.data_fields;
bool& fields_overlaid = variables.fields_overlaid;
char (&status_message)[256] = variables.message;
bool& status_message_given = variables.message_given;
uint32_t& status_message_keys = variables.message_keys;

Pen& current_pen() { return variables.pen; }

void canvas_reset() {
    // A run stopped with the status line open still holds its saved cells.
    free_buffer(status_window.saved_by_open);
    variables = CanvasVariables{};
    set_screen_overlay(ScreenOverlay{});
    unsaved_reset();
}
