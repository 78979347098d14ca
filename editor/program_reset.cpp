// program_reset: every layer's program variables back to their start values.
#include "drawing/marking.h"
#include "editor/editor.h"
#include "editor/undo.h"
#include "screenfile/screenfile.h"

void program_reset() {
    clear_history(&edit_history);
    canvas_reset();
    forget_highlighted_cells();
    window_layer_reset();
    screenfile_reset();
}
