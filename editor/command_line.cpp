// The command line: its parsing, the start file, and the actions that need no terminal.
#include "editor/command_line.h"

#include <getopt.h>

#include <cstdio>
#include <cstring>

#include "editor/editor.h"
#include "machine/headless.h"
#include "screenfile/screenfile.h"

#ifndef SCREENWRIGHT_VERSION
#error "SCREENWRIGHT_VERSION must be defined by the build"
#endif

namespace {

constexpr char PROGRAM[] = "screenwright";

constexpr char usage_text[] =
    "Usage: screenwright [OPTION]... [FILE]\n"
    "Paint an 80 x 25 PC text screen in this terminal. A text FILE is laid over\n"
    "the empty screen at the start, as F8 loads it.\n"
    "\n"
    "      --c-procedure NAME FILE  write to standard output the C procedure NAME\n"
    "                               that F7 writes for the screen FILE loads\n"
    "  -h, --help                   show this help and exit\n"
    "  -V, --version                show the version and exit\n"
    "\n"
    "In the painter F1 lists the keys and F10 leaves. See screenwright(1).\n";

enum : int { OPT_C_PROCEDURE = 256 };

constexpr option long_options[] = {
    {"c-procedure", required_argument, nullptr, OPT_C_PROCEDURE},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {nullptr, 0, nullptr, 0},
};

CommandLine usage_error(std::string what) {
    CommandLine line;
    line.action = CommandAction::usage_error;
    line.error = std::move(what);
    return line;
}

// What getopt_long found wrong with the option just read, as its own
// messages put it.
std::string option_fault(int c, char** argv) {
    const char* const word = argv[optind - 1];
    const bool long_form = std::strncmp(word, "--", 2) == 0;
    if (c == ':') {
        if (long_form) return std::string("option '") + word + "' requires an argument";
        return std::string("option requires an argument -- '") + static_cast<char>(optopt) + "'";
    }
    if (long_form) {
        const char* const equals = std::strchr(word, '=');
        if (equals != nullptr && optopt != 0)
            return "option '" + std::string(word, equals) + "' doesn't allow an argument";
        return std::string("unrecognized option '") + word + "'";
    }
    return std::string("invalid option -- '") + static_cast<char>(optopt) + "'";
}

void print_error(const std::string& subject, const char* reason) {
    std::fprintf(stderr, "%s: %s: %s\n", PROGRAM, subject.c_str(), reason);
}

// A scratch directory of the machine's, removed with its files when the
// value goes.
struct ScratchDirectory {
    const std::string path = dos_scratch_directory();
    ~ScratchDirectory() { dos_remove_scratch(path); }
    ScratchDirectory() = default;
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
};

// Paints FILE on the headless machine as an F8 load at start does and lets
// F7's writer write the procedure into a new file at `target`. Empty when
// that worked, otherwise the subject and reason of the failure.
std::pair<std::string, std::string> write_procedure_file(const CommandLine& line, DosFile* source,
                                                         const std::string& target) {
    std::string subject = line.file;
    try {
        headless_boot();
        headless_set_stdout_console(false);
        init_display();
        clear_screen();
        // A read error is shown in a message that waits for a key, which the
        // headless machine does not have: KeysExhausted below.
        load_at_start(source);
        subject = "C procedure";
        std::memcpy(procedure_name, line.procedure.c_str(), line.procedure.size() + 1);
        screen_file = dos_fopen(target.c_str(), "w");
        if (screen_file == nullptr) return {subject, dos_error()};
        write_c_procedure();
    } catch (const KeysExhausted&) {
        return {subject, dos_error()};
    } catch (const ProgramExit& exit) {
        return {subject, "the painter stopped with status " + std::to_string(exit.status)};
    }
    return {};
}

int c_procedure(const CommandLine& line) {
    // The rule of the procedure-name dialog, and its words.
    if (const char* fault = procedure_name_fault(line.procedure.c_str())) {
        print_error("'" + line.procedure + "'", fault);
        return 1;
    }
    DosFile* const source = dos_fopen(line.file.c_str(), "r");
    if (source == nullptr) {
        print_error(line.file, dos_error());
        return 1;
    }
    const ScratchDirectory scratch;
    if (scratch.path.empty()) {
        dos_fclose(source);
        print_error("temporary directory", dos_error());
        return 1;
    }
    const std::string target = scratch.path + "/procedure.c";
    if (const auto [subject, reason] = write_procedure_file(line, source, target); !subject.empty()) {
        print_error(subject, reason.c_str());
        return 1;
    }
    switch (dos_copy_to_stdout(target.c_str())) {
    case 0: break;
    case DOS_READ_FAILED: print_error("C procedure", dos_error()); return 1;
    default: print_error("standard output", dos_error()); return 1;
    }
    return 0;
}

}  // namespace

CommandLine parse_command_line(int argc, char** argv) {
    CommandLine line;
    bool help = false;
    bool version = false;
    bool procedure = false;
    opterr = 0;
    optind = 0;   // glibc: start over, also after an earlier parse
    for (;;) {
        const int c = getopt_long(argc, argv, ":hV", long_options, nullptr);
        if (c == -1) break;
        switch (c) {
        case 'h': help = true; break;
        case 'V': version = true; break;
        case OPT_C_PROCEDURE:
            procedure = true;
            line.procedure = optarg;
            break;
        default: return usage_error(option_fault(c, argv));
        }
    }
    if (help) {
        line.action = CommandAction::help;
        return line;
    }
    if (version) {
        line.action = CommandAction::version;
        return line;
    }
    if (optind < argc) line.file = argv[optind++];
    if (optind < argc) return usage_error(std::string("extra operand '") + argv[optind] + "'");
    if (procedure) {
        if (line.file.empty()) return usage_error("option '--c-procedure' needs a FILE");
        line.action = CommandAction::c_procedure;
    }
    return line;
}

int run_without_terminal(const CommandLine& line) {
    switch (line.action) {
    case CommandAction::help:
        std::fputs(usage_text, stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    case CommandAction::version:
        std::printf("%s %s\n", PROGRAM, SCREENWRIGHT_VERSION);
        return std::fflush(stdout) == 0 ? 0 : 1;
    case CommandAction::usage_error:
        std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", PROGRAM, line.error.c_str(),
                     PROGRAM);
        return 2;
    case CommandAction::c_procedure: return c_procedure(line);
    case CommandAction::paint: break;
    }
    return 2;
}

DosFile* open_start_file(const std::string& file) {
    DosFile* const opened = dos_fopen(file.c_str(), "r");
    if (opened == nullptr) {
        print_error(file, dos_error());
        return nullptr;
    }
    if (dialog_accepts_file_name(file.c_str())) std::memcpy(file_name, file.c_str(), file.size() + 1);
    return opened;
}
