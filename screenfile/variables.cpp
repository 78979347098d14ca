#include <cstring>

#include "screenfile/screenfile.h"

void screenfile_reset() {
    std::memset(screen_text, 0, sizeof screen_text);
    field_position = 0;
    field_length = 0;
    dialog_window = Window{};
    std::memset(file_name, 0, sizeof file_name);
    std::memset(procedure_name, 0, sizeof procedure_name);
    load_mode = 0;
    chosen_mode = "w";
    line_feed_cells = 0;
    // A stream is open only while a command runs to its end without reading
    // a key, so none is left open here.
    screen_file = nullptr;
}
