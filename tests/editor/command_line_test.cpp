/*
 * Checks how the program's command line is turned into a CommandLine, and what is then done with
 * the file it names. The parsing tests run tables of words through parse, which builds an argument
 * vector as main would receive it, and compare the action, the values and the exact error text.
 * The file tests work on real files in a temporary directory and capture standard output or
 * standard error. They share the process's current directory and the global file_name, so their
 * fixture sets both up before a test and puts them back after it.
 */
#include "editor/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "screenfile/screenfile.h"

namespace {

// Lets a failed comparison print a word instead of a number.
const char* action_name(CommandAction action) {
    switch (action) {
    case CommandAction::paint: return "paint";
    case CommandAction::help: return "help";
    case CommandAction::version: return "version";
    case CommandAction::export_screen: return "export_screen";
    case CommandAction::usage_error: return "usage_error";
    }
    return "?";
}

// Takes the words by value because the argument vector needs writable strings. The program name is
// inserted before any pointer is taken, since inserting moves the strings. The words are gone when
// this returns, so a CommandLine must not point into them.
CommandLine parse(std::vector<std::string> words) {
    words.insert(words.begin(), "screenwright");
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    // The null pointer closes the vector as in main and is not counted in the size passed.
    argv.push_back(nullptr);
    return parse_command_line(static_cast<int>(words.size()), argv.data());
}

// For a usage error only the action and the message are compared, so such a row leaves the other
// fields empty. The last two have defaults because few rows need them.
struct ParseCase {
    std::vector<std::string> words;
    CommandAction action;
    const char* file;
    const char* procedure;
    const char* error;
    const char* format = "";
    const char* output = "";
};

std::ostream& operator<<(std::ostream& os, const ParseCase& c) {
    os << "screenwright";
    for (const std::string& w : c.words) os << " '" << w << "'";
    return os;
}

// Options may follow the file, long ones may be shortened as in --he, and after -- a word such as
// -odd is a file. The option --c-procedure menu gives the format c-conio with menu as the
// procedure, and --name and --package fill that same field, which is why they exclude each other.
// An unknown letter is an error even behind -h, as in -hx.
const ParseCase parse_cases[] = {
    {{}, CommandAction::paint, "", "", ""},
    {{"menu.txt"}, CommandAction::paint, "menu.txt", "", ""},
    {{"--", "-odd"}, CommandAction::paint, "-odd", "", ""},
    {{"-h"}, CommandAction::help, "", "", ""},
    {{"--help"}, CommandAction::help, "", "", ""},
    {{"--he"}, CommandAction::help, "", "", ""},
    {{"-V"}, CommandAction::version, "", "", ""},
    {{"--version"}, CommandAction::version, "", "", ""},
    // Help wins over everything else on the line, as with the GNU tools.
    {{"menu.txt", "-V", "--help"}, CommandAction::help, "", "", ""},
    {{"--c-procedure", "menu", "menu.txt"}, CommandAction::export_screen, "menu.txt", "menu", "", "c-conio"},
    {{"--c-procedure=menu", "menu.txt"}, CommandAction::export_screen, "menu.txt", "menu", "", "c-conio"},
    {{"menu.txt", "--c-procedure", "menu"}, CommandAction::export_screen, "menu.txt", "menu", "", "c-conio"},
    {{"--export", "c-curses", "menu.txt"}, CommandAction::export_screen, "menu.txt", "", "", "c-curses"},
    {{"--export=svg", "--output", "m.svg", "--name", "Menu", "menu.txt"}, CommandAction::export_screen, "menu.txt",
     "Menu", "", "svg", "m.svg"},
    {{"--export", "text"}, CommandAction::usage_error, "", "", "option '--export' needs a FILE"},
    {{"--name", "m", "menu.txt"}, CommandAction::usage_error, "", "", "option '--name' needs '--export'"},
    {{"--output", "o", "menu.txt"}, CommandAction::usage_error, "", "", "option '--output' needs '--export'"},
    {{"--c-procedure", "m", "--export", "text", "menu.txt"}, CommandAction::usage_error, "", "",
     "option '--c-procedure' cannot be combined with '--export', '--name', '--package' or '--output'"},
    {{"--export", "go-tcell", "--package", "forms", "menu.txt"}, CommandAction::export_screen, "menu.txt", "forms", "",
     "go-tcell"},
    {{"--package", "forms", "menu.txt"}, CommandAction::usage_error, "", "", "option '--package' needs '--export'"},
    {{"--export", "go-tcell", "--name", "a", "--package", "b", "menu.txt"}, CommandAction::usage_error, "", "",
     "options '--name' and '--package' give the same name: give one"},
    {{"--export", "python-curses", "--package", "forms", "menu.txt"}, CommandAction::usage_error, "", "",
     "option '--package' names the package of go-tcell, not of python-curses"},
    {{"--bogus"}, CommandAction::usage_error, "", "", "unrecognized option '--bogus'"},
    {{"-x"}, CommandAction::usage_error, "", "", "invalid option -- 'x'"},
    {{"-hx"}, CommandAction::usage_error, "", "", "invalid option -- 'x'"},
    {{"--help=yes"}, CommandAction::usage_error, "", "", "option '--help' doesn't allow an argument"},
    {{"--c-procedure"}, CommandAction::usage_error, "", "", "option '--c-procedure' requires an argument"},
    {{"--c-procedure", "menu"}, CommandAction::usage_error, "", "", "option '--c-procedure' needs a FILE"},
    {{"a.txt", "b.txt"}, CommandAction::usage_error, "", "", "extra operand 'b.txt'"},
};

TEST(CommandLineTest, ParsesOptionsAndFileAsGetoptLongDoes) {
    for (const ParseCase& c : parse_cases) {
        SCOPED_TRACE(::testing::PrintToString(c));
        const CommandLine line = parse(c.words);
        EXPECT_STREQ(action_name(line.action), action_name(c.action));
        EXPECT_EQ(line.error, c.error);
        if (c.action != CommandAction::usage_error) {
            EXPECT_EQ(line.file, c.file);
            EXPECT_EQ(line.procedure, c.procedure);
            EXPECT_EQ(line.format, c.format);
            EXPECT_EQ(line.output, c.output);
        }
    }
}

TEST(CommandLineTest, AnUnknownFormatIsAUsageErrorNamingEveryFormat) {
    const CommandLine line = parse({"--export", "gif", "menu.txt"});
    EXPECT_EQ(line.action, CommandAction::usage_error);
    // Searching backwards from position 0 can match only at the start, so this tests the beginning
    // of the message.
    EXPECT_EQ(line.error.rfind("unknown format 'gif' (formats: c-conio, ", 0), 0u) << line.error;
    // Walks the program's own table, so a format added later is checked without a change here. The
    // space before the name keeps it from matching the tail of a longer one.
    for (const ExportFormat& format : export_formats())
        EXPECT_NE(line.error.find(std::string(" ") + format.name), std::string::npos) << format.name;
}

TEST(CommandLineTest, EncodingIsCp437OrUtf8) {
    const struct {
        std::vector<std::string> words;
        TextEncoding encoding;
        const char* error;
    } cases[] = {
        {{"menu.txt"}, TextEncoding::by_rule, ""},
        {{"--encoding", "cp437", "menu.txt"}, TextEncoding::cp437, ""},
        {{"--encoding=utf-8", "--export", "text", "menu.txt"}, TextEncoding::utf8, ""},
        {{"--encoding", "latin1", "menu.txt"}, TextEncoding::by_rule,
         "unknown encoding 'latin1' (encodings: cp437, utf-8)"},
        {{"--encoding"}, TextEncoding::by_rule, "option '--encoding' requires an argument"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.words));
        const CommandLine line = parse(c.words);
        EXPECT_EQ(line.error, c.error);
        // After an error the encoding is not compared; the value in those rows only fills the
        // field.
        if (*c.error == '\0') {
            EXPECT_EQ(line.encoding, c.encoding);
        }
    }
}

// A long word the user gave comes back cut to its start and end around an
// ellipsis, between characters, never whole.
TEST(CommandLineTest, LongWordsAreEchoedCut) {
    // The é takes two bytes in UTF-8, so a cut at a fixed byte could split it. The four command
    // lines below echo the word as a format, an encoding, an extra operand and an unknown option.
    const std::string word = std::string(5000, 'x') + "\u00e9nd";
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"--export", word, "f.txt"}, {"--encoding", word, "f.txt"},
          {"a.txt", word}, {"--" + word}}) {
        const CommandLine line = parse(words);
        EXPECT_EQ(line.action, CommandAction::usage_error);
        // The list of formats after an unknown one grows with the table.
        EXPECT_LT(line.error.substr(0, line.error.find(" (formats: ")).size(), 200u) << line.error.substr(0, 100);
        // An x on both sides of the ellipsis shows that part of the start and part of the end were
        // kept.
        EXPECT_NE(line.error.find("x\u2026x"), std::string::npos) << line.error.substr(0, 200);
        EXPECT_NE(line.error.find("\u00e9nd"), std::string::npos) << "the end of the word shows";
    }
}

// A path may go down into a directory or up with .., but an empty name, a leading ./ or /, a
// trailing slash and a byte outside ASCII are refused.
TEST(CommandLineTest, TheDialogsTakeNamesBelowOrBesideTheCurrentDirectory) {
    const struct {
        const char* name;
        bool accepted;
    } cases[] = {
        {"menu.txt", true},      {"customer-form_v2.txt", true}, {"a", true},        {"sub/menu.txt", true},
        {"../forms/m.txt", true}, {"", false},                   {"./menu", false},  {"/tmp/m", false},
        {"m\xe9nu", false},      {"sub/", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dialog_accepts_file_name(c.name), c.accepted);
    }
}

// Gives each test a directory of its own and makes it the current one, because the tests use
// relative names.
class StartFileTest : public ::testing::Test {
protected:
    std::filesystem::path dir;
    std::filesystem::path old_cwd;

    void SetUp() override {
        old_cwd = std::filesystem::current_path();
        dir = std::filesystem::temp_directory_path() /
              ("sw-start-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left under the same name.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "sub");
        std::filesystem::current_path(dir);
        screenfile_reset();
    }
    void TearDown() override {
        screenfile_reset();
        // The process leaves the directory before it is removed; otherwise later tests would run
        // in one that no longer exists.
        std::filesystem::current_path(old_cwd);
        std::filesystem::remove_all(dir);
    }
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // it is opened for reading.
    static void write(const std::string& name) { std::ofstream(name) << "x\n"; }
};

// A file opens whether or not the dialogs can take its name; only file_name differs. The absolute
// path is refused there, and so is the last name, 4 + 252 = 256 bytes long.
TEST_F(StartFileTest, AReadableFileBecomesTheDialogsNameWhenTheyTakeIt) {
    const struct {
        std::string file;
        std::string dialog_name;
    } cases[] = {
        {"menu.txt", "menu.txt"},
        {"sub/menu.txt", "sub/menu.txt"},
        {"a_long_name-2.txt", "a_long_name-2.txt"},
        {(dir / "absolute.txt").string(), ""},
        {"sub/" + std::string(252, 'x'), ""},   // 256 bytes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Without this, a name set by an earlier case could still be there when an empty one is
        // expected.
        screenfile_reset();
        write(c.file);
        DosFile* const file = open_start_file(c.file.c_str());
        // Stops the test here on failure, so that dos_fclose is not handed a null pointer.
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(std::string(file_name), c.dialog_name);
        dos_fclose(file);
    }
}

// --export reads FILE by the rule, or as --encoding says.
TEST_F(StartFileTest, TheExportReadsFileInTheEncodingAsked) {
    // The literal is split before B because B is a hex digit and would otherwise be read as part
    // of the escape \xB4.
    std::ofstream("crlf.txt", std::ios::binary) << "A\xC3\xB4" "B\r\n";
    std::ofstream("lf.txt", std::ios::binary) << "\xC3\xA9\n";
    // By the rule the file with CR LF line ends is read as CP437, where C3 B4 are two box
    // characters, and the one with plain LF as UTF-8, where C3 A9 is é. The other two rows force
    // the opposite reading of the same bytes. The output is UTF-8 with LF in each case, also for
    // CR LF input.
    const struct {
        std::vector<std::string> words;
        const char* text;
    } cases[] = {
        {{"--export", "text", "crlf.txt"}, "A\u251C\u2524B\n"},
        {{"--encoding", "utf-8", "--export", "text", "crlf.txt"}, "A\u00F4B\n"},
        {{"--export", "text", "lf.txt"}, "\u00E9\n"},
        {{"--encoding", "cp437", "--export", "text", "lf.txt"}, "\u251C\u2310\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.words));
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(run_without_terminal(parse(c.words)), 0);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.text);
    }
}

TEST_F(StartFileTest, ALongNameIsEchoedCut) {
    write("menu.txt");
    const std::string name(10000, 'n');
    ::testing::internal::CaptureStderr();
    // The name is refused with status 1, and the message has to stay under 200 bytes although the
    // name has 10000.
    EXPECT_EQ(run_without_terminal(parse({"--export", "c-curses", "--name", name, "menu.txt"})), 1);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_LT(said.size(), 200u);
    EXPECT_EQ(said.rfind("screenwright: 'nnn", 0), 0u) << said;
    EXPECT_NE(said.find("n\u2026n"), std::string::npos) << said;
}

TEST_F(StartFileTest, AFileThatCannotBeReadIsNamedOnStandardErrorWithTheReason) {
    // On Linux a directory can be opened for reading and fails only when it is read, so a
    // successful open alone does not prove that the file is readable.
    const struct {
        const char* file;
        const char* message;
    } cases[] = {
        {"missing.txt", "screenwright: missing.txt: No such file or directory\n"},
        {"sub", "screenwright: sub: Is a directory\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(open_start_file(c.file), nullptr);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.message);
        EXPECT_STREQ(file_name, "") << "a file that was not loaded is not offered in the dialogs";
    }
}

}  // namespace
