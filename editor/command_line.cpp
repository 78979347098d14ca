// The command line: its parsing, the start file, and the actions that need no terminal.
#include "editor/command_line.h"

#include <getopt.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "editor/editor.h"
#include "screenfile/screenfile.h"

#ifndef SCREENWRIGHT_VERSION
#error "SCREENWRIGHT_VERSION must be defined by the build"
#endif

namespace {

// Turns the program's arguments into a CommandLine record and carries out the actions that end
// without painting. parse_command_line prints nothing: it returns an action, and puts a usage
// error's text in the record. run_without_terminal then prints or exports and gives back the exit
// status. An export loads the file into a Screen, lays the sidecars' colours and fields over it
// and formats the whole into one string before the output is opened, so a file that cannot be read
// leaves the output untouched. open_start_file is separate: it hands its caller an open file.
constexpr char PROGRAM[] = "screenwright";

// The help is split in two because usage_text puts the table built from export_formats() between
// the halves.
constexpr char usage_head[] =
    "Usage: screenwright [OPTION]... [FILE]\n"
    "Paint an 80 x 25 PC text screen in this terminal. FILE, a text, XBin, BIN or\n"
    "ANSI art file, is loaded at the start as F8 loads it.\n"
    "\n"
    "      --export FORMAT FILE     write FILE's screen in FORMAT to standard output\n"
    "      --name NAME              the C procedure, Python or Rust module or Go\n"
    "                               package name (default: FILE's name up to its\n"
    "                               first dot); for the other formats the title\n"
    "      --package NAME           the same as --name, for go-tcell's package\n"
    "      --output OUT             write to OUT, as a save does, in place of\n"
    "                               standard output\n"
    "      --c-procedure NAME FILE  the same as --export c-conio --name NAME FILE:\n"
    "                               the C procedure that F7 writes\n"
    "      --encoding ENCODING      read FILE as cp437 or utf-8 (default: cp437 when\n"
    "                               every line ends in CR LF, else utf-8 when it is\n"
    "                               valid UTF-8 beyond ASCII, else cp437)\n"
    "  -h, --help                   show this help and exit\n"
    "  -V, --version                show the version and exit\n"
    "\n"
    "Formats:\n";

constexpr char usage_tail[] =
    "\n"
    "Exit status: 0 when the painter leaves with F10 or an option wrote what it\n"
    "writes; 1 when FILE, OUT, the procedure, module or package name or the\n"
    "terminal cannot be used (said on standard error); 2 for a usage error (one\n"
    "line and a hint): an unknown option, FORMAT or ENCODING, a missing argument,\n"
    "an extra operand, --name, --package or --output without --export, --package\n"
    "with another format than go-tcell or with --name, --export or --c-procedure\n"
    "without FILE or with ''.\n"
    "\n"
    "In the painter F1 lists the keys, Ctrl-P every command, and F10 leaves.\n"
    "See screenwright(1).\n";

// Goes over the formats twice: first for the width of the name column, then for the rows. The
// column is at least 12 wide, so a longest name of 9 characters leaves it at 12 and one of 14
// widens it to 14.
std::string usage_text() {
    std::string text = usage_head;
    int width = 12;
    for (const ExportFormat& format : export_formats()) width = std::max(width, static_cast<int>(std::strlen(format.name)));
    for (const ExportFormat& format : export_formats()) {
        // snprintf cuts a row at 159 bytes, so indent, name column, description and newline have
        // to fit in that.
        char line[160];
        std::snprintf(line, sizeof line, "  %-*s  %s\n", width, format.name, format.description);
        text += line;
    }
    return text + usage_tail;
}

// "c-conio, c-curses, ...": the names --export takes.
std::string format_names() {
    std::string names;
    for (const ExportFormat& format : export_formats()) {
        if (!names.empty()) names += ", ";
        names += format.name;
    }
    return names;
}

// The values start at 256, above any character code, so an option with only a long form cannot be
// confused with 'h', 'V' or the ':' and '?' that getopt_long returns for faults.
enum : int { OPT_C_PROCEDURE = 256, OPT_ENCODING, OPT_EXPORT, OPT_NAME, OPT_OUTPUT, OPT_PACKAGE };

// With a null flag pointer getopt_long returns the last member, so --help arrives as 'h' just as
// -h does and one case serves both. The entry of nulls and zeros ends the table and has to stay
// last.
constexpr option long_options[] = {
    {"c-procedure", required_argument, nullptr, OPT_C_PROCEDURE},
    {"encoding", required_argument, nullptr, OPT_ENCODING},
    {"export", required_argument, nullptr, OPT_EXPORT},
    {"name", required_argument, nullptr, OPT_NAME},
    {"output", required_argument, nullptr, OPT_OUTPUT},
    {"package", required_argument, nullptr, OPT_PACKAGE},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {nullptr, 0, nullptr, 0},
};

// A name or word the user gave, as an error message echoes it: whole up to
// ECHO_MAX bytes, else its start, "…" and its end, cut between characters.
constexpr std::size_t ECHO_MAX = 60;
// 40 bytes of head, 3 of the ellipsis in UTF-8 and 17 of tail make exactly ECHO_MAX. An ASCII text
// of 100 bytes keeps bytes 0 to 39 and 83 to 99. Where a cut falls inside a character, the head
// shrinks or the tail starts later, so the result only gets shorter.
std::string shortened(const std::string& text) {
    if (text.size() <= ECHO_MAX) return text;
    const auto continuation = [&](std::size_t i) { return (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80; };
    // text[head] is the first byte left out; if it is a continuation byte, its character began in
    // the head, and the cut moves back to that character's start.
    std::size_t head = 40;
    while (head > 0 && continuation(head)) --head;
    // The text has at least 61 bytes here, so the tail starts at 44 or later: the subtraction
    // cannot wrap and the two parts cannot overlap.
    std::size_t tail = text.size() - 17;
    while (tail < text.size() && continuation(tail)) ++tail;
    return text.substr(0, head) + "\u2026" + text.substr(tail);
}

// Starts from a fresh CommandLine, so nothing parsed before the fault is carried along. The text
// has neither program name nor newline; run_without_terminal adds them.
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
    // getopt_long returns ':' for a missing argument, rather than '?', because the option string
    // in parse_command_line begins with a colon.
    if (c == ':') {
        if (long_form) return std::string("option '") + word + "' requires an argument";
        return std::string("option requires an argument -- '") + static_cast<char>(optopt) + "'";
    }
    if (long_form) {
        // For a known option given an argument it does not take, optopt holds the option's value;
        // for an unknown long option it is 0. So --help=x is told that --help doesn't allow an
        // argument, while --nope=x is unrecognized.
        const char* const equals = std::strchr(word, '=');
        if (equals != nullptr && optopt != 0)
            return "option '" + std::string(word, equals) + "' doesn't allow an argument";
        return "unrecognized option '" + shortened(word) + "'";
    }
    return std::string("invalid option -- '") + static_cast<char>(optopt) + "'";
}

void print_error(const std::string& subject, const char* reason) {
    std::fprintf(stderr, "%s: %s: %s\n", PROGRAM, shortened(subject).c_str(), reason);
}

// FILE's screen as the painter shows it once it has loaded FILE at start:
// its text and the colours of its sidecar, or its art. False, with one line
// on standard error, when FILE cannot be read.
bool load_painting(const std::string& file, TextEncoding encoding, Painting& painting) {
    DosFile* const source = dos_fopen(file.c_str(), "r");
    if (source == nullptr) {
        print_error(file, dos_error());
        return false;
    }
    const ScreenFileKind kind = kind_of_screen_file(source, file.c_str());
    // Art takes a path of its own: the encoding and the colours sidecar play a part only for text.
    if (kind != ScreenFileKind::text) {
        std::string refusal;
        const std::optional<ArtRead> art = read_art_file(source, kind, refusal);
        // Closed before the result is looked at, so a refusal and a success both release the file.
        dos_fclose(source);
        if (!art) {
            print_error(file, refusal.c_str());
            return false;
        }
        painting = art->cells;
        // A successful read of art can still have something to tell; it goes to standard error and
        // the export carries on.
        const std::string said = describe_art_read(*art);
        if (!said.empty()) print_error(file, said.c_str());
        return true;
    }
    char rows[23][82];
    ReadOptions options;
    options.encoding = encoding;
    const ScreenRead read = read_screen_rows(source, rows, options);
    if (dos_fclose(source) != 0) {
        print_error(file, dos_error());
        return false;
    }
    painting = painting_of_rows(rows, read);
    if (read.lines_not_loaded > 0)
        std::fprintf(stderr, "%s: %s: %" PRIu64 " line%s not loaded\n", PROGRAM, file.c_str(), read.lines_not_loaded,
                     read.lines_not_loaded == 1 ? " was" : "s were");
    // A bad sidecar is said, and the screen goes out without its colours.
    std::optional<ColourRows> colours;
    std::string fault;
    if (!read_colours_sidecar(file.c_str(), colours, fault)) std::fprintf(stderr, "%s: %s\n", PROGRAM, fault.c_str());
    // The colours have to come after painting_of_rows, whose assignment replaces the whole
    // painting.
    if (colours) apply_colours(painting, *colours);
    return true;
}

// The bytes on standard output: 0, or 1 with one line on standard error.
int write_to_stdout(const std::string& bytes) {
    // fwrite may only have filled the buffer, so the flush is what shows a full disk or a closed
    // pipe. Both results count: a flush that succeeds does not make up for a short write.
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
    if (std::fflush(stdout) == 0 && written) return 0;
    print_error("standard output", std::strerror(errno));
    return 1;
}

// The name of a file without the directories before it.
std::string base_name(const std::string& path) {
    // "art/logo.txt" gives "logo.txt", a path without a slash comes back whole, and one that ends
    // in a slash gives an empty name.
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// OUT written as a save writes a file: the old contents stay whole until the
// new ones are complete. 0, or 1 with one line on standard error.
int write_to_file(const std::string& out, const std::string& bytes) {
    // The close stands before `written` in the condition below, so an opened file is closed even
    // when its write failed, and a failed close counts as a failed save.
    DosFile* const file = dos_fopen(out.c_str(), "w");
    const bool written = file != nullptr && dos_fwrite(bytes.data(), bytes.size(), file) == 0;
    if (file != nullptr && dos_fclose(file) == 0 && written) return 0;
    print_error(out, dos_error());
    return 1;
}

// Pre: line.format names a known format, as the result of the lookup is used without a null check.
// parse_command_line looks up the word given to --export and sets "c-conio" itself for
// --c-procedure. Returns 0, or 1 once the reason has been printed.
int export_screen(const CommandLine& line) {
    const ExportFormat* const format = find_export_format(line.format);
    std::string name = line.procedure;
    // A format with a name_fault function needs a name that passes it, and the name is checked
    // before FILE is opened. For the others the name is only a title and any text will do. An
    // empty --name counts as none given.
    if (format->name_fault != nullptr) {
        if (name.empty()) name = procedure_name_of_file(line.file);
        // The rule of the procedure-name dialog, and its words.
        if (const char* fault = format->name_fault(name)) {
            print_error("'" + name + "'", fault);
            return 1;
        }
    } else if (name.empty()) {
        // The output's name goes before the input's: with --output pics/logo.ans the title is made
        // from "logo.ans".
        name = base_name(line.output.empty() ? line.file : line.output);
    }
    Screen screen;
    if (!load_painting(line.file, line.encoding, screen.cells)) return 1;
    // FILE's fields, as the painter loads them with FILE; a bad sidecar is
    // said and the screen goes out without fields.
    std::string fault;
    auto fields = read_fields_sidecar(line.file.c_str(), fault);
    if (!fields) std::fprintf(stderr, "%s: %s\n", PROGRAM, fault.c_str());
    if (fields) screen.fields = std::move(*fields);
    // .procedure is a view into `name`, which therefore has to stay alive and unchanged until
    // format has returned.
    const FormatNames names = {.procedure = format->name_fault != nullptr ? std::string_view(name) : "",
                               .title = format_title(name)};
    const std::string bytes = format->format(screen, names);
    return line.output.empty() ? write_to_stdout(bytes) : write_to_file(line.output, bytes);
}

// The exit status of --help and --version: 1, saying why, when standard
// output did not take the text.
int flushed_stdout() {
    // ferror catches a write that failed earlier, when the buffer was emptied along the way and
    // the last flush had nothing left to fail on.
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
    // errno is saved before fprintf can change it. It may be 0 when only ferror reported the
    // failure; EIO then stands in, so the message does not claim success.
    const int error = errno;
    std::fprintf(stderr, "%s: standard output: %s\n", PROGRAM, std::strerror(error != 0 ? error : EIO));
    return 1;
}

}  // namespace

// The loop only collects options; combinations are judged after it, so their order does not matter
// there. A fault in a single option returns at once, even after --help: `--help --encoding x` is a
// usage error, while `--help a b` shows the help. When an option is repeated, the last value
// stays. Without an action option, line.action keeps its initial value.
CommandLine parse_command_line(int argc, char** argv) {
    CommandLine line;
    bool help = false;
    bool version = false;
    bool procedure = false;
    bool exporting = false;
    const char* named_option = nullptr;   // --name, --package or --output, which need --export
    bool name_given = false;
    bool package_given = false;
    // Keeps getopt_long from printing its own messages; option_fault words them for the record
    // instead.
    opterr = 0;
    optind = 0;   // glibc: start over, also after an earlier parse
    for (;;) {
        // By default glibc moves operands behind the options as it goes, so options after FILE are
        // still seen and the operands start at optind when the loop ends.
        const int c = getopt_long(argc, argv, ":hV", long_options, nullptr);
        if (c == -1) break;
        switch (c) {
        case 'h': help = true; break;
        case 'V': version = true; break;
        case OPT_C_PROCEDURE:
            // From here on this is an ordinary export with a fixed format; only the checks after
            // the loop tell the two apart.
            procedure = true;
            line.format = "c-conio";
            line.procedure = optarg;
            break;
        case OPT_ENCODING:
            if (std::strcmp(optarg, "cp437") == 0) line.encoding = TextEncoding::cp437;
            else if (std::strcmp(optarg, "utf-8") == 0) line.encoding = TextEncoding::utf8;
            else return usage_error("unknown encoding '" + shortened(optarg) + "' (encodings: cp437, utf-8)");
            break;
        case OPT_EXPORT:
            exporting = true;
            line.format = optarg;
            break;
        case OPT_NAME:
            named_option = "--name";
            name_given = true;
            line.procedure = optarg;
            break;
        case OPT_PACKAGE:
            named_option = "--package";
            package_given = true;
            line.procedure = optarg;
            break;
        case OPT_OUTPUT:
            // Gives way to a --name or --package already seen, and a later one overwrites it, so
            // the message about a missing --export names --output only when it stands alone.
            named_option = named_option != nullptr ? named_option : "--output";
            line.output = optarg;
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
        // has_file is set even for '', which line.file alone could not tell from no operand. The
        // export checks below test for empty text and so refuse both.
        line.file = argv[optind++];
        line.has_file = true;
    }
    if (optind < argc) return usage_error("extra operand '" + shortened(argv[optind]) + "'");
    // The two forms write the same format and procedure fields, so together the later one would
    // silently replace the earlier one's values.
    if (procedure && (exporting || named_option != nullptr))
        return usage_error(
            "option '--c-procedure' cannot be combined with '--export', '--name', '--package' or '--output'");
    if (procedure) {
        if (line.file.empty()) return usage_error("option '--c-procedure' needs a FILE");
        line.action = CommandAction::export_screen;
    }
    if (!exporting && named_option != nullptr)
        return usage_error(std::string("option '") + named_option + "' needs '--export'");
    if (exporting) {
        // The format is checked before FILE, so with both wrong the format is reported. After this
        // check the second lookup below cannot give null.
        if (find_export_format(line.format) == nullptr)
            return usage_error("unknown format '" + shortened(line.format) + "' (formats: " + format_names() + ")");
        if (line.file.empty()) return usage_error("option '--export' needs a FILE");
        // Both options store into line.procedure, where only the later value would survive.
        if (name_given && package_given) return usage_error("options '--name' and '--package' give the same name: give one");
        const ExportFormat* const format = find_export_format(line.format);
        // name_kind may be null, so it is tested before strcmp reads it.
        if (package_given && (format->name_kind == nullptr || std::strcmp(format->name_kind, "Package") != 0))
            return usage_error("option '--package' names the package of go-tcell, not of " + line.format);
        line.action = CommandAction::export_screen;
    }
    return line;
}

// The result is the process's exit status: 0 for success, 1 when input or output failed, 2 for a
// usage error. Painting is not done here, so that action falls through to the final 2.
int run_without_terminal(const CommandLine& line) {
    switch (line.action) {
    case CommandAction::help:
        std::fputs(usage_text().c_str(), stdout);
        return flushed_stdout();
    case CommandAction::version:
        std::printf("%s %s\n", PROGRAM, SCREENWRIGHT_VERSION);
        return flushed_stdout();
    case CommandAction::usage_error:
        std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", PROGRAM, line.error.c_str(),
                     PROGRAM);
        return 2;
    case CommandAction::export_screen: return export_screen(line);
    case CommandAction::paint: break;
    }
    return 2;
}

// On success the caller gets the file open and has to close it. On nullptr the reason has already
// been printed and nothing is left open.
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
    if (host_probe_read(opened) != 0) {
        // dos_error() is read before the close, which could otherwise change what it reports.
        print_error(file, dos_error());
        dos_fclose(opened);
        return nullptr;
    }
    // A name the check refuses leaves file_name as it was, but the file is still returned open.
    // The + 1 copies the terminating zero too.
    if (dialog_accepts_file_name(file.c_str())) std::memcpy(file_name, file.c_str(), file.size() + 1);
    return opened;
}
