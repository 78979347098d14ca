// The C procedure writer of F7.
#include "screenfile/screenfile.h"
#include "screenfile/screenfile_internal.h"

void write_c_procedure() {
    if (screen_file == nullptr && !open_chosen_file()) return;
    const std::string bytes = format_c_conio(read_painting(), procedure_name);
    const bool ok = dos_fwrite(bytes.data(), bytes.size(), screen_file) == 0;
    close_screen_file("write", ok);
}
