// ASCII save, ASCII load and print screen.
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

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
    report_rows_written(chosen_mode == WriteMode::append ? "Appended" : "Saved", last_used_row(screen.cells) + 1,
                        file_name);
    note_named_file(file_name);
    // What the sidecar has to say, when anything, takes the message's place.
    // Fields that could not be kept leave the painting unsaved, so that
    // leaving still asks.
    if (save_fields_sidecar(file_name, chosen_mode == WriteMode::append)) note_painting_saved();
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

// Whether the painting is what a file holds: `file`'s characters in rows 0
// to 22, as the file loads on an empty screen, and its fields. A text file
// holds no attributes, and a save counts a painting saved whatever they
// are, so they are not compared.
bool holds_file(const Painting& file, const std::vector<DataField>& fields) {
    if (data_fields != fields) return false;
    const Painting shown = read_painting();
    for (int16_t row = 0; row <= LAST_ROW; ++row)
        for (int16_t col = 0; col < PAINTING_COLS; ++col)
            if (shown.cells[row][col].character != file.cells[row][col].character) return false;
    return true;
}

}  // namespace

namespace {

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

}  // namespace

void load_screen_file(const char* text_file, TextEncoding encoding) {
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
        return;
    }
    // Rows after the file's last line keep what the screen shows.
    for (int16_t row = 0; row < read.rows; ++row) load_row(row, read.cells_of_10[row]);
    // The cursor stays where the last line left it, but in the painted area,
    // where what is typed is seen and saved.
    if (current_window->row > LAST_ROW) place_cursor(LAST_ROW, current_window->col, current_window);
    if (!close_screen_file("read", true)) return;
    if (*text_file != '\0') note_named_file(text_file);
    const std::string said = describe_screen_read(read);
    if (!said.empty()) show_message(said.c_str());
    const std::vector<DataField> fields = *text_file != '\0' ? load_fields_sidecar(text_file) : std::vector<DataField>{};
    note_painting_loaded(holds_file(painting_of_rows(screen_text, read), fields));
}
