// Helpers shared by the screen-file commands.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// dialog_window over rows top to top + height - 1, all 80 columns with a
// double frame, opened with the cells beneath kept for as long as this value
// lives; its end clears and closes the window, giving those cells back. When
// opened() is false nothing was drawn and the dialog must not run: without
// its window it would write over the painting. Left by an exception, the
// window is left as it stands.
class OpenDialog {
public:
    OpenDialog(int16_t top, int16_t height);
    ~OpenDialog();
    OpenDialog(const OpenDialog&) = delete;
    OpenDialog& operator=(const OpenDialog&) = delete;
    bool opened() const { return opened_; }

private:
    bool opened_ = false;
    int exceptions_ = 0;   // uncaught at the start: more at the end is an unwinding
};

// `name` as it fits in `room` columns: whole, or "..." and its end.
std::string name_to_show(const char* name, std::size_t room);

// "Could not VERB "NAME"." for a sidecar in the failure box, with
// dos_error() as the reason: a long name is shown by its end.
void report_sidecar_failure(const char* verb, const std::string& name);

// Writes `bytes` as the sidecar `name`, replacing whatever entry stands
// there; false after reporting the failure.
bool write_sidecar(const std::string& name, const std::string& bytes);

// The bytes of the regular file `name` exactly as they stand, when it has
// at most `most` of them; nullopt with `fault` saying why when it cannot be
// opened (a FIFO, a directory ...), read, or is larger.
std::optional<std::string> read_small_file(const char* name, std::size_t most, std::string& fault);

// A framed message over rows 14 to 23: the headline, the reason below it and
// a request for a key. Waits for the key, then gives the screen beneath back.
void report_failure(const char* headline, const char* reason);

// A framed line over rows 20 to 23 and a request for a key. Waits for the
// key, then gives the screen beneath back.
void report_notice(const char* line);

// Tells the user how many cells holding character 10 the last text save or
// print gave as blanks (line_feed_cells), when there were any.
void report_line_feed_cells();

// Tells on the status line, until the next key, that `rows` rows went to
// `where`: "Saved 18 rows to menu.txt" for the verb "Saved". A name too long
// for the line loses its beginning, shown as "...".
void report_rows_written(const char* verb, int rows, const char* where);

// edit_field that calls `on_change` once, just before the first key that
// changes the text.
EntryEnd edit_field_noting(char* text, int16_t max, Window* window, int16_t row, int16_t col,
                           const char* allowed, void (*on_change)());

// The options of the saves the dialogs start: wait_for_reader and
// show_copy_progress give the user a way out of a long wait.
SaveOptions dialog_save_options();

// Closes screen_file and tells the user when anything written or read did not
// make it, naming the file: `verb` is "write" or "read". `ok` is false when a
// write already failed. True when all went well.
bool close_screen_file(const char* verb, bool ok);

// The text of the dialogs' request for a key after a message.
extern const char any_key_text[];

// Names the keys a dialog's prompt takes as the instruction of the open
// status line (nothing when it is closed). It moves the hardware cursor to
// current_window's: the dialog places its own cursor afterwards.
void show_dialog_keys(const char* keys);
