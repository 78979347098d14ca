// The executable: its command line, then the program on the terminal front-end.
#include "editor/command_line.h"
#include "editor/editor.h"
#include "terminal/terminal.h"

int main(int argc, char** argv) {
    const CommandLine line = parse_command_line(argc, argv);
    if (line.action != CommandAction::paint) return run_without_terminal(line);
    DosFile* start_file = nullptr;
    // The file is opened before the terminal is touched, so that a file that
    // cannot be read leaves the terminal as it was.
    if (line.has_file && (start_file = open_start_file(line.file)) == nullptr) return 1;
    terminal_start();
    keep_painting_on_abrupt_end(line.file);
    leave_from_any_state();
    if (!line.file.empty()) tell_of_rescue_file(line.file);
    program_main(start_file, line.file, line.encoding);
}
