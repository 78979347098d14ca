// The table of export formats.
#include "screenfile/screenfile.h"

namespace {

// One row per format. A new format is a formatter (a pure function of the
// painting, declared in screenfile.h) and a row here; the menu and the
// command line list the rows in this order.
const ExportFormat format_table[] = {
    {"c-conio", ".c", true, true, format_c_conio, "C procedure, one cprintf per row (F7)"},
    {"cp437-text", ".txt", true, false, format_cp437_text, "code page 437 text, CR LF (F9)"},
};

}  // namespace

std::span<const ExportFormat> export_formats() {
    return format_table;
}

const ExportFormat* find_export_format(std::string_view name) {
    for (const ExportFormat& format : format_table)
        if (name == format.name) return &format;
    return nullptr;
}
