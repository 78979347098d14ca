// The framed failure message and the closing of screen_file that reports one.
#include <cstdio>
#include <cstring>
#include <string>

#include "canvas/canvas.h"
#include "screenfile/screenfile.h"
#include "screenfile/screenfile_internal.h"

const char any_key_text[] = "Press any key to continue.";

// If the dialog cannot open, the message is dropped without a sign, so callers must still pass the
// failure on themselves.
void report_failure(const char* headline, const char* reason) {
    const OpenDialog dialog(14, 10);
    if (!dialog.opened()) return;
    write_at(2, 5, headline, &dialog_window);
    write_at(3, 5, reason, &dialog_window);
    write_at(6, 5, any_key_text, &dialog_window);
    show_dialog_keys("ANY KEY");
    // The text is 26 characters long, so the cursor rests in column 31, just after it.
    place_cursor(6, static_cast<int16_t>(5 + std::strlen(any_key_text)), &dialog_window);
    // A click is any key too; a paste is ignored on purpose.
    read_event({MouseUse::presses, PasteUse::ignored});
}

void report_notice(const char* line) {
    const OpenDialog dialog(20, 4);
    if (!dialog.opened()) return;
    write_at(0, 5, line, &dialog_window);
    write_at(1, 5, any_key_text, &dialog_window);
    show_dialog_keys("ANY KEY");
    place_cursor(1, static_cast<int16_t>(5 + std::strlen(any_key_text)), &dialog_window);
    // A click is any key too; a paste is ignored on purpose.
    read_event({MouseUse::presses, PasteUse::ignored});
}

void report_line_feed_cells() {
    if (line_feed_cells == 0) return;
    // The longer wording takes 47 characters besides the number, so any 32-bit count fits.
    char line[64];
    if (line_feed_cells == 1)
        std::snprintf(line, sizeof line, "1 cell with character 10 was written as a blank");
    else
        std::snprintf(line, sizeof line, "%d cells with character 10 were written as blanks", line_feed_cells);
    report_notice(line);
}

// Keeps the end of a long name: 15 characters in a room of 10 become "..." and the last 7.
std::string name_to_show(const char* name, std::size_t room) {
    const std::size_t length = std::strlen(name);
    if (length <= room) return name;
    // At least one character of the name follows the dots, so a room under 4 can be exceeded.
    if (room < 4) room = 4;
    return std::string("...") + (name + (length - (room - 3)));
}

void report_rows_written(const char* verb, int rows, const char* where) {
    // The status line's text area holds 78 characters.
    constexpr std::size_t WIDTH = 78;
    std::string line = std::string(verb) + " " + std::to_string(rows) + (rows == 1 ? " row" : " rows") + " to ";
    // The comparison comes first because the unsigned subtraction would wrap once the text before
    // the name passes 78 characters.
    line += name_to_show(where, WIDTH > line.size() + 3 ? WIDTH - line.size() : 3);
    show_message(line.c_str());
}

// Closes the file even when `ok` is false; a failed close also turns a good write into a failure.
bool close_screen_file(const char* verb, bool ok) {
    DosFile* const file = screen_file;
    // Cleared before the close, so the global never points to a closed file.
    screen_file = nullptr;
    const bool closed = dos_fclose(file) == 0;
    end_wait_for_reader();
    if (closed && ok) return true;
    // With the verb "write" the name gets 48 characters, and the headline at most 67.
    const std::string headline =
        std::string("Could not ") + verb + " \"" + name_to_show(file_name, 69 - 16 - std::strlen(verb)) + "\".";
    report_failure(headline.c_str(), dos_error());
    return false;
}
