// The screen-file program variables, their start values and screenfile_reset.
#include "screenfile/screenfile.h"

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

void screenfile_reset() {
    // A stream is open only while a command runs to its end without reading
    // a key, so none is left open here.
    variables = ScreenfileVariables{};
    forget_export_names();
}
