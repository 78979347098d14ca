// program_main: the main loop from start-up to F10.
#include "editor/editor.h"
#include "screenfile/screenfile.h"

[[noreturn]] void program_main() {
    init_display();
    clear_screen();
    for (;;) {
        const KeyCode key = overtype_editor();
        if (key == KEY_F10) break;
        if (key == KEY_F7 && file_name_dialog() == 0 && procedure_name_dialog() == 0) write_c_procedure();
    }
    place_cursor(0, 0, current_window);
    clear_screen();
    machine_exit(0);
}
