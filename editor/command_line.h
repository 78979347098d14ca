// The command line: screenwright [OPTION]... [FILE]. Options and FILE come
// in any order, as getopt_long takes them; "--" ends the options.
#pragma once

#include <string>

#include "host/host.h"
#include "screenfile/screenfile.h"

enum class CommandAction {
    paint,         // start the painter, with FILE laid over the screen when given
    help,          // usage on standard output, status 0
    version,       // name and version on standard output, status 0
    export_screen, // FILE's screen in an export format, on standard output or into OUT
    usage_error,   // one line and a hint on standard error, status 2
};

struct CommandLine {
    CommandAction action = CommandAction::paint;
    std::string file;        // FILE; empty when none was given
    bool has_file = false;   // a FILE operand was given, even an empty one
    std::string format;      // FORMAT of --export; "c-conio" for --c-procedure
    std::string procedure;   // NAME of --name or --c-procedure; empty when not given
    std::string output;      // OUT of --output; empty for standard output
    // --encoding: how FILE is read, for the painter and the exports alike.
    TextEncoding encoding = TextEncoding::by_rule;
    std::string error;       // usage_error: what is wrong, without the program's name
};

// Reads argv (which getopt_long may reorder). Can be called more than once.
CommandLine parse_command_line(int argc, char** argv);

// Runs every action but paint: prints what it has to and returns the exit
// status. Needs no terminal.
int run_without_terminal(const CommandLine& line);

// For paint with a FILE: opens it for reading and, when the dialogs accept
// its name, makes it their file name, as an F8 load would. Null, with one
// line on standard error naming the file and the reason, when it cannot be
// read: an empty name, a file that is missing or not a regular file, or one
// whose first read fails.
DosFile* open_start_file(const std::string& file);
