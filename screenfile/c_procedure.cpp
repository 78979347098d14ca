// The C procedure writer of F7.
#include "screenfile/screenfile.h"
#include "screenfile/screenfile_internal.h"

void write_c_procedure() {
    // As for F9: a file changed since the dialog looked brings the file-name
    // dialog back; the procedure name stays.
    while (screen_file == nullptr && !open_chosen_file()) {
        if (!host_changed_meanwhile() || file_name_dialog() != DIALOG_CHOSEN) return;
    }
    const Screen screen = read_screen();
    const std::string bytes = format_c_conio(screen, {.procedure = procedure_name, .title = format_title(file_name)});
    const bool ok = dos_fwrite(bytes.data(), bytes.size(), screen_file) == 0;
    if (close_screen_file("write", ok))
        report_rows_written(chosen_mode == WriteMode::append ? "Appended" : "Saved", last_used_row(screen.cells) + 1,
                            file_name);
}
