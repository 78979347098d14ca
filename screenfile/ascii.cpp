// ASCII save, ASCII load and print screen.
#include <cstdio>
#include <cstring>

#include "canvas/canvas.h"
#include "screenfile/screenfile.h"
#include "screenfile/screenfile_internal.h"

namespace {

constexpr int16_t LAST_ROW = 22;
constexpr std::size_t ROW_CHARS = 80;

// Reads the next line into `row`: its characters and line end, or its first
// 80 characters when it is longer, the rest then being the next line. The
// 82-byte row has room for 81 characters, so a line of exactly 80 keeps its
// line end; a character read beyond the 80th is carried over to the next row.
bool read_row(char* row, char& carry) {
    std::size_t start = 0;
    if (carry != '\0') {
        row[0] = carry;
        row[1] = '\0';
        carry = '\0';
        start = 1;
    }
    if (dos_fgets(row + start, static_cast<int>(ROW_CHARS + 2 - start), screen_file) == nullptr)
        return start > 0;
    const std::size_t length = std::strlen(row);
    if (length > ROW_CHARS && row[ROW_CHARS] != '\n') {
        carry = row[ROW_CHARS];
        row[ROW_CHARS] = '\0';
    }
    return true;
}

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
        const int result = dos_printer_wait(50);
        if (result != DOS_PRINTING) return result;
        if (poll_key() != 0 && read_key() == KEY_ESC) return dos_printer_abandon();
    }
}

}  // namespace

void ascii_save() {
    if (file_name_dialog() != 0 || !open_chosen_file()) return;
    const int16_t last = capture_lines();
    bool ok = true;
    for (int16_t row = 0; ok && row <= last; ++row) ok = dos_fputs(screen_text[row], screen_file) >= 0;
    if (!close_screen_file("write", ok)) return;
    note_painting_saved();
    report_line_feed_cells();
    report_rows_written(std::strcmp(chosen_mode, "a") == 0 ? "Appended" : "Saved", last + 1, file_name);
}

void print_screen() {
    const int16_t last = capture_lines();
    DosFile* const printer = dos_printer();
    for (int16_t row = 0; row <= last; ++row) dos_fputs(screen_text[row], printer);
    int result = dos_printer_start();
    if (result == DOS_PRINTING) result = wait_for_printer();
    if (result == DOS_LEFT_TO_SPOOLER) report_failure("Stopped waiting for the printer.", dos_error());
    else if (result != 0) report_failure("Could not print the screen.", dos_error());
    else {
        report_line_feed_cells();
        report_rows_written("Sent", last + 1, "the printer");
    }
}

void ascii_load() {
    load_mode = 1;
    if (file_name_dialog() != 0) return;
    load_screen_file();
}

void load_screen_file() {
    char carry = '\0';
    // Rows after the file's last line keep what the screen shows.
    for (int16_t row = 0; row <= LAST_ROW; ++row) {
        if (!read_row(screen_text[row], carry)) break;
        write_at(row, 0, screen_text[row], current_window);
    }
    if (close_screen_file("read", true)) note_painting_loaded();
}
