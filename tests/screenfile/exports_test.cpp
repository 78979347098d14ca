// Exports from the painter: F7 and Shift-F7 through their dialogs, each
// format with a file name of its own.
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "screenfile_fixture.h"
#include "support/attrs.h"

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

// With no procedure name given yet, F7 and the C formats of Shift-F7 offer
// the painting's text file's name up to its first dot when the format takes
// it as a name, else that of the file being written; Enter takes the offer,
// Esc leaves no name behind.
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
        {"main is no name: the file written", "main.txt", "", "c-curses", "my_form.c", "my_form"},
        {"nor a keyword, nor a dash", "while.txt", "", "c-ansi", "my-form.c", ""},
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

// The rows of the menu between the frame's sides that start with an entry's
// key, with the blanks around them taken off.
std::vector<std::string> menu_entries() {
    std::vector<std::string> listed;
    for (int row = 1; row <= 22; ++row) {
        std::string line = cells_text(row, 1, 76);
        line.erase(0, line.find_first_not_of(' '));
        line.erase(line.find_last_not_of(' ') + 1);
        if (line.size() > 2 && line[1] == '.' && std::isalnum(static_cast<unsigned char>(line[0])) != 0)
            listed.push_back(line);
    }
    return listed;
}

TEST_F(ExportTest, TheMenuOffersTheFormatsWithoutAKeyOfTheirOwn) {
    EXPECT_FALSE(run(export_menu));
    // Each entry whole in its row between the frame's sides, and nothing else
    // there: no entry runs over into the next. The descriptions share a
    // column but where a longer name pushes its own on.
    const std::vector<std::string> listed = menu_entries();
    std::vector<std::string> expected;
    for (const ExportFormat& f : export_formats())
        if (f.own_key == nullptr) expected.push_back(f.name);
    ASSERT_EQ(listed.size(), expected.size());
    std::vector<std::size_t> cols;
    for (std::size_t i = 0; i < listed.size(); ++i) {
        const ExportFormat& f = *find_export_format(expected[i]);
        const char key = static_cast<char>(i < 9 ? '1' + i : 'a' + (i - 9));
        const std::string start = std::string{key, '.', ' '} + f.name + ' ';
        EXPECT_EQ(listed[i].substr(0, start.size()), start);
        const std::size_t col = listed[i].rfind(f.description);
        EXPECT_EQ(col + std::strlen(f.description), listed[i].size()) << listed[i];
        EXPECT_EQ(listed[i].find_first_not_of(' ', start.size()), col) << listed[i];
        cols.push_back(col);
    }
    const std::size_t column = *std::min_element(cols.begin(), cols.end());
    for (std::size_t i = 0; i < listed.size(); ++i)
        EXPECT_EQ(cols[i], std::max(column, 3 + expected[i].size() + 1)) << listed[i];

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

// A table of more formats than digits: the one with a key of its own is
// left out, the others take 1 to 9, then a to n, and the list scrolls.
class FormatMenuTest : public ExportTest {
protected:
    static constexpr std::size_t COUNT = 23;
    void SetUp() override {
        ExportTest::SetUp();
        table_.push_back({.name = "own", .own_key = "F7", .description = "left out"});
        for (std::size_t i = 0; i < COUNT; ++i) {
            names_.push_back("fmt" + std::to_string(i + 1));
            descriptions_.push_back("format number " + std::to_string(i + 1));
        }
        for (std::size_t i = 0; i < COUNT; ++i)
            table_.push_back({.name = names_[i].c_str(), .description = descriptions_[i].c_str()});
    }
    // The name of the format the menu gives for the keys queued, "" for
    // none; "waits" when it is still waiting for a key.
    std::string chosen() {
        const ExportFormat* format = nullptr;
        if (!run([&] { format = choose_export_format(table_); })) return "waits";
        expect_no_keys_left();
        return format == nullptr ? "" : format->name;
    }
    std::vector<std::string> names_;
    std::vector<std::string> descriptions_;
    std::vector<ExportFormat> table_;
};

TEST_F(FormatMenuTest, EveryFormatIsReachedByItsKeyOrTheHighlight) {
    const struct {
        const char* name;
        std::vector<uint16_t> keys;
        const char* chosen;
    } cases[] = {
        {"the first digit", {keys::ch('1')}, "fmt1"},
        {"the last digit", {keys::ch('9')}, "fmt9"},
        {"the first letter", {keys::ch('a')}, "fmt10"},
        {"a capital letter", {keys::ch('C')}, "fmt12"},
        {"the last letter", {keys::ch('n')}, "fmt23"},
        {"a letter past the list does nothing", {keys::ch('o'), keys::ch('0'), keys::esc}, ""},
        {"Enter takes the first at the start", {keys::enter}, "fmt1"},
        {"Down twice", {keys::down, keys::down, keys::enter}, "fmt3"},
        {"Up at the top stays", {keys::up, keys::enter}, "fmt1"},
        {"End", {keys::end, keys::enter}, "fmt23"},
        {"Down at the end stays", {keys::end, keys::down, keys::enter}, "fmt23"},
        {"End then Up", {keys::end, keys::up, keys::enter}, "fmt22"},
        {"PgDn moves a page", {keys::pgdn, keys::enter}, "fmt20"},
        {"PgDn stops at the end, PgUp a page back", {keys::pgdn, keys::pgdn, keys::pgup, keys::enter}, "fmt4"},
        {"Home", {keys::end, keys::home, keys::enter}, "fmt1"},
        {"a key then Esc", {keys::down, keys::esc}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boot();
        for (const uint16_t key : c.keys) keys({key});
        EXPECT_EQ(chosen(), c.chosen);
    }
}

TEST_F(FormatMenuTest, TheListScrollsToTheHighlightAndAClickChooses) {
    EXPECT_EQ(chosen(), "waits");
    // The window from row 1 to row 23 with a page of 19 entries from row 3.
    std::vector<std::string> listed = menu_entries();
    ASSERT_EQ(listed.size(), 19u);
    EXPECT_EQ(listed.front().substr(0, 8), "1. fmt1 ");
    EXPECT_EQ(listed[9].substr(0, 9), "a. fmt10 ");
    EXPECT_EQ(listed.back().substr(0, 9), "j. fmt19 ");
    EXPECT_NE(cells_text(2, 1, 76).find("1-19 of 23"), std::string::npos) << cells_text(2, 1, 76);
    EXPECT_NE(cells_text(24, 0, 80).find("PRESS 1-9, A-N"), std::string::npos) << cells_text(24, 0, 80);
    const Snapshot shown = Snapshot::take();
    EXPECT_EQ(shown.attr(3, 10), COLOUR_ATTR_2) << "the first entry highlighted";
    EXPECT_NE(shown.attr(4, 10), COLOUR_ATTR_2);

    // End scrolls the last entry onto the page, highlighted.
    boot();
    keys({keys::end});
    EXPECT_EQ(chosen(), "waits");
    listed = menu_entries();
    ASSERT_EQ(listed.size(), 19u);
    EXPECT_EQ(listed.front().substr(0, 8), "5. fmt5 ");
    EXPECT_EQ(listed.back().substr(0, 9), "n. fmt23 ");
    EXPECT_NE(cells_text(2, 1, 76).find("5-23 of 23"), std::string::npos) << cells_text(2, 1, 76);
    EXPECT_EQ(Snapshot::take().attr(21, 10), COLOUR_ATTR_2);
    EXPECT_NE(Snapshot::take().attr(3, 10), COLOUR_ATTR_2);

    // A click on the third row of that page; a paste of a key is no choice.
    boot();
    paint(0, 0, "under the menu");
    paint(22, 70, "and here");
    const Snapshot before = Snapshot::take();
    keys({keys::end});
    headless_push_paste({keys::ch('1')});
    headless_push_mouse(MouseButton::left, MouseAction::press, 5, 20);
    EXPECT_EQ(chosen(), "fmt7");
    EXPECT_TRUE(same_screen(before, Snapshot::take(), 0, 23)) << "the window gives the cells back";

    // The wheel moves the list, and a click outside the entries does nothing.
    boot();
    headless_push_mouse(MouseButton::wheel_down, MouseAction::press, 10, 10);
    headless_push_mouse(MouseButton::left, MouseAction::press, 2, 10);
    headless_push_mouse(MouseButton::left, MouseAction::press, 3, 10);
    EXPECT_EQ(chosen(), "fmt4");
}

TEST_F(ExportTest, TheMenusNameColumnLeavesEveryDescriptionWhole) {
    const ExportFormat table[] = {
        {.name = "c-ansi", .description = "C for the C library: void NAME(FILE *out, int row, int col)"},
        {.name = "rust-crossterm", .description = "Rust for crossterm"},
        {.name = "svg", .description = "picture"},
    };
    EXPECT_FALSE(run([&] { choose_export_format(table); }));
    const std::vector<std::string> expected = {
        "1. c-ansi      C for the C library: void NAME(FILE *out, int row, int col)",
        "2. rust-crossterm Rust for crossterm",
        "3. svg         picture",
    };
    EXPECT_EQ(menu_entries(), expected);
}

}  // namespace
