// The dialogs' window, open for the life of a scope.
#include <exception>

#include "screenfile/screenfile.h"
#include "screenfile/screenfile_internal.h"

OpenDialog::OpenDialog(int16_t top, int16_t height) {
    define_window(&dialog_window, top, 0, height, 78, &frame_double);
    dialog_window.save_under = 1;
    opened_ = try_open_window(&dialog_window);
    exceptions_ = std::uncaught_exceptions();
}

OpenDialog::~OpenDialog() {
    // Left by an exception (the headless machine's exit, or its wait for a
    // key none was queued for), the window stays as it stands: the program's
    // exit takes nothing away either, and the harness looks at the screen
    // the program left.
    if (!opened_ || std::uncaught_exceptions() > exceptions_) return;
    clear_window(&dialog_window);
    close_window(&dialog_window);
}
