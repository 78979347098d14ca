// The command line: its parsing, the start file, and the actions that need no terminal.
#include "editor/command_line.h"

#include <getopt.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "editor/editor.h"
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

// FILE's screen as the painter shows it once it has loaded FILE at start.
// False, with one line on standard error, when FILE cannot be read.
bool load_painting(const std::string& file, Painting& painting) {
    DosFile* const source = dos_fopen(file.c_str(), "r");
    if (source == nullptr) {
        print_error(file, dos_error());
        return false;
    }
    char rows[23][82];
    const int16_t count = read_screen_rows(source, rows);
    if (dos_fclose(source) != 0) {
        print_error(file, dos_error());
        return false;
    }
    painting = painting_of_rows(rows, count);
    return true;
}

// The bytes on standard output: 0, or 1 with one line on standard error.
int write_to_stdout(const std::string& bytes) {
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
    if (std::fflush(stdout) == 0 && written) return 0;
    print_error("standard output", std::strerror(errno));
    return 1;
}

int c_procedure(const CommandLine& line) {
    // The rule of the procedure-name dialog, and its words.
    if (const char* fault = procedure_name_fault(line.procedure.c_str())) {
        print_error("'" + line.procedure + "'", fault);
        return 1;
    }
    Painting painting;
    if (!load_painting(line.file, painting)) return 1;
    return write_to_stdout(find_export_format("c-conio")->format(painting, line.procedure));
}

// The exit status of --help and --version: 1, saying why, when standard
// output did not take the text.
int flushed_stdout() {
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
    const int error = errno;
    std::fprintf(stderr, "%s: standard output: %s\n", PROGRAM, std::strerror(error != 0 ? error : EIO));
    return 1;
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
    if (optind < argc) {
        line.file = argv[optind++];
        line.has_file = true;
    }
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
        return flushed_stdout();
    case CommandAction::version:
        std::printf("%s %s\n", PROGRAM, SCREENWRIGHT_VERSION);
        return flushed_stdout();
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
    if (file.empty()) {
        print_error("''", "an empty name names no file");
        return nullptr;
    }
    DosFile* const opened = dos_fopen(file.c_str(), "r");
    if (opened == nullptr) {
        print_error(file, dos_error());
        return nullptr;
    }
    // A file that fails its first read (/proc/self/mem) is refused while the
    // terminal is still as it was.
    if (dos_probe_read(opened) != 0) {
        print_error(file, dos_error());
        dos_fclose(opened);
        return nullptr;
    }
    if (dialog_accepts_file_name(file.c_str())) std::memcpy(file_name, file.c_str(), file.size() + 1);
    return opened;
}
