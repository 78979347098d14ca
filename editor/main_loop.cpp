// program_main, the main loop from start-up to F10, and the file laid over the screen at start.
#include "editor/editor.h"
#include "screenfile/screenfile.h"

void load_at_start(DosFile* file, const std::string& path, TextEncoding encoding) {
    current_window = &main_window;
    // The options the editor gives main_window, with which F8 writes.
    main_window.options |= OPT_NO_FILL;
    screen_file = file;
    load_screen_file(path.c_str(), encoding);
}

[[noreturn]] void program_main(DosFile* start_file, const std::string& start_path, TextEncoding encoding) {
    init_display();
    clear_screen();
    if (start_file != nullptr) load_at_start(start_file, start_path, encoding);
    // Until the first key, unless the start has more to say (a kept
    // painting, what the file's load found).
    if (!message_showing()) show_message("Ctrl-P: every command");
    // The editor returns a key that ends it; its command (F10's ends the
    // program) runs before the editor starts again, where the user left the
    // cursor unless the command homes it.
    int16_t row = 0;
    int16_t col = 0;
    for (;;) {
        const EditorCommand* const ending = find_command(overtype_editor(row, col));
        const bool home = ending == nullptr || (ending->traits & HOMES_CURSOR) != 0;
        row = home ? 0 : current_window->row;
        col = home ? 0 : current_window->col;
        if (ending != nullptr && ending->run != nullptr) ending->run();
    }
}
