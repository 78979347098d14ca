// The C procedure writer of F7.
#include "screenfile/screenfile.h"
#include "screenfile/screenfile_internal.h"

void write_c_procedure() {
    // As for F9: a file changed since the dialog looked brings the file-name
    // dialog back; the procedure name stays.
    while (screen_file == nullptr && !open_chosen_file()) {
        if (!dos_changed_meanwhile() || file_name_dialog() != DIALOG_CHOSEN) return;
    }
    const std::string bytes = find_export_format("c-conio")->format(read_painting(), procedure_name);
    const bool ok = dos_fwrite(bytes.data(), bytes.size(), screen_file) == 0;
    close_screen_file("write", ok);
}
