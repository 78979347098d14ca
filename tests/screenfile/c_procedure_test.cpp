// The C procedure file, byte for byte, and what a C compiler makes of it.
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>

#include "screenfile_fixture.h"

namespace {

class CProcedureTest : public ScreenfileTest {
protected:
    // Writes the procedure as F7 does once the dialogs have chosen the file.
    std::string write(const char* name, const char* mode = "w", const char* file = "out.c") {
        std::strcpy(procedure_name, name);
        screen_file = dos_fopen(file, mode);
        EXPECT_NE(screen_file, nullptr) << dos_error();
        write_c_procedure();
        EXPECT_EQ(screen_file, nullptr) << "the writer closes the file";
        return file_bytes(file);
    }
};

const char menu_procedure[] =
    "menu ()\r\n"
    "{\r\n"
    "cprintf(\"  MAIN MENU\");\r\n"
    "cprintf(\"\");\r\n"
    "cprintf(\"1. Start\");\r\n"
    "return;\r\n"
    "}\r\n"
    "\r\n"
    "\r\n";

TEST_F(CProcedureTest, TheMenuExample) {
    paint(0, 2, "MAIN MENU");
    paint(2, 0, "1. Start");
    EXPECT_EQ(readable(write("menu")), readable(menu_procedure));
}

TEST_F(CProcedureTest, NamesAndRowsAreWrittenUnchanged) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, std::string>> rows;
        std::string want;
    };
    const Case cases[] = {
        {"blank", {}, "blank ()\r\n{\r\nreturn;\r\n}\r\n\r\n\r\n"},
        {"", {}, " ()\r\n{\r\nreturn;\r\n}\r\n\r\n\r\n"},
        {"a.b", {{0, "x"}}, "a.b ()\r\n{\r\ncprintf(\"x\");\r\nreturn;\r\n}\r\n\r\n\r\n"},
        {"q", {{0, "\"\\%"}}, "q ()\r\n{\r\ncprintf(\"\"\\%\");\r\nreturn;\r\n}\r\n\r\n\r\n"},
        {"box", {{1, "\xC9\xCD\xBB"}}, "box ()\r\n{\r\ncprintf(\"\");\r\ncprintf(\"\xC9\xCD\xBB\");\r\nreturn;\r\n}\r\n\r\n\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("name '") + c.name + "'");
        clear_window(&main_window);
        for (const auto& [row, text] : c.rows) paint(row, 0, text);
        EXPECT_EQ(readable(write(c.name)), readable(c.want));
    }
}

TEST_F(CProcedureTest, OnlyRow22PaintedGives22EmptyStringsFirst) {
    paint(22, 5, "end");
    std::string want = "p ()\r\n{\r\n";
    for (int r = 0; r < 22; ++r) want += "cprintf(\"\");\r\n";
    want += "cprintf(\"     end\");\r\nreturn;\r\n}\r\n\r\n\r\n";
    EXPECT_EQ(readable(write("p")), readable(want));
}

TEST_F(CProcedureTest, AFullScreenGives23RowsOf80Characters) {
    std::string want = "full ()\r\n{\r\n";
    for (int r = 0; r <= 22; ++r) {
        std::string row;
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
    const std::string second = "help ()\r\n{\r\ncprintf(\"help\");\r\nreturn;\r\n}\r\n\r\n\r\n";
    EXPECT_EQ(readable(write("help", "a")), readable(std::string(menu_procedure) + second));

    // An end-of-file mark left by another DOS program goes first.
    make_file("marked.c", std::string(menu_procedure) + "\x1A");
    EXPECT_EQ(readable(write("help", "a", "marked.c")), readable(std::string(menu_procedure) + second));
}

TEST_F(CProcedureTest, TheGeneratedFileCompiles) {
    paint(0, 2, "MAIN MENU");
    paint(1, 0, "\xC9\xCD\xCD\xBB  100% done");
    paint(2, 0, "1. Start");
    write("menu");
    clear_window(&main_window);
    paint(5, 10, "\xB3 second screen \xB3");
    write("second", "a");

    make_file("unit.c", "int cprintf(const char *, ...);\n" + file_bytes("out.c"));
    const int status = std::system("cc -std=c89 -c unit.c -o unit.o 2> cc.log");
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << file_bytes("cc.log");
    EXPECT_TRUE(file_exists("unit.o"));
}

}  // namespace
