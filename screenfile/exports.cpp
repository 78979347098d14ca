// Exports from the painter: the dialogs of one format and its file written
// through the save, each format remembering its own file name.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "screenfile/screenfile.h"
#include "screenfile/screenfile_internal.h"

namespace {

// The name given last for each format of the table, in its order; empty
// until one is given.
std::vector<std::string>& remembered_names() {
    static std::vector<std::string> names(export_formats().size());
    return names;
}

std::string& remembered_name(const ExportFormat& format) {
    return remembered_names()[static_cast<std::size_t>(&format - export_formats().data())];
}

// The file-name dialog until it ends with a file the format can take: one
// whose file holds one screen is replaced, never appended to. False when
// the user gave up.
bool choose_file(const ExportFormat& format) {
    bool chosen = file_name_dialog() == DIALOG_CHOSEN;
    while (chosen && !format.appendable && chosen_mode == WriteMode::append) {
        char line[80];
        std::snprintf(line, sizeof line, "A %s file holds one screen: replace it (2) or give another name.", format.name);
        report_notice(line);
        chosen = file_name_dialog() == DIALOG_CHOSEN;
    }
    return chosen;
}

}  // namespace

std::string offered_export_name(const ExportFormat& format, const char* text_name) {
    const std::string& remembered = remembered_name(format);
    if (!remembered.empty()) return remembered;
    std::string name = text_name;
    if (name.empty()) return name;
    const std::size_t dot = name.rfind('.');
    const std::size_t slash = name.rfind('/');
    const bool has_extension = dot != std::string::npos && dot > 0 && (slash == std::string::npos || dot > slash + 1);
    if (has_extension) name.erase(dot);
    name += format.extension;
    // A text file that already has the format's extension is never offered:
    // the export would replace the text.
    if (name == text_name) name += format.extension;
    return name;
}

void forget_export_names() {
    for (std::string& name : remembered_names()) name.clear();
}

std::string export_with_dialogs(const ExportFormat& format) {
    // The text file's name (F8's and F9's) stays as it was, whatever happens.
    char text_name[sizeof file_name];
    std::memcpy(text_name, file_name, sizeof file_name);
    std::string written;
    const std::string offer = offered_export_name(format, text_name);
    std::memset(file_name, 0, sizeof file_name);
    if (dialog_accepts_file_name(offer.c_str())) std::memcpy(file_name, offer.c_str(), offer.size() + 1);
    bool ready = choose_file(format);
    if (ready) remembered_name(format) = file_name;
    // The painting's text file names the procedure as --export's FILE does;
    // without one, the file written now.
    std::string procedure = procedure_name_of_file(text_name);
    if (procedure.empty()) procedure = procedure_name_of_file(file_name);
    ready = ready && (format.name_fault == nullptr || procedure_name_dialog_for(format, procedure.c_str()) == DIALOG_CHOSEN);
    // As for F9: a file changed since the dialog looked brings the file-name
    // dialog back; the procedure name stays.
    while (ready && !open_chosen_file()) {
        ready = host_changed_meanwhile() && choose_file(format);
        if (ready) remembered_name(format) = file_name;
    }
    if (ready) {
        const Screen screen = read_screen();
        const FormatNames names = {.procedure = format.name_fault != nullptr ? procedure_name : "",
                                   .title = format_title(file_name)};
        const std::string bytes = format.format(screen, names);
        const bool ok = dos_fwrite(bytes.data(), bytes.size(), screen_file) == 0;
        if (close_screen_file("write", ok)) {
            report_rows_written(chosen_mode == WriteMode::append ? "Appended" : "Saved", last_used_row(screen.cells) + 1,
                                file_name);
            written = file_name;
        }
    }
    std::memcpy(file_name, text_name, sizeof file_name);
    return written;
}

namespace {

// The formats Shift-F7 offers: all but those that a key of their own
// writes. At most nine, one digit each.
std::vector<const ExportFormat*> menu_formats() {
    std::vector<const ExportFormat*> formats;
    for (const ExportFormat& format : export_formats()) {
        if (format.own_key == nullptr && formats.size() < 9) formats.push_back(&format);
    }
    return formats;
}

// The numbered menu over the bottom rows; the format chosen, or null for Esc.
const ExportFormat* choose_format() {
    const std::vector<const ExportFormat*> formats = menu_formats();
    const auto count = static_cast<int16_t>(formats.size());
    const OpenDialog dialog(static_cast<int16_t>(24 - (count + 4)), static_cast<int16_t>(count + 4));
    if (!dialog.opened()) return nullptr;
    write_at(0, 5, "Export the screen as:", &dialog_window);
    // Each entry is cut to the room of its row: one that wrapped would write
    // over the start of the next.
    constexpr int16_t entry_col = 2;
    const int room = window_width(&dialog_window) - entry_col;
    for (int16_t i = 0; i < count; ++i) {
        char line[96];
        std::snprintf(line, sizeof line, "%d. %-9s %s", i + 1, formats[static_cast<std::size_t>(i)]->name,
                      formats[static_cast<std::size_t>(i)]->description);
        if (room >= 0 && static_cast<std::size_t>(room) < sizeof line) line[room] = '\0';
        write_at(static_cast<int16_t>(i + 1), entry_col, line, &dialog_window);
    }
    static const char prompt[] = "Press Number of Desired Format, Esc to give up : ";
    write_at(static_cast<int16_t>(count + 1), 5, prompt, &dialog_window);
    char keys[24];
    std::snprintf(keys, sizeof keys, "PRESS 1-%d, ESC", count);
    show_dialog_keys(keys);
    place_cursor(static_cast<int16_t>(count + 1), static_cast<int16_t>(5 + std::strlen(prompt)), &dialog_window);
    const ExportFormat* chosen = nullptr;
    for (;;) {
        // Keys only: the formats are numbers to press, and a pasted digit
        // must not choose.
        const KeyCode key = read_key();
        if (key == KEY_ESC) break;
        if (key >= '1' && key < '1' + count) {
            chosen = formats[static_cast<std::size_t>(key - '1')];
            break;
        }
    }
    return chosen;
}

}  // namespace

void export_menu() {
    if (const ExportFormat* format = choose_format()) export_with_dialogs(*format);
}
