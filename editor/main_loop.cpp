// program_main, the main loop from start-up to F10, and the file laid over the screen at start.
#include "editor/editor.h"
#include "screenfile/screenfile.h"

void load_at_start(DosFile* file) {
    current_window = &main_window;
    // The options the editor gives main_window, with which F8 writes.
    main_window.options |= OPT_NO_FILL;
    screen_file = file;
    load_screen_file();
}

[[noreturn]] void program_main(DosFile* start_file) {
    init_display();
    clear_screen();
    if (start_file != nullptr) load_at_start(start_file);
    for (;;) {
        const KeyCode key = overtype_editor();
        if (key == KEY_F10) break;
        if (key == KEY_F7 && file_name_dialog() == 0 && procedure_name_dialog() == 0) write_c_procedure();
    }
    place_cursor(0, 0, current_window);
    clear_screen();
    machine_exit(0);
}
