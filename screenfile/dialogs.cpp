// The file-name and procedure-name dialogs and the choices after a name.
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "canvas/canvas.h"
#include "screenfile/screenfile.h"
#include "screenfile/screenfile_internal.h"

const char name_chars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_.-+,@~/";
const char procedure_name_chars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_";

const char* file_name_fault(const char* name) {
    const std::string_view text = name;
    if (text.empty()) return "A name needs at least one character.";
    if (text.size() > static_cast<std::size_t>(FILE_NAME_MAX)) return "A name has at most 255 bytes.";
    if (std::strspn(name, name_chars) != text.size()) return "A name has only letters, digits and . _ - + , @ ~ /";
    if (text.front() == '/') return "A name cannot start with /: it names a file here or below.";
    if (text.back() == '/') return "A name ends with /: that is a directory.";
    bool leading = true;   // only ../ parts so far
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('/', start), text.size());
        const std::string_view part = text.substr(start, end - start);
        if (part.empty()) return "A name has no empty part between two /.";
        if (part == ".") return "A name has no part that is only \".\".";
        if (part == "..") {
            if (!leading) return "A name has .. only at its start, as in ../forms/menu.txt.";
            if (end == text.size()) return "A name ends with ..: that is a directory.";
        } else {
            leading = false;
        }
        start = end + 1;
    }
    return nullptr;
}

std::string file_name_refusal(const char* name) {
    if (const char* fault = file_name_fault(name)) return fault;
    const std::string_view text = name;
    const std::size_t slash = text.rfind('/');
    if (slash == std::string_view::npos) return "";
    const std::string directory(text.substr(0, slash));
    if (host_is_directory(directory.c_str())) return "";
    const std::string reason = "No directory " + directory + "/ here.";
    return reason.size() <= 69 ? reason : "No such directory here: check the part before the last /.";
}

bool dialog_accepts_file_name(const char* name) {
    return file_name_fault(name) == nullptr;
}

namespace {

constexpr int16_t RE_ENTER = 3;
constexpr int16_t ABORT = 4;

// The instruction of the status line at each prompt of the dialogs.
constexpr char NAME_KEYS[] = "ENTER ESC TAB";   // Tab lists the files, as Shift-F1 does
// The file name's field: text columns 24 to 72, its marks in 23 and 73.
constexpr int16_t NAME_FIELD_COL = 24;
constexpr int16_t NAME_FIELD_WIDTH = 49;

// The reason a name was refused, on row 0, goes with the first change.
void clear_name_fault() {
    write_at(0, 5, "", &dialog_window);
}

struct Line {
    int16_t row;
    int16_t col;
    const char* text;
};

constexpr Line new_file_lines[] = {
    {2, 5, "File not found."},
    {3, 10, "1. Create File ?"},
    {4, 10, "2. Re-enter Name ?"},
    {5, 10, "3. Abort Screen Save ?"},
    {6, 5, "Press Number of Desired Choice : "},
};

constexpr Line existing_file_lines[] = {
    {2, 5, "File exists."},
    {3, 10, "1. Append to File ?"},
    {4, 10, "2. Replace File ?"},
    {5, 10, "3. Re-enter Name ?"},
    {6, 10, "4. Abort Screen Save ?"},
    {7, 5, "Press Number of Desired Choice : "},
};

constexpr Line missing_file_lines[] = {
    {2, 5, "File not found."},
    {3, 10, "1. Re-enter Name ?"},
    {4, 10, "2. Abort Screen Read ?"},
    {6, 5, "Press Number of Desired Choice : "},
};

// Writes the lines and puts the cursor right after the last one, the
// prompt the dialog then waits at; the status line names its keys.
template <std::size_t N>
void write_lines(const Line (&lines)[N], const char* keys) {
    show_dialog_keys(keys);
    for (const Line& line : lines) write_at(line.row, line.col, line.text, &dialog_window);
    const Line& prompt = lines[N - 1];
    place_cursor(prompt.row, static_cast<int16_t>(prompt.col + std::strlen(prompt.text)), &dialog_window);
}

// "Cannot open "NAME"." in one row of the dialog.
std::string cannot_open_headline() {
    return "Cannot open \"" + name_to_show(file_name, 69 - 15) + "\".";
}

// Rows 2 to 7 of the file-name dialog: the second step's lines and the
// failure message.
void blank_message_rows() {
    for (int16_t row = 2; row <= 7; ++row) write_at(row, 0, "", &dialog_window);
}

// Tells the user in the dialog that file_name cannot be opened and why
// (dos_error), waits for a key and takes the message away again.
void refuse_file() {
    constexpr char again[] = "Press any key to re-enter file name.";
    const std::string headline = cannot_open_headline();
    blank_message_rows();
    write_at(2, 5, headline.c_str(), &dialog_window);
    write_at(3, 5, dos_error(), &dialog_window);
    write_at(6, 5, again, &dialog_window);
    show_dialog_keys("ANY KEY");
    place_cursor(6, static_cast<int16_t>(5 + std::strlen(again)), &dialog_window);
    // A click is any key too; a paste is ignored on purpose.
    read_event({MouseUse::presses, PasteUse::ignored});
    blank_message_rows();
}

// Chooses how file_name is to be written, when the file could be; nothing
// is opened or made yet.
bool choose_mode(WriteMode mode) {
    if (host_can_write(file_name) != 0) {
        refuse_file();
        return false;
    }
    chosen_mode = mode;
    return true;
}

// The file the choices of an existing file were offered for: only that one
// is appended to or replaced. Used by the next open_chosen_file alone.
HostFileId chosen_file;
bool have_chosen_file = false;

}  // namespace

void show_dialog_keys(const char* keys) {
    if (status_line_open()) show_status(mode_text, keys, 32);
}

int16_t choose_write_file() {
    have_chosen_file = host_identify(file_name, &chosen_file);
    if (!have_chosen_file) {
        for (;;) {
            write_lines(new_file_lines, "PRESS 1-3, ESC");
            // Keys only: the choices are numbers to press, and a pasted
            // digit must not choose.
            switch (read_key()) {
            // Created only while the name is still free.
            case '1': return choose_mode(WriteMode::create) ? 1 : RE_ENTER;
            case '2': return RE_ENTER;
            case '3':
            case KEY_ESC: return ABORT;
            default: break;
            }
        }
    }
    for (;;) {
        write_lines(existing_file_lines, "PRESS 1-4, ESC");
        // Keys only, as above.
        switch (read_key()) {
        case '1': return choose_mode(WriteMode::append) ? 1 : RE_ENTER;
        case '2': return choose_mode(WriteMode::replace) ? 2 : RE_ENTER;
        case '3': return RE_ENTER;
        case '4':
        case KEY_ESC: return ABORT;
        default: break;
        }
    }
}

int16_t choose_read_file() {
    if (dos_access(file_name, 0) == 0) {
        screen_file = dos_fopen(file_name, "r");
        if (screen_file == nullptr) {
            refuse_file();
            return RE_ENTER;
        }
        return 1;
    }
    for (;;) {
        write_lines(missing_file_lines, "PRESS 1-2, ESC");
        // Keys only, as above.
        switch (read_key()) {
        case '1': return RE_ENTER;
        case '2':
        case KEY_ESC: return ABORT;
        default: break;
        }
    }
}

namespace {

bool esc_pressed() {
    // Keys only: Esc is the one thing a wait answers.
    return poll_key() != 0 && read_key() == KEY_ESC;
}

// `text` over the whole open status line, cut to its width.
void write_status_text(const char* text) {
    char line[81];
    const int width = window_width(&status_window);
    std::snprintf(line, sizeof line, "%-*.*s", width, width, text);
    write_at(0, 0, line, &status_window);
    move_hardware_cursor(current_window);
}

// The status line that wait_for_reader opened (F7 writes with it closed).
bool opened_for_wait = false;

}  // namespace

bool show_copy_progress(uint64_t done, uint64_t total) {
    if (status_line_open()) {
        const unsigned percent = total == 0 ? 100 : static_cast<unsigned>(done * 100 / total);
        char text[60];
        std::snprintf(text, sizeof text, "Copying the old contents: %u%%; Esc stops.", percent);
        write_status_text(text);
    }
    return esc_pressed();
}

bool wait_for_reader() {
    if (!status_line_open() && !opened_for_wait) {
        open_status_line(0);
        opened_for_wait = status_line_open();
    }
    if (status_line_open()) {
        // A long name loses its beginning, so that the way out still shows.
        constexpr std::string_view before = "Waiting for the reader of ";
        constexpr std::string_view after = ": Esc gives up.";
        const auto width = static_cast<std::size_t>(window_width(&status_window));
        const std::size_t room = width > before.size() + after.size() + 3 ? width - before.size() - after.size() : 3;
        const std::string text = std::string(before) + name_to_show(file_name, room) + std::string(after);
        write_status_text(text.c_str());
    }
    return esc_pressed();
}

void end_wait_for_reader() {
    if (opened_for_wait) close_status_line();
    opened_for_wait = false;
}

const char* open_mode_text(WriteMode mode) {
    switch (mode) {
    case WriteMode::create: return "wx";
    case WriteMode::append: return "a";
    case WriteMode::replace: break;
    }
    return "w";
}

SaveOptions dialog_save_options() {
    SaveOptions options;
    options.stop_waiting = wait_for_reader;
    options.copy_progress = show_copy_progress;
    return options;
}

bool open_chosen_file() {
    const bool seen = have_chosen_file && chosen_mode != WriteMode::create;
    have_chosen_file = false;
    screen_file = host_fopen_expecting(file_name, open_mode_text(chosen_mode), seen ? &chosen_file : nullptr,
                                       dialog_save_options());
    if (screen_file != nullptr) return true;
    report_failure(cannot_open_headline().c_str(), dos_error());
    return false;
}

namespace {

// The steps of the file-name dialog; file_name_dialog clears load_mode
// after them, whichever way they end.
DialogResult run_file_name_dialog() {
    const OpenDialog dialog(14, 10);
    if (!dialog.opened()) return DIALOG_GIVEN_UP;
    DialogResult result = DIALOG_GIVEN_UP;
    for (;;) {
        // Back at the name, no question of the steps before stays.
        blank_message_rows();
        write_at(1, 5, "Enter File Name: ", &dialog_window);
        show_dialog_keys(NAME_KEYS);
        const EntryEnd end = edit_scrolling_field(file_name, FILE_NAME_MAX, NAME_FIELD_WIDTH, &dialog_window, 1,
                                                  NAME_FIELD_COL, name_chars, clear_name_fault);
        if (end == ENTRY_ESCAPED) {
            constexpr char quit[] = "Press Q to quit, any other key to re-enter file name.";
            write_at(6, 5, quit, &dialog_window);
            show_dialog_keys("Q QUITS");
            place_cursor(6, static_cast<int16_t>(5 + std::strlen(quit)), &dialog_window);
            // A click is any other key; a paste is ignored on purpose: a
            // pasted Q must not quit.
            const KeyCode answer = event_key(read_event({MouseUse::presses, PasteUse::ignored}));
            if (answer == 'Q' || answer == 'q') {
                result = DIALOG_GIVEN_UP;
                break;
            }
            continue;
        }
        if (end == ENTRY_ENTERED) {
            // A name that cannot be used is refused with the reason, the
            // name kept in the field to be mended. An empty one is a file
            // that does not exist.
            if (file_name[0] != '\0') {
                const std::string refusal = file_name_refusal(file_name);
                if (!refusal.empty()) {
                    write_at(0, 5, refusal.c_str(), &dialog_window);
                    continue;
                }
            }
            const int16_t r = load_mode == 1 ? choose_read_file() : choose_write_file();
            if (r == 1 || r == 2) {
                result = DIALOG_CHOSEN;
                break;
            }
            if (r == ABORT) {
                result = DIALOG_GIVEN_UP;
                break;
            }
        }
    }
    return result;
}

}  // namespace

DialogResult file_name_dialog() {
    const DialogResult result = run_file_name_dialog();
    // The read variant lasts for one dialog: however it ended, the next one
    // writes unless ascii_load asks again.
    load_mode = 0;
    return result;
}

namespace {

// The procedure-name dialog, taking the names `fault` takes and offering
// `offer` as procedure_name_dialog_offering does; `kind` is what the name
// names ("Procedure").
DialogResult ask_procedure_name(NameFault fault, const char* offer, const char* kind = "Procedure") {
    // Without its window the dialog cannot ask: nothing is to be written.
    const OpenDialog dialog(20, 4);
    if (!dialog.opened()) return DIALOG_GIVEN_UP;
    char given[sizeof procedure_name];
    std::memcpy(given, procedure_name, sizeof given);
    if (procedure_name[0] == '\0' && fault(offer) == nullptr)
        std::snprintf(procedure_name, sizeof procedure_name, "%s", offer);
    DialogResult result = DIALOG_GIVEN_UP;
    for (;;) {
        const std::string prompt = std::string("Enter ") + kind + " Name: ";
        write_at(1, 5, prompt.c_str(), &dialog_window);
        show_dialog_keys("ENTER ESC");
        const EntryEnd end =
            edit_field_noting(procedure_name, 30, &dialog_window, 1, 30, procedure_name_chars, clear_name_fault);
        if (end != ENTRY_ENTERED) {
            std::memcpy(procedure_name, given, sizeof given);
            break;
        }
        if (const char* why = fault(procedure_name)) {
            write_at(0, 5, why, &dialog_window);
            continue;
        }
        result = DIALOG_CHOSEN;
        break;
    }
    return result;
}

}  // namespace

DialogResult procedure_name_dialog() {
    return ask_procedure_name(c_name_fault, "");
}

DialogResult procedure_name_dialog_offering(const char* offer) {
    return ask_procedure_name(c_name_fault, offer);
}

DialogResult procedure_name_dialog_for(const ExportFormat& format, const char* offer) {
    return ask_procedure_name(format.name_fault, offer, format.name_kind != nullptr ? format.name_kind : "Procedure");
}
