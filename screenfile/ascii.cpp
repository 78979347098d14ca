// ASCII save, ASCII load and print screen.
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "canvas/canvas.h"
#include "screenfile/screenfile.h"
#include "screenfile/screenfile_internal.h"

namespace {

constexpr int16_t LAST_ROW = 22;

// Shows what the spooler is waiting for on the status line until it is done,
// Esc is pressed or it has taken too long; other keys are dropped meanwhile.
int wait_for_printer() {
    if (status_line_open()) {
        char line[81];
        const int width = window_width(&status_window);
        std::snprintf(line, sizeof line, "%-*.*s", width, width, dos_error());
        write_at(0, 0, line, &status_window);
        move_hardware_cursor(current_window);
    }
    for (;;) {
        const int result = host_printer_wait(50);
        if (result != HOST_PRINTING) return result;
        // Keys only: Esc is the one thing the wait answers.
        if (poll_key() != 0 && read_key() == KEY_ESC) return host_printer_abandon();
    }
}

}  // namespace

void ascii_save() {
    // A file that another program created, replaced or removed since the
    // dialog looked is left alone, and the name is asked again.
    for (;;) {
        if (file_name_dialog() != DIALOG_CHOSEN) return;
        if (open_chosen_file()) break;
        if (!host_changed_meanwhile()) return;
    }
    const Screen screen = read_screen();
    const std::string bytes = format_cp437_text(screen, {});
    line_feed_cells = count_line_feed_cells(screen.cells);
    const bool ok = dos_fwrite(bytes.data(), bytes.size(), screen_file) == 0;
    if (!close_screen_file("write", ok)) return;
    report_line_feed_cells();
    const bool appended = chosen_mode == WriteMode::append;
    report_rows_written(appended ? "Appended" : "Saved", last_used_row(screen.cells) + 1, file_name);
    note_named_file(file_name);
    // What the sidecars have to say, when anything, takes the message's
    // place. Fields or colours that could not be kept leave the painting
    // unsaved, so that leaving still asks.
    std::string fields_note;
    std::string colours_note;
    const bool fields_kept = save_fields_sidecar(file_name, appended, &fields_note);
    const bool colours_kept = save_colours_sidecar(file_name, screen.cells, appended, &colours_note);
    // Both would not fit the status line.
    const std::string note = !fields_note.empty() && !colours_note.empty()
                                 ? "Fields and colours not saved: an append leaves their sidecars as they were"
                                 : fields_note + colours_note;
    if (!note.empty()) show_message(note.c_str());
    if (fields_kept && colours_kept) note_painting_saved();
}

void print_screen() {
    const Screen screen = read_screen();
    const std::string bytes = format_cp437_text(screen, {});
    line_feed_cells = count_line_feed_cells(screen.cells);
    dos_fwrite(bytes.data(), bytes.size(), dos_printer());
    int result = host_printer_start();
    if (result == HOST_PRINTING) result = wait_for_printer();
    if (result == HOST_LEFT_TO_SPOOLER) report_failure("Stopped waiting for the printer.", dos_error());
    else if (result != 0) report_failure("Could not print the screen.", dos_error());
    else {
        report_line_feed_cells();
        report_rows_written("Sent", last_used_row(screen.cells) + 1, "the printer");
    }
}

void ascii_load() {
    load_mode = 1;
    if (file_name_dialog() != DIALOG_CHOSEN) return;
    load_screen_file();
}

namespace {

// Writes row `row` of screen_text over the screen's row. write_at ends a
// text at byte 10, so a row holding cells of 10 is written with another
// character in their place, and each is then put in its own cell (on a
// screen narrower than the row, only those within its width).
void load_row(int16_t row, const std::bitset<80>& cells_of_10) {
    if (cells_of_10.none()) {
        write_at(row, 0, screen_text[row], current_window);
        return;
    }
    char text[sizeof screen_text[row]];
    std::memcpy(text, screen_text[row], sizeof text);
    for (std::size_t col = 0; col < cells_of_10.size(); ++col)
        if (cells_of_10[col]) text[col] = '?';
    write_at(row, 0, text, current_window);
    const int16_t end_row = current_window->row;
    const int16_t end_col = current_window->col;
    for (std::size_t col = 0; col < cells_of_10.size(); ++col) {
        if (!cells_of_10[col] || static_cast<int16_t>(col) >= window_width(current_window)) continue;
        set_cursor(row, static_cast<int16_t>(col), current_window);
        put_cells('\n', 1, current_window);
    }
    set_cursor(end_row, end_col, current_window);
}

// Whether the painting is what a file holds: `file`'s cells in rows 0 to
// 22, as the file loads on an empty screen, and its fields.
bool holds_file(const Painting& file, const std::vector<DataField>& fields) {
    if (data_fields != fields) return false;
    const Painting shown = read_painting();
    for (int16_t row = 0; row <= LAST_ROW; ++row)
        for (int16_t col = 0; col < PAINTING_COLS; ++col) {
            const PaintedCell a = shown.cells[row][col];
            const PaintedCell b = file.cells[row][col];
            if (a.character != b.character || a.attribute != b.attribute) return false;
        }
    return true;
}

// Closes screen_file after a load that cannot go on, and says why.
void refuse_load(const std::string& reason) {
    DosFile* const file = screen_file;
    screen_file = nullptr;
    dos_fclose(file);
    const std::string headline = "Could not load \"" + name_to_show(file_name, 69 - 17) + "\".";
    report_failure(headline.c_str(), reason.c_str());
}

// The status line opened for the progress of a load that found it closed
// (the command line's FILE loads before the editor opens it).
bool opened_for_progress = false;

// The progress of a load. Until READ_PROGRESS_AFTER_MS only a look at the
// terminal, which acts on a termination signal and takes no key; then
// "Reading NAME: N MB; Esc stops." on the status line, and true when Esc was
// pressed (other keys pressed meanwhile are dropped).
bool show_read_progress(const char* name, uint64_t bytes_read, int64_t elapsed_ms) {
    if (elapsed_ms < READ_PROGRESS_AFTER_MS) {
        poll_key();
        return false;
    }
    if (!status_line_open() && !opened_for_progress) {
        open_status_line(0);
        opened_for_progress = status_line_open();
    }
    if (status_line_open()) {
        char size[32];
        std::snprintf(size, sizeof size, ": %" PRIu64 " MB; Esc stops.", bytes_read / 1000000);
        const auto width = static_cast<std::size_t>(window_width(&status_window));
        constexpr std::string_view before = "Reading ";
        const std::size_t used = before.size() + std::strlen(size);
        const std::string text = std::string(before) + name_to_show(name, width > used + 3 ? width - used : 3) + size;
        char line[81];
        std::snprintf(line, sizeof line, "%-*.*s", static_cast<int>(width), static_cast<int>(width), text.c_str());
        write_at(0, 0, line, &status_window);
        move_hardware_cursor(current_window);
    }
    return poll_key() != 0 && read_key() == KEY_ESC;
}

// The lines of a text file over rows 0 to 22, as the text loader lays them,
// then the colours of its sidecar: what the file holds on an empty screen,
// or nullopt when nothing was loaded (the user has been told). `notes` gets
// what the load has to say.
std::optional<Painting> load_text(const char* text_file, TextEncoding encoding, std::vector<std::string>& notes) {
    ReadOptions options;
    options.encoding = encoding;
    const std::string name = *text_file != '\0' ? text_file : file_name;
    options.progress = [&name](uint64_t bytes_read, int64_t elapsed_ms) {
        return show_read_progress(name.c_str(), bytes_read, elapsed_ms);
    };
    const ScreenRead read = read_screen_rows(screen_file, screen_text, options);
    if (opened_for_progress) close_status_line();
    opened_for_progress = false;
    if (read.stopped) {
        // Nothing of the file reached the screen: the painting is as it was.
        close_screen_file("read", true);
        const std::string said = "Stopped reading " + name_to_show(name.c_str(), 40) + " on Esc; nothing was loaded.";
        show_message(said.c_str());
        return std::nullopt;
    }
    // Rows after the file's last line keep what the screen shows.
    for (int16_t row = 0; row < read.rows; ++row) load_row(row, read.cells_of_10[row]);
    // The cursor stays where the last line left it, but in the painted area,
    // where what is typed is seen and saved.
    if (current_window->row > LAST_ROW) place_cursor(LAST_ROW, current_window->col, current_window);
    if (!close_screen_file("read", true)) return std::nullopt;
    notes.push_back(describe_screen_read(read));
    Painting held = painting_of_rows(screen_text, read);
    std::optional<ColourRows> colours;
    std::string fault;
    if (*text_file != '\0' && !read_colours_sidecar(text_file, colours, fault)) notes.push_back(fault);
    if (colours) {
        // The colours are the painting's, rows 0 to 22 whole, wherever the
        // text left a cell as it was.
        Painting shown = read_painting();
        apply_colours(shown, *colours);
        write_painting_rows(shown, 0, LAST_ROW);
        apply_colours(held, *colours);
    }
    return held;
}

// An art file replaces rows 0 to 22 whole; the cursor goes to the start of
// the row after the art's last one, in the painted area.
std::optional<Painting> load_art(ScreenFileKind kind, std::vector<std::string>& notes) {
    std::string refusal;
    const std::optional<ArtRead> art = read_art_file(screen_file, kind, refusal);
    if (!art) {
        refuse_load(refusal);
        return std::nullopt;
    }
    if (!close_screen_file("read", true)) return std::nullopt;
    write_painting_rows(art->cells, 0, LAST_ROW);
    place_cursor(std::min<int16_t>(art->rows_given, LAST_ROW), 0, current_window);
    notes.push_back(describe_art_read(*art));
    return art->cells;
}

}  // namespace

std::string join_notes(std::initializer_list<std::string> notes) {
    std::string text;
    for (const std::string& note : notes) {
        if (note.empty()) continue;
        text += text.empty() ? note : "; " + note;
    }
    return text;
}

void load_screen_file(const char* text_file, TextEncoding encoding) {
    std::vector<std::string> notes;
    const ScreenFileKind kind = kind_of_screen_file(screen_file, *text_file != '\0' ? text_file : file_name);
    const std::optional<Painting> held =
        kind == ScreenFileKind::text ? load_text(text_file, encoding, notes) : load_art(kind, notes);
    if (!held) return;
    if (*text_file != '\0') note_named_file(text_file);
    std::string fault;
    const std::vector<DataField> fields = *text_file != '\0' ? load_fields_sidecar(text_file, &fault) : std::vector<DataField>{};
    std::string said;
    for (const std::string& note : notes) said = join_notes({said, note});
    said = join_notes({said, fault});
    if (!said.empty()) show_message(said.c_str());
    note_painting_loaded(holds_file(*held, fields));
}
