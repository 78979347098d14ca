#include "screenfile/screenfile.h"
#include "screenfile/screenfile_internal.h"

namespace {

bool put(const char* text) {
    return dos_fputs(text, screen_file) >= 0;
}

}  // namespace

void write_c_procedure() {
    if (screen_file == nullptr) return;
    const int16_t last = capture_rows();
    bool ok = put(procedure_name) && put(" ()\n") && put("{\n");
    for (int16_t row = 0; ok && row <= last; ++row)
        ok = put("cprintf(\"") && put(screen_text[row]) && put("\");\n");
    ok = ok && put("return;\n") && put("}\n") && put("\n\n");
    close_screen_file("write", ok);
}
