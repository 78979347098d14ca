// Exports from the painter: F7 and Shift-F7 through their dialogs, each
// format with a file name of its own.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "screenfile_fixture.h"

namespace {

class ExportTest : public ScreenfileTest {
protected:
    void SetUp() override {
        ScreenfileTest::SetUp();
        paint(0, 0, "\xC9\xCD\xBB menu");
        paint(1, 0, "\xBA 1 \xBA");
    }
    const ExportFormat& format(const char* name) { return *find_export_format(name); }
    // Runs an export with the keys queued so far; true when it ended.
    bool export_as(const char* name) {
        const ExportFormat& f = format(name);
        const bool ended = run([&] { export_with_dialogs(f); });
        expect_no_keys_left();
        return ended;
    }
    // The name in the file-name field of a dialog left waiting.
    std::string offered(const char* name) {
        const ExportFormat& f = format(name);
        EXPECT_FALSE(run([&] { export_with_dialogs(f); })) << "the dialog did not wait";
        return cells_text(16, 26, 20);
    }
};

TEST_F(ExportTest, EachFormatOffersTheTextNameWithItsOwnExtensionFirst) {
    const struct {
        const char* text_name;
        const char* format;
        const char* offered;
    } cases[] = {
        {"form.txt", "c-conio", "form.c"}, {"form.txt", "svg", "form.svg"}, {"form.txt", "text", "form.utf8.txt"},
        {"form", "html", "form.html"},     {"a.b.txt", "ansi", "a.b.ans"},  {"", "c-curses", ""},
        {".txt", "svg", ".txt.svg"},
        // Never the text file itself.
        {"form.c", "c-curses", "form.c.c"}, {"page.html", "html", "page.html.html"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text_name) + " " + c.format);
        forget_export_names();
        EXPECT_EQ(offered_export_name(format(c.format), c.text_name), c.offered);
    }
}

// F7 keeps its own name: the C file's name and the text file's are apart.
TEST_F(ExportTest, F7RemembersItsFileAndLeavesTheTextFilesNameAlone) {
    std::strcpy(file_name, "form.txt");
    keys({keys::enter, keys::ch('1')});
    type("menu");
    keys({keys::enter});
    ASSERT_TRUE(export_as("c-conio"));
    EXPECT_EQ(file_bytes("form.c"), format_c_conio(read_screen(), {.procedure = "menu"}));
    EXPECT_STREQ(file_name, "form.txt") << "F8 and F9 still offer the text file";
    EXPECT_FALSE(file_exists("form.txt"));

    std::strcpy(file_name, "other.txt");
    EXPECT_EQ(offered("c-conio"), "form.c" + std::string(14, ' ')) << "the name F7 was given last";
}

TEST(ProcedureNameOfFile, IsTheLastPartUpToItsFirstDotWhenThatIsACName) {
    const struct {
        const char* path;
        const char* name;
    } cases[] = {
        {"menu.txt", "menu"}, {"forms/order_form.v2.txt", "order_form"}, {"../x/y_1", "y_1"},
        {"", ""},             {".txt", ""},                             {"2menu.txt", ""},
        {"my-form.txt", ""},  {"main.txt", ""},                         {"while.c", ""},
        {"menu.d/form", "form"},
    };
    for (const auto& c : cases) EXPECT_EQ(procedure_name_of_file(c.path), c.name) << "'" << c.path << "'";
}

// With no procedure name given yet, F7 and the C formats of Shift-F7 offer
// the painting's text file's name up to its first dot, else that of the
// file being written; Enter takes the offer, Esc leaves no name behind.
TEST_F(ExportTest, TheProcedureNameFieldOffersTheFilesName) {
    ASSERT_EQ(::mkdir("forms", 0755), 0);
    const struct {
        const char* name;
        const char* text_name;
        const char* given;       // procedure_name before
        const char* format;
        const char* typed_file;  // typed into the file-name field, or null
        const char* offered;
    } cases[] = {
        {"the text file's name", "forms/menu.txt", "", "c-conio", nullptr, "menu"},
        {"the same for a Shift-F7 format", "order.v2.txt", "", "c-curses", nullptr, "order"},
        {"no text file: the file written", "", "", "c-ansi", "screen.c", "screen"},
        {"neither is a C name", "2menu.txt", "", "c-conio", nullptr, ""},
        {"a name given before stays", "menu.txt", "kept", "c-conio", nullptr, "kept"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        forget_export_names();
        // Each case's file is new: 1 creates it, when the text is written.
        const auto to_procedure_name = [&](std::initializer_list<uint16_t> then) {
            boot();
            std::strcpy(file_name, c.text_name);
            std::strcpy(procedure_name, c.given);
            if (c.typed_file != nullptr) type(c.typed_file);
            keys({keys::enter, keys::ch('1')});
            keys(then);
            return run([&] { export_with_dialogs(format(c.format)); });
        };
        EXPECT_FALSE(to_procedure_name({})) << "the procedure dialog waits";
        EXPECT_EQ(cells_text(22, 32, 30), c.offered + std::string(30 - std::strlen(c.offered), ' '));
        if (*c.offered == '\0') continue;

        ASSERT_TRUE(to_procedure_name({keys::esc}));
        EXPECT_STREQ(procedure_name, c.given) << "Esc keeps no offer";
        ASSERT_TRUE(to_procedure_name({keys::enter}));
        EXPECT_STREQ(procedure_name, c.offered);
        const std::string written = file_bytes(offered_export_name(format(c.format), c.text_name));
        EXPECT_NE(written.find(std::string("void ") + c.offered), std::string::npos) << written;
    }
}

TEST_F(ExportTest, AFormatThatHoldsOneScreenIsReplacedNeverAppended) {
    make_file("menu.svg", "old");
    std::strcpy(file_name, "menu.txt");
    // Append is refused with a word, then the name is asked again: replace.
    keys({keys::enter, keys::ch('1'), keys::ch(' '), keys::enter, keys::ch('2')});
    ASSERT_TRUE(export_as("svg"));
    EXPECT_EQ(file_bytes("menu.svg"), format_svg(read_screen(), {.title = "menu"}));
}

TEST_F(ExportTest, TheMenuOffersTheFormatsWithoutAKeyOfTheirOwn) {
    EXPECT_FALSE(run(export_menu));
    // Each entry whole in its row between the frame's sides, and nothing
    // else there: no entry runs over into the next.
    std::vector<std::string> listed;
    for (int row = 10; row <= 22; ++row) {
        std::string line = cells_text(row, 1, 76);
        line.erase(0, line.find_first_not_of(' '));
        line.erase(line.find_last_not_of(' ') + 1);
        if (!line.empty() && line[0] >= '1' && line[0] <= '9') listed.push_back(line);
    }
    std::vector<std::string> entries;
    std::vector<std::string> expected;
    for (const ExportFormat& f : export_formats())
        if (f.own_key == nullptr) {
            char entry[96];
            std::snprintf(entry, sizeof entry, "%zu. %-9s %s", entries.size() + 1, f.name, f.description);
            entries.push_back(entry);
            expected.push_back(f.name);
        }
    EXPECT_EQ(listed, entries);

    // The digit of html, then the file dialog: the page is written.
    boot();
    paint(0, 0, "page");
    const auto html = std::find(expected.begin(), expected.end(), "html") - expected.begin();
    keys({keys::ch(static_cast<char>('1' + html))});
    type("p.html");
    keys({keys::enter, keys::ch('1')});
    ASSERT_TRUE(run(export_menu));
    EXPECT_EQ(file_bytes("p.html"), format_html(read_screen(), {.title = "p"}));

    boot();
    keys({keys::esc});
    ASSERT_TRUE(run(export_menu));
    EXPECT_EQ(directory_names(), std::vector<std::string>{"p.html"}) << "Esc writes nothing";
}

}  // namespace
