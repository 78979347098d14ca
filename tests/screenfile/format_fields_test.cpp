// The fields in the C outputs compile, warning-free, whether or not the
// caller uses them, and carry the positions.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sys/wait.h>

#include "screenfile/screenfile.h"
#include "screenfile_fixture.h"

namespace {

const std::vector<DataField> two_fields = {{"customer", 3, 10, 10, 1}, {"notes", 5, 0, 80, 18}};

class FieldDeclarationsTest : public ScreenfileTest {
protected:
    // The temporary stream closes at the end of the statement, so the bytes are on disk before a
    // compiler opens the file.
    static void write(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // Succeeds only on a normal exit with status 0; otherwise the captured standard error joins a
    // non-fatal failure, and the caller goes on.
    static bool shell(const std::string& command) {
        const int status = std::system((command + " 2> cc.log").c_str());
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
        std::ifstream log("cc.log");
        ADD_FAILURE() << command << "\n" << std::string(std::istreambuf_iterator<char>(log), {});
        return false;
    }
};

TEST_F(FieldDeclarationsTest, NoFieldsAddNothing) {
    EXPECT_EQ(format_c_fields({}, "form", "\r\n"), "");
}

// Compiled as C and C++ by each compiler found, once with a caller that reads
// every constant and the table, once with one that uses none of them.
TEST_F(FieldDeclarationsTest, CompileWithoutWarningsUsedOrNotAndHoldThePositions) {
    // -x sets the language, since the callers are named .c even when built as C++.
    const std::pair<const char*, const char*> compilers[] = {
        {"gcc -x c -std=c99", "gcc"},       {"clang -x c -std=c99", "clang"},
        {"gcc -x c -std=c89", "gcc"},       {"g++ -x c++ -std=c++17", "g++"},
        {"clang++ -x c++ -std=c++17", "clang"},
    };
    write("fields.inc", format_c_fields(two_fields, "form", "\n"));
    // The negation makes exit status 0, which shell() takes as success, mean that every value
    // matched.
    write("used.c",
          "#include \"fields.inc\"\n"
          "int main(void) {\n"
          "    return !(form_FIELD_COUNT == 2 && form_FIELD_customer_ROW == 3 &&\n"
          "             form_FIELD_customer_COL == 10 && form_FIELD_customer_WIDTH == 10 &&\n"
          "             form_FIELD_customer_HEIGHT == 1 && form_FIELD_notes_HEIGHT == 18 &&\n"
          "             form_fields[1].row == 5 && form_fields[1].width == 80 &&\n"
          "             form_fields[0].name[0] == 'c');\n"
          "}\n");
    // With -Werror, a warning about an unused declaration fails this build.
    write("unused.c", "#include \"fields.inc\"\nint main(void) { return 0; }\n");
    for (const auto& [command, package] : compilers) {
        // Takes the text before the first space, "gcc" from "gcc -x c -std=c99"; every command
        // therefore needs a space.
        const std::string tool(command, std::string_view(command).find(' '));
        if (std::system(("command -v " + tool + " > /dev/null 2>&1").c_str()) != 0) {
            ADD_FAILURE() << tool << " is missing: install the Debian package " << package;
            continue;
        }
        SCOPED_TRACE(command);
        for (const char* caller : {"used", "unused"}) {
            const std::string build = std::string(command) + " -Wall -Wextra -pedantic -Werror " + caller +
                                      ".c -o " + caller;
            // Each compiler writes to the same output names, so running after a failed build could
            // start the previous compiler's program.
            if (shell(build)) {
                EXPECT_TRUE(shell(std::string("./") + caller)) << caller;
            }
        }
    }
}

}  // namespace
