// The Python, Go and Rust formats on small paintings: the names they refuse,
// the fields' names in each language's form, what a painting without fields
// holds, how many rows and colour pairs they take, and lines that the
// languages' checkers take. tests/e2e/test_language_outputs.py runs them
// against the real tools and libraries.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "formats/formats.h"
#include "machine/utf8.h"

namespace {

std::string as(Formatter format, const Screen& screen, std::string_view name = "menu") {
    return format(screen, {.procedure = name});
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::size_t code_points(std::string_view text) {
    std::size_t n = 0;
    while (!text.empty()) {
        const Utf8Char d = utf8_decode(text);
        text.remove_prefix(d.length == 0 ? 1 : d.length);
        ++n;
    }
    return n;
}

bool holds(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(LanguageNames, EachLanguageRefusesWhatItCannotImport) {
    using Fault = const char* (*)(std::string_view);
    const struct {
        Fault fault;
        const char* name;
        const char* reason;   // null: taken
    } cases[] = {
        {python_name_fault, "menu", nullptr},
        {python_name_fault, "Main_Menu2", nullptr},
        {python_name_fault, "match", nullptr},   // a soft keyword names a module
        {python_name_fault, "", "The module needs a name."},
        {python_name_fault, "2menu", "A Python name cannot start with a digit."},
        {python_name_fault, "main-menu", "A Python name holds only letters, digits and _."},
        {python_name_fault, "m\xC3\xA9nu", "A Python name holds only letters, digits and _."},
        {python_name_fault, "a23456789012345678901234567890x", "A module name has at most 30 characters."},
        {python_name_fault, "_", "_ names no module: give a name with a letter."},
        {python_name_fault, "class", "A Python keyword cannot name the module."},
        {python_name_fault, "None", "A Python keyword cannot name the module."},
        {python_name_fault, "curses", "curses is the module that draws it: give another name."},
        {python_name_fault, "collections", "collections is a module it imports: give another name."},
        {go_name_fault, "menu", nullptr},
        {go_name_fault, "main", nullptr},   // the caller's own package may hold it
        {go_name_fault, "func", "A Go keyword cannot name the package."},
        {go_name_fault, "fallthrough", "A Go keyword cannot name the package."},
        {go_name_fault, "_", "_ names no package: give a name with a letter."},
        {go_name_fault, "tcell", "tcell is the package it draws with: give another name."},
        {go_name_fault, "", "The package needs a name."},
        {rust_name_fault, "menu", nullptr},
        {rust_name_fault, "Menu", nullptr},   // the module allows its own name's case
        {rust_name_fault, "fn", "A Rust keyword cannot name the module."},
        {rust_name_fault, "Self", "A Rust keyword cannot name the module."},
        {rust_name_fault, "gen", "A Rust keyword cannot name the module."},
        {rust_name_fault, "std", "std is the standard library's name: give another name."},
        {rust_name_fault, "crossterm", "crossterm is the crate it draws with: give another name."},
        {rust_name_fault, "9", "A Rust name cannot start with a digit."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const char* const got = c.fault(c.name);
        if (c.reason == nullptr) {
            EXPECT_EQ(got, nullptr) << got;
        } else {
            ASSERT_NE(got, nullptr);
            EXPECT_STREQ(got, c.reason);
            EXPECT_LE(std::string_view(got).size(), 69u) << "the dialog's row holds it";
        }
    }
}

TEST(LanguageFields, NamesInEachLanguagesFormAreUnique) {
    Screen screen{blank_painting(), {{"first_name", 0, 0, 5, 1}, {"firstName", 1, 0, 5, 1}, {"first_name2", 2, 0, 5, 1},
                                     {"url", 3, 0, 5, 1}, {"URL", 4, 0, 5, 1}, {"a__b", 5, 0, 5, 1}}};
    const std::string go = as(format_go_tcell, screen);
    // firstName, second, takes FirstName2, so first_name2 goes on to
    // FirstName22.
    for (const char* constant : {"FieldFirstNameRow ", "FieldFirstName2Row", "FieldFirstName22Row", "FieldUrlRow ",
                                 "FieldURLRow ", "FieldABRow "})
        EXPECT_TRUE(holds(go, std::string("\t") + constant)) << constant;
    EXPECT_TRUE(holds(go, "{Name: \"firstName\", Row: FieldFirstName2Row,")) << "the table names it as it is";

    const std::string rust = as(format_rust_crossterm, screen);
    for (const char* constant : {"FIELD_FIRST_NAME:", "FIELD_FIRSTNAME:", "FIELD_FIRST_NAME2:", "FIELD_URL:",
                                 "FIELD_URL_2:", "FIELD_A__B:"})
        EXPECT_TRUE(holds(rust, std::string("pub const ") + constant)) << constant;
}

TEST(LanguageFields, WithoutFieldsTheTypeStaysAndNoTable) {
    Screen screen{blank_painting(), {}};
    screen.cells.cells[0][0].character = 'x';
    const struct {
        Formatter format;
        const char* type;
        std::vector<const char*> absent;
    } cases[] = {
        {format_python_curses, "Field = namedtuple(\"Field\", \"row col width height\")",
         {"FIELDS", "put_field", "_FIELD_ATTRIBUTES"}},
        {format_go_tcell, "type Field struct {", {"var Fields", "const (\n\tField"}},
        {format_rust_crossterm, "pub struct Field {", {"FIELDS", "pub const FIELD_"}},
    };
    for (const auto& c : cases) {
        const std::string out = as(c.format, screen);
        EXPECT_TRUE(holds(out, c.type)) << out.substr(0, 400);
        for (const char* part : c.absent) EXPECT_FALSE(holds(out, part)) << part;
    }
}

TEST(LanguageRows, RowsReachTheLastShownRowAndPythonCountsItsPairs) {
    Screen screen{blank_painting(), {}};
    // Characters end on row 1; row 5 shows only a blue background.
    screen.cells.cells[1][0] = {'A', 0x1E};
    screen.cells.cells[1][1] = {'B', 0x9E};   // the same colours, blinking
    screen.cells.cells[1][2] = {'C', 0x0F};   // bright white on black
    screen.cells.cells[1][3] = {'D', 0x87};   // light grey on black, blinking
    screen.cells.cells[5][79] = {' ', 0x10};
    screen.cells.cells[23][0] = {'Z', 0x4F};  // below the painting
    EXPECT_TRUE(holds(as(format_python_curses, screen), "\nROWS = 6\n"));
    EXPECT_TRUE(holds(as(format_go_tcell, screen), "\tRows = 6\n"));
    EXPECT_TRUE(holds(as(format_rust_crossterm, screen), "pub const ROWS: u16 = 6;"));
    // 0x1E, 0x0F and 0x10; light grey on black takes pair 0.
    EXPECT_TRUE(holds(as(format_python_curses, screen), "\nPAIRS = 3\n"));

    const Screen empty{blank_painting(), {}};
    EXPECT_TRUE(holds(as(format_python_curses, empty), "\nROWS = 0\n"));
    EXPECT_TRUE(holds(as(format_python_curses, empty), "\n_RUNS = ()\n"));
    EXPECT_TRUE(holds(as(format_go_tcell, empty), "var paintedRuns = []paintedRun{}\n"));
    EXPECT_TRUE(holds(as(format_rust_crossterm, empty), "const RUNS: &[(u16, u16, u8, &str)] = &[];"));
}

TEST(LanguageSource, TheFirstCommentSaysItIsGenerated) {
    const Screen screen{blank_painting(), {}};
    EXPECT_TRUE(std::regex_match(lines_of(as(format_go_tcell, screen))[0], std::regex("^// Code generated .* DO NOT EDIT\\.$")))
        << "the line Go's tools take for a generated file";
    const std::vector<std::string> python = lines_of(as(format_python_curses, screen));
    EXPECT_EQ(python[0], "# Generated by screenwright from a painting, drawn with Python's curses:");
    EXPECT_EQ(python[1], "# regenerate it (screenwright --export python-curses), never edit it; the");
    EXPECT_EQ(lines_of(as(format_rust_crossterm, screen))[0],
              "// menu.rs: a screen painted with screenwright, drawn with crossterm.");
}

TEST(LanguageSource, EscapedRunsKeepTheirLinesShort) {
    // Every character a literal escapes, and glyphs of three bytes: the
    // limits count code points, escapes included.
    Screen screen{blank_painting(), {{"a_field_name_of_thirty_letters", 22, 0, 80, 1}}};
    for (int c = 0; c < PAINTING_COLS; ++c) {
        screen.cells.cells[0][c].character = c % 2 == 0 ? '"' : '\\';
        screen.cells.cells[1][c].character = 0xC9;   // ╔
        screen.cells.cells[22][c] = {'"', static_cast<uint8_t>(c)};
    }
    for (const std::string& line : lines_of(as(format_python_curses, screen, "a23456789012345678901234567890")))
        EXPECT_LE(code_points(line), 79u) << line;
    // A run's tuple within rustfmt's 60 columns for call arguments.
    const std::regex tuple("^    (\\(.*\\)),$");
    int runs = 0;
    for (const std::string& line : lines_of(as(format_rust_crossterm, screen))) {
        std::smatch m;
        if (!std::regex_match(line, m, tuple)) continue;
        ++runs;
        EXPECT_LE(code_points(m[1].str()), 60u) << line;
    }
    EXPECT_GE(runs, 2 * 2 + 80) << "rows 0 and 1 in two runs or more, row 22 one a cell";
}

}  // namespace
