// The painting kept in a .save file when the program is ended abruptly.
#include <climits>

#include "editor/editor.h"
#include "host/host.h"
#include "screenfile/screenfile.h"

namespace {

// Static rather than on the stack of whatever the signal interrupted.
Painting rescued;
char rescued_bytes[CP437_TEXT_MAX_BYTES];
// The command line's FILE, for when no dialog has named a text file.
char start_file_name[PATH_MAX];

// Puts the cells a dialog keeps beneath it back into `painting`: a dialog
// open when the program is ended stands over the painted rows. Pure
// arithmetic on a copy of the record: async-signal-safe.
void lay_back_beneath(const Window& open, Painting& painting) {
    if (open.inner != 1 || open.save_under != 1 || open.saved_by_open == nullptr) return;
    Window outer = open;
    set_edge_mode(0, &outer);
    const uint8_t* cell = open.saved_by_open;
    for (int r = outer.top; r <= outer.bottom; ++r) {
        for (int c = outer.left; c <= outer.right; ++c, cell += 2) {
            if (r >= 0 && r < PAINTING_ROWS && c >= 0 && c < PAINTING_COLS) painting.cells[r][c] = {cell[0], cell[1]};
        }
    }
}

// Async-signal-safe: reads the cells, formats them as F9 does and writes
// them beside the text file last named.
void write_rescue() {
    rescued = read_painting();
    lay_back_beneath(dialog_window, rescued);
    if (!rescue_wanted()) return;
    const std::size_t size = format_cp437_text_into(rescued, rescued_bytes, sizeof rescued_bytes);
    host_write_rescue_file(file_name[0] != '\0' ? file_name : start_file_name, rescued_bytes, size);
}

}  // namespace

bool rescue_wanted() {
    return painting_changed();
}

void keep_painting_on_abrupt_end(const std::string& start_file) {
    // A FILE longer than a path can be leaves the fallback, screenwright.save.
    const std::size_t length = start_file.size() < sizeof start_file_name ? start_file.size() : 0;
    start_file.copy(start_file_name, length);
    start_file_name[length] = '\0';
    set_rescue_writer(write_rescue);
}

void tell_of_rescue_file(const std::string& file) {
    static std::string message;
    const std::string rescue = file + ".save";
    if (dos_access(rescue.c_str(), 0) != 0) return;
    // The status line's 78 columns: a long path loses its start, never the
    // words that say what the file is.
    const std::string what = ": a painting kept when the painter was ended";
    constexpr std::size_t room = 78;
    std::string shown = rescue;
    if (shown.size() + what.size() > room) shown = "..." + shown.substr(shown.size() - (room - what.size() - 3));
    message = shown + what;
    show_message(message.c_str());
}
