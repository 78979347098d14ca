// Exports from the painter: the dialogs of one format and its file written
// through the save, each format remembering its own file name.
#include <algorithm>
#include <cctype>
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

// The procedure name the file at `path` offers `format`, as --export takes
// FILE's; empty when the format takes no procedure name or not that one.
std::string offered_procedure_name(const ExportFormat& format, const char* path) {
    const std::string_view name = procedure_name_of_file(path);
    return format.name_fault != nullptr && format.name_fault(name) == nullptr ? std::string(name) : std::string();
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
    std::string procedure = offered_procedure_name(format, text_name);
    if (procedure.empty()) procedure = offered_procedure_name(format, file_name);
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

// The window of the menu is at most rows 1 to 23: a title row, the entries
// and the prompt between the frame's rows. Past that many entries the list
// scrolls.
constexpr std::size_t MENU_PAGE = 19;
// Turns of the wheel move the list by this many entries.
constexpr std::size_t WHEEL_STEP = 3;
// The highlighted entry, in the attribute of a highlighted mark.
constexpr uint8_t HIGHLIGHT_ATTR = 2;
constexpr int16_t ENTRY_COL = 0;
constexpr char MENU_PROMPT[] = "Press Number of Desired Format, or Arrows and Enter; Esc to give up : ";

// The key of the entry at `index`: 1 to 9, then a to z; 0 past them, where
// only the highlight reaches.
char entry_key(std::size_t index) {
    if (index < 9) return static_cast<char>('1' + index);
    if (index < 9 + 26) return static_cast<char>('a' + (index - 9));
    return 0;
}

// The entry whose key `key` is (a letter in either case), or npos.
std::size_t entry_of_key(KeyCode key, std::size_t count) {
    const uint8_t typed = typed_character(key);
    std::size_t index = std::string::npos;
    if (typed >= '1' && typed <= '9') index = typed - '1';
    else if (typed >= 'a' && typed <= 'z') index = 9 + static_cast<std::size_t>(typed - 'a');
    else if (typed >= 'A' && typed <= 'Z') index = 9 + static_cast<std::size_t>(typed - 'A');
    return index < count ? index : std::string::npos;
}

struct FormatMenu {
    std::vector<const ExportFormat*> formats;   // the table's rows without a key of their own
    std::size_t page = 0;   // entries shown at once
    std::size_t at = 0;     // the highlighted entry
    std::size_t top = 0;    // the first entry shown
    int room = 0;           // columns of an entry's row
    int name_width = 0;     // the names' column: see name_column
};

void write_entry(const FormatMenu& m, std::size_t index) {
    const ExportFormat& format = *m.formats[index];
    const char key = entry_key(index);
    char label[3] = "  ";
    if (key != 0) {
        label[0] = key;
        label[1] = '.';
    }
    // Padded to the row's room, so that the highlight spans it and an entry
    // shown before is covered; cut there, so that none wraps into the next.
    char line[96];
    const int fit = std::clamp(m.room, 0, static_cast<int>(sizeof line) - 1);
    char text[192];
    std::snprintf(text, sizeof text, "%s %-*s %s", label, m.name_width, format.name, format.description);
    std::snprintf(line, sizeof line, "%-*.*s", fit, fit, text);
    const uint8_t attr = dialog_window.attr;
    if (index == m.at) dialog_window.attr = HIGHLIGHT_ATTR;
    write_at(static_cast<int16_t>(1 + (index - m.top)), ENTRY_COL, line, &dialog_window);
    dialog_window.attr = attr;
}

void write_menu(const FormatMenu& m) {
    char title[96] = "Export the screen as:";
    if (m.formats.size() > m.page) {
        std::snprintf(title, sizeof title, "Export the screen as:   %zu-%zu of %zu  ", m.top + 1, m.top + m.page,
                      m.formats.size());
    }
    write_at(0, 5, title, &dialog_window);
    for (std::size_t i = m.top; i < m.top + m.page; ++i) write_entry(m, i);
    const auto prompt_row = static_cast<int16_t>(m.page + 1);
    write_at(prompt_row, 5, MENU_PROMPT, &dialog_window);
    place_cursor(prompt_row, static_cast<int16_t>(5 + std::strlen(MENU_PROMPT)), &dialog_window);
}

// Acts on a key that moves the highlight, keeping it in the list shown;
// false for any other key.
bool move_highlight(FormatMenu& m, KeyCode key) {
    const std::size_t last = m.formats.size() - 1;
    switch (key) {
    case KEY_UP: m.at = m.at > 0 ? m.at - 1 : 0; break;
    case KEY_DOWN: m.at = std::min(m.at + 1, last); break;
    case KEY_PGUP: m.at = m.at >= m.page ? m.at - m.page : 0; break;
    case KEY_PGDN: m.at = std::min(m.at + m.page, last); break;
    case KEY_HOME: m.at = 0; break;
    case KEY_END: m.at = last; break;
    default: return false;
    }
    if (m.at < m.top) m.top = m.at;
    if (m.at >= m.top + m.page) m.top = m.at - m.page + 1;
    return true;
}

// The wheel moves the list; the highlight stays among the entries shown.
void scroll(FormatMenu& m, bool down) {
    const std::size_t last_top = m.formats.size() - m.page;
    m.top = down ? std::min(m.top + WHEEL_STEP, last_top) : (m.top > WHEEL_STEP ? m.top - WHEEL_STEP : 0);
    m.at = std::clamp(m.at, m.top, m.top + m.page - 1);
}

// The entry under a press of the mouse, or npos. Pre: the window is open.
std::size_t entry_at(const FormatMenu& m, const MouseReport& mouse) {
    const int row = mouse.row - dialog_window.top - 1;
    const int col = mouse.col - dialog_window.left;
    if (row < 0 || row >= static_cast<int>(m.page) || col < 0 || col >= window_width(&dialog_window))
        return std::string::npos;
    return m.top + static_cast<std::size_t>(row);
}

// The width of the names' column: as wide as the longest name, but no wider
// than leaves every description whole beside it in `room` columns. A name
// longer than the column pushes its own description on.
int name_column(const std::vector<const ExportFormat*>& formats, int room) {
    int longest = 0;
    int limit = room;
    for (const ExportFormat* format : formats) {
        longest = std::max(longest, static_cast<int>(std::strlen(format->name)));
        // The key, its dot and a blank; the blank after the name.
        limit = std::min(limit, room - 4 - static_cast<int>(std::strlen(format->description)));
    }
    return std::max(0, std::min(longest, limit));
}

}  // namespace

const ExportFormat* choose_export_format(std::span<const ExportFormat> table) {
    FormatMenu m;
    for (const ExportFormat& format : table) {
        if (format.own_key != nullptr) continue;
        m.formats.push_back(&format);
    }
    if (m.formats.empty()) return nullptr;
    const std::size_t count = m.formats.size();
    m.page = std::min(count, MENU_PAGE);
    const auto height = static_cast<int16_t>(m.page + 4);
    const OpenDialog dialog(static_cast<int16_t>(24 - height), height);
    if (!dialog.opened()) return nullptr;
    m.room = window_width(&dialog_window) - ENTRY_COL;
    m.name_width = name_column(m.formats, m.room);
    // The status line has room for 14 characters: the keys that choose, as
    // many as there are entries; the prompt names the rest.
    char keys[24];
    if (count <= 9) std::snprintf(keys, sizeof keys, "PRESS 1-%zu, ESC", count);
    else std::snprintf(keys, sizeof keys, "PRESS 1-9, A-%c", std::toupper(entry_key(std::min<std::size_t>(count, 9 + 26) - 1)));
    show_dialog_keys(keys);
    for (;;) {
        write_menu(m);
        move_hardware_cursor(&dialog_window);
        // A click chooses and the wheel scrolls; a paste is ignored, so that
        // a pasted digit does not choose.
        const Event event = read_event({MouseUse::presses, PasteUse::ignored});
        if (event.kind == InputKind::mouse) {
            const MouseReport& mouse = event.mouse;
            if (mouse.button == MouseButton::wheel_up || mouse.button == MouseButton::wheel_down) {
                scroll(m, mouse.button == MouseButton::wheel_down);
            } else if (mouse.button == MouseButton::left) {
                const std::size_t index = entry_at(m, mouse);
                if (index != std::string::npos) return m.formats[index];
            }
            continue;
        }
        const KeyCode key = event_key(event);
        if (key == KEY_ESC) return nullptr;
        if (key == KEY_ENTER) return m.formats[m.at];
        if (move_highlight(m, key)) continue;
        const std::size_t index = entry_of_key(key, count);
        if (index != std::string::npos) return m.formats[index];
    }
}

void export_menu() {
    if (const ExportFormat* format = choose_export_format(export_formats())) export_with_dialogs(*format);
}
