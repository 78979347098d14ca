#include <cstring>

#include "editor/editor.h"
#include "screenfile/screenfile.h"

void program_reset() {
    current_window = &main_window;
    std::strcpy(mode_text, "OVERTYPE");
    status_window = Window{};
    window_layer_reset();
    screenfile_reset();
}
