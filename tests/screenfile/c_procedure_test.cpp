// The C procedure file, byte for byte, and what a C compiler and a console
// make of it.
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <utility>

#include "screenfile_fixture.h"

namespace {

// Paints text on the screen, answers the save-as-C dialogs with keys queued beforehand, and checks
// the bytes that land in the file. The tests on this fixture compare those bytes with expected C
// text, while the ones on CompileAndRunTest go on to compile the output, and two of them also run
// it and compare the resulting console cell by cell. Screen and scratch directory live on through
// a test: rows painted earlier stay until clear_window, and out.c is replaced by each write that
// does not append.
class CProcedureTest : public ScreenfileTest {
protected:
    // Writes the procedure as F7 does, through its dialogs: `file` created,
    // replaced when it is there, or appended to.
    std::string write(const char* name, bool append = false, const char* file = "out.c") {
        type(file);
        // The choice is made before the dialogs run, from whether the file exists now. '2'
        // replaces an existing file; '1' creates a new one or, when the file is there, appends to
        // it.
        keys({keys::enter, keys::ch(file_exists(file) && !append ? '2' : '1')});
        type(name);
        keys({keys::enter});
        // Too few queued keys make run return false, and too many are caught by
        // expect_no_keys_left, so a dialog that is added or dropped fails here either way.
        EXPECT_TRUE(run(save_as_c)) << "a dialog waited";
        expect_no_keys_left();
        EXPECT_EQ(screen_file, nullptr) << "the writer closes the file";
        return file_bytes(file);
    }
};

// Painted column 2 becomes two leading spaces, the empty row 1 still gets its own cprintf to keep
// row 2 in place, and nothing is written for rows below the last painted one. The two empty lines
// at the end separate it from a procedure appended later.
const char menu_procedure[] =
    "void menu ()\r\n"
    "{\r\n"
    "cprintf(\"  MAIN MENU\\r\\n\");\r\n"
    "cprintf(\"\\r\\n\");\r\n"
    "cprintf(\"1. Start\\r\\n\");\r\n"
    "return;\r\n"
    "}\r\n"
    "\r\n"
    "\r\n";

TEST_F(CProcedureTest, TheMenuExample) {
    paint(0, 2, "MAIN MENU");
    paint(2, 0, "1. Start");
    EXPECT_EQ(readable(write("menu")), readable(menu_procedure));
}

TEST_F(CProcedureTest, RowsAreWrittenAsCStringsThatPrintThemAsPainted) {
    struct Case {
        const char* what;
        std::string row;
        std::string literal;   // what stands between the quotes
    };
    const std::string full(80, 'w');
    // Of two ? in a row only the second is escaped. Octal escapes take at most three digits, so
    // \0321 reads as byte 26 and then the character 1; the row itself is split into two C++
    // literals because a hex escape would swallow that 1. An 80-character row has no \r\n because
    // the cursor wraps after column 79, and one more line end would skip a row. Width counts
    // cells, not escape text: \002 is one cell.
    const Case cases[] = {
        {"quote, backslash and percent", "\"\\%", "\\\"\\\\%%\\r\\n"},
        {"a conversion stays text", "100% done %s", "100%% done %%s\\r\\n"},
        {"a ? after a ? cannot start a trigraph", "?\?= a?b ?\?\?", "?\\?= a?b ?\\?\\?\\r\\n"},
        {"control bytes as three-digit octal", "\x01\x1A" "1\x1F\x7F", "\\001\\0321\\037\\177\\r\\n"},
        {"bytes from 128 up stay", "\xC9\xCD\xBB\xFF", "\xC9\xCD\xBB\xFF\\r\\n"},
        {"79 characters end the row", std::string(79, 'n'), std::string(79, 'n') + "\\r\\n"},
        {"80 characters wrap by themselves", full, full},
        {"80 characters ending in a control byte", std::string(79, 'c') + "\x02", std::string(79, 'c') + "\\002"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, the tail of a longer row from the case before would still be on the
        // screen.
        clear_window(&main_window);
        paint(1, 0, c.row);
        // The row is painted on row 1, so the expected text starts with an empty cprintf for row
        // 0.
        const std::string want =
            "void p ()\r\n{\r\ncprintf(\"\\r\\n\");\r\ncprintf(\"" + c.literal + "\");\r\nreturn;\r\n}\r\n\r\n\r\n";
        EXPECT_EQ(readable(write("p")), readable(want));
    }
}

TEST_F(CProcedureTest, NothingPaintedGivesTheBareProcedure) {
    EXPECT_EQ(write("blank"), "void blank ()\r\n{\r\nreturn;\r\n}\r\n\r\n\r\n");
}

TEST_F(CProcedureTest, OnlyRow22PaintedGives22EmptyRowsFirst) {
    paint(22, 5, "end");
    std::string want = "void p ()\r\n{\r\n";
    // Rows 0 to 21 are the 22 empty ones; each needs its line end for "end" to come out on row 22.
    for (int r = 0; r < 22; ++r) want += "cprintf(\"\\r\\n\");\r\n";
    want += "cprintf(\"     end\\r\\n\");\r\nreturn;\r\n}\r\n\r\n\r\n";
    EXPECT_EQ(readable(write("p")), readable(want));
}

TEST_F(CProcedureTest, AFullScreenGives23RowsOf80Characters) {
    std::string want = "void full ()\r\n{\r\n";
    for (int r = 0; r <= 22; ++r) {
        std::string row;
        // Each row starts one letter later than the one above (row 0 with A, row 1 with B), so a
        // swapped, repeated or shifted row changes the text.
        for (int c = 0; c < 80; ++c) row += static_cast<char>('A' + (r + c) % 26);
        paint(r, 0, row);
        want += "cprintf(\"" + row + "\");\r\n";
    }
    want += "return;\r\n}\r\n\r\n\r\n";
    EXPECT_EQ(write("full"), want);
}

TEST_F(CProcedureTest, ASecondProcedureFollowsTheFirstDirectly) {
    paint(0, 2, "MAIN MENU");
    paint(2, 0, "1. Start");
    write("menu");
    clear_window(&main_window);
    paint(0, 0, "help");
    const std::string second = "void help ()\r\n{\r\ncprintf(\"help\\r\\n\");\r\nreturn;\r\n}\r\n\r\n\r\n";
    EXPECT_EQ(readable(write("help", true)), readable(std::string(menu_procedure) + second));

    // An end-of-file mark left by another DOS program goes first.
    make_file("marked.c", std::string(menu_procedure) + "\x1A");
    EXPECT_EQ(readable(write("help", true, "marked.c")), readable(std::string(menu_procedure) + second));
}

// The generated file compiled as strict C89 with the console stand-in of
// cprintf_grid.c, run, and its console compared with the painted screen.
class CompileAndRunTest : public CProcedureTest {
protected:
    // Single quotes keep the shell from splitting the source path at spaces or expanding
    // characters in it; the path must not contain a single quote itself.
    static std::string quoted(const std::string& s) { return "'" + s + "'"; }
    // Runs a shell command in the scratch directory, its messages into cc.log.
    static bool shell(const std::string& command) {
        const int status = std::system((command + " 2> cc.log").c_str());
        // std::system returns a wait status, not an exit code, so WIFEXITED has to hold before
        // WEXITSTATUS means anything. Every command overwrites cc.log, which is why the failure
        // can print it as the messages of this command alone.
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
        ADD_FAILURE() << command << "\n" << file_bytes("cc.log");
        return false;
    }
    // The 25 rows the procedure `name` in out.c draws on the console, built
    // with `cc`; none when it does not compile or run. Their attributes go
    // to `attributes`.
    std::vector<std::string> console_of(const char* name, const std::string& cc = "gcc") {
        // Cleared first, so that an early return leaves no attributes from a previous run.
        attributes.clear();
        const std::string dir = std::filesystem::path(__FILE__).parent_path().string();
        const std::string strict = cc + " -std=c89 -pedantic -Werror -Wformat -Wtrigraphs -I" + quoted(dir);
        // The generated file includes no header, so cprintf_grid.h is put in front of it on the
        // command line. The steps stop at the first failure, which shell has already reported. The
        // last one also fails when the procedure leaves an attribute other than 0x07, since the
        // console program then exits with 2.
        if (!shell(strict + " -include cprintf_grid.h -c out.c -o out.o") ||
            !shell(strict + " -DPROCEDURE=" + name + " -c " + quoted(dir + "/cprintf_grid.c") + " -o grid.o") ||
            !shell(cc + " out.o grid.o -o console") || !shell("./console > console.bin"))
            return {};
        const std::string cells = file_bytes("console.bin");
        std::vector<std::string> rows;
        // The output is 2000 characters followed by 2000 attributes: row 2 has its characters at
        // 160 and its attributes at 2160. Any other size than 4000 gives no rows, which callers
        // must check before indexing.
        for (size_t r = 0; r < 25 && cells.size() == 4000; ++r) {
            rows.push_back(cells.substr(r * 80, 80));
            attributes.push_back(cells.substr(2000 + r * 80, 80));
        }
        return rows;
    }
    std::vector<std::string> attributes;
};

TEST_F(CompileAndRunTest, TheProcedureRedrawsEveryPaintedCell) {
    if (std::system("command -v gcc > /dev/null 2>&1") != 0)
        FAIL() << "this test compiles the generated C with gcc: install it (apt-get install gcc, or scripts/setup)";

    // Every byte a console shows rather than acts on (bell, backspace, line
    // feed and carriage return are left out).
    std::string all_bytes;
    // Starts at 1 because a NUL would end the text. With four bytes left out 251 remain, so the
    // first case below fills three rows of 80 and puts 11 bytes on the fourth.
    for (int b = 1; b <= 255; ++b)
        if (b != 7 && b != 8 && b != 10 && b != 13) all_bytes += static_cast<char>(b);

    struct Paint {
        int row;
        int col;
        std::string text;
    };
    struct Case {
        const char* what;
        std::vector<Paint> paint;
    };
    const Case cases[] = {
        {"every byte from 1 to 255",
         {{0, 0, all_bytes.substr(0, 80)},
          {1, 0, all_bytes.substr(80, 80)},
          {2, 0, all_bytes.substr(160, 80)},
          {3, 0, all_bytes.substr(240)}}},
        {"the same bytes in reverse order",
         {{0, 0, std::string(all_bytes.rbegin(), all_bytes.rbegin() + 80)},
          {2, 0, std::string(all_bytes.rbegin() + 80, all_bytes.rend())}}},
        {"rows of 79 and 80 characters",
         {{0, 0, std::string(79, 'a')},
          {1, 0, std::string(79, 'b') + "%"},
          {2, 0, std::string(78, 'c') + "?\""},
          {3, 0, std::string(79, '?')},
          {4, 79, "\\"}}},
        {"empty rows between painted ones", {{0, 3, "top"}, {4, 0, "\xC9\xCD\xBB"}, {5, 10, "x"}, {21, 70, "%d%s"}}},
        {"only row 22", {{22, 40, "?\?=?\?/?\?' bottom"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clear_window(&main_window);
        for (const Paint& p : c.paint) paint(p.row, p.col, p.text);
        write("screen");
        const std::vector<std::string> console = console_of("screen");
        // An ASSERT, because the loop below indexes rows that would not exist after a failed
        // build.
        ASSERT_EQ(console.size(), 25u) << "the console program printed " << file_bytes("console.bin").size() << " bytes";
        for (int r = 0; r <= 22; ++r)
            EXPECT_EQ(readable(console[static_cast<size_t>(r)]), readable(cells_text(r, 0, 80))) << "row " << r;
        // The line end or wrap after row 22 may move the cursor to row 23, but nothing may be
        // shown there.
        EXPECT_EQ(console[23], std::string(80, ' ')) << "row 23";
        EXPECT_EQ(console[24], std::string(80, ' ')) << "row 24";
    }
}

// Every attribute, in runs of one to four cells, on rows of 79 and 80
// cells, with blanks in colour at the ends of rows and a row of them alone:
// textattr before each run of another attribute, every cell in its
// attribute, the console left in light grey on black.
TEST_F(CompileAndRunTest, AColouredProcedureWritesEveryAttribute) {
    Painting p = read_painting();
    for (int r = 0; r <= LAST_PAINT_ROW; ++r)
        for (PaintedCell& cell : p.cells[r]) cell = {' ', PLAIN_ATTRIBUTE};
    // Attribute a fills a % 4 + 1 cells: 0 takes cell 0, 1 takes cells 1 and 2, 2 takes cells 3 to
    // 5. The 256 runs add up to 640 cells, exactly rows 0 to 7, so the bound on i is not reached.
    // Odd attributes get a letter and even ones a blank, which puts blanks in colour between the
    // text.
    for (int i = 0, attribute = 0; attribute < 256; ++attribute)
        for (int n = 0; n <= attribute % 4 && i < 9 * 80 - 1; ++n, ++i)
            p.cells[i / 80][i % 80] = {static_cast<uint8_t>(attribute % 2 ? 'A' + attribute % 26 : ' '), static_cast<uint8_t>(attribute)};
    // The five characters that repeat include all that need escaping, and the colour changes at
    // column 40, a multiple of five, so the second run starts again with %. The search for
    // textattr(0x1E) below relies on that.
    for (int c = 0; c < 79; ++c) p.cells[12][c] = {static_cast<uint8_t>("%?\\\"x"[c % 5]), static_cast<uint8_t>(c < 40 ? 0x07 : 0x1E)};
    // A row of blanks counts as painted when its attribute is not the plain one.
    for (PaintedCell& cell : p.cells[14]) cell = {' ', 0x40};
    p.cells[20][5] = {'!', 0x8F};
    write_painting(p);
    write("screen");
    EXPECT_NE(file_bytes("out.c").find("textattr(0x1E);\r\n" R"(cprintf("%%?\\\"x%%?)"), std::string::npos);
    for (const char* cc : {"gcc", "clang"}) {
        SCOPED_TRACE(cc);
        const std::vector<std::string> console = console_of("screen", cc);
        ASSERT_EQ(console.size(), 25u) << "the console program printed " << file_bytes("console.bin").size() << " bytes";
        for (int r = 0; r <= LAST_PAINT_ROW; ++r)
            for (int c = 0; c < 80; ++c) {
                // The casts matter where char is signed: attributes from 128 up would otherwise
                // compare as negative numbers. ASSERT stops at the first wrong cell instead of
                // reporting every cell after it.
                ASSERT_EQ(static_cast<uint8_t>(console[r][c]), p.cells[r][c].character) << "row " << r << ", col " << c;
                ASSERT_EQ(static_cast<uint8_t>(attributes[r][c]), p.cells[r][c].attribute) << "row " << r << ", col " << c;
            }
    }
}

TEST_F(CompileAndRunTest, TwoAppendedProceduresCompileTogether) {
    paint(0, 2, "MAIN MENU");
    write("menu");
    clear_window(&main_window);
    paint(5, 10, "\xB3 second screen \xB3 100%");
    write("second", true);
    // Calling a variadic function without a prototype is undefined in C, and out.c declares
    // nothing, so the declaration goes in front. One unit holding both procedures also shows that
    // they do not clash.
    make_file("unit.c", "int cprintf(const char *, ...);\n" + file_bytes("out.c"));
    const int status = std::system("gcc -std=c89 -pedantic -Werror -c unit.c -o unit.o 2> cc.log");
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << file_bytes("cc.log");
    EXPECT_TRUE(file_exists("unit.o"));
}

// C99 and C++ compilers take the procedure: it has a return type. Its
// strings hold code page 437 bytes, which clang warns are no UTF-8; that
// warning alone is left out.
TEST_F(CompileAndRunTest, TheProcedureCompilesAsC99AndCpp17UnderGccAndClang) {
    // Each command is paired with the Debian package that provides it; clang++ comes with clang.
    const std::pair<const char*, const char*> compilers[] = {
        {"gcc -x c -std=c99", "gcc"},
        {"clang -x c -std=c99 -Wno-invalid-source-encoding", "clang"},
        {"g++ -x c++ -std=c++17", "g++"},
        {"clang++ -x c++ -std=c++17 -Wno-invalid-source-encoding", "clang"},
    };
    std::string high;
    for (int b = 128; b <= 255; ++b) high += static_cast<char>(b);
    paint(0, 0, "\x01\x1B\x7F \" \\ % ?\?= ?\?/");
    paint(2, 0, high.substr(0, 80));
    paint(3, 0, high.substr(80));
    paint(4, 79, "x");
    // The plain pass has to come first: the coloured one adds two attributes to the same painting,
    // one on a blank inside row 0 and one on row 6, which is otherwise empty.
    for (const bool coloured : {false, true}) {
        SCOPED_TRACE(coloured ? "with colours" : "without colours");
        if (coloured) {
            Painting p = read_painting();
            p.cells[0][3].attribute = 0x9E;
            p.cells[6][0].attribute = 0x40;
            write_painting(p);
        }
        write("screen");
        // Must hold in both directions: a plain painting may not mention textattr at all, and a
        // coloured one has to.
        EXPECT_EQ(file_bytes("out.c").find("textattr") != std::string::npos, coloured);
        make_file("unit.c", "int cprintf(const char *, ...);\nvoid textattr(int);\n" + file_bytes("out.c"));
        for (const auto& [command, package] : compilers) {
            // Takes the command up to its first space, so "g++ -x c++ -std=c++17" gives "g++";
            // every entry in the table needs that space.
            const std::string tool(command, std::string_view(command).find(' '));
            if (std::system(("command -v " + tool + " > /dev/null 2>&1").c_str()) != 0) {
                // A missing compiler fails the test, yet the remaining ones are still tried.
                ADD_FAILURE() << tool << " is missing: install the Debian package " << package;
                continue;
            }
            EXPECT_TRUE(shell(std::string(command) + " -Wall -Wextra -pedantic -Werror -c unit.c -o unit.o"));
        }
    }
}

}  // namespace
