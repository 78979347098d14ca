// The screen-file program variables, their start values and screenfile_reset.
#include "screenfile/screenfile.h"

#include <climits>
#include <csignal>
#include <cstring>

namespace {

// The one place the start values are written: the variables are the fields
// of this record, and screenfile_reset puts a fresh one in its place.
struct ScreenfileVariables {
    char screen_text[23][82] = {};
    int16_t line_feed_cells = 0;
    int16_t field_position = 0;
    int16_t field_length = 0;
    Window dialog_window = {};
    char file_name[FILE_NAME_MAX + 1] = "";
    char procedure_name[31] = "";
    int16_t load_mode = 0;
    DosFile* screen_file = nullptr;
    WriteMode chosen_mode = WriteMode::replace;
};

ScreenfileVariables variables;

}  // namespace

char (&screen_text)[23][82] = variables.screen_text;
int16_t& line_feed_cells = variables.line_feed_cells;
int16_t& field_position = variables.field_position;
int16_t& field_length = variables.field_length;
Window& dialog_window = variables.dialog_window;
char (&file_name)[FILE_NAME_MAX + 1] = variables.file_name;
char (&procedure_name)[31] = variables.procedure_name;
int16_t& load_mode = variables.load_mode;
DosFile*& screen_file = variables.screen_file;
WriteMode& chosen_mode = variables.chosen_mode;

namespace {

// Two buffers: the one a signal handler may be reading is never written;
// the other takes the new name, then becomes the one read.
char named_files[2][PATH_MAX];
volatile sig_atomic_t named_file_shown = 0;

}  // namespace

const char* last_named_file() { return named_files[named_file_shown]; }

void note_named_file(const char* name) {
    const std::size_t length = std::strlen(name);
    if (length >= PATH_MAX) return;
    const int other = 1 - named_file_shown;
    std::memcpy(named_files[other], name, length + 1);
    named_file_shown = other;
}

void screenfile_reset() {
    // A stream is open only while a command runs to its end without reading
    // a key, so none is left open here.
    variables = ScreenfileVariables{};
    forget_export_names();
    note_named_file("");
}
