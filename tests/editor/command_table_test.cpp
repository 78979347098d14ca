// The editor's command table against what names its keys: the help screen,
// the README's key table and the man page.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "editor/editor.h"

namespace {

std::string read_source_file(const std::string& relative) {
    std::ifstream in(std::string(SCREENWRIGHT_SOURCE_DIR) + "/" + relative, std::ios::binary);
    EXPECT_TRUE(in) << "cannot read " << relative;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Whether `word` stands in `text` as a key of its own: "F1" is in "F1, S-F1"
// but neither in "F10" nor in "S-F1".
bool names_key(const std::string& text, const std::string& word) {
    auto part_of_key = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-'; };
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        const bool starts = at == 0 || !part_of_key(text[at - 1]);
        const std::size_t end = at + word.size();
        if (starts && (end == text.size() || !part_of_key(text[end]))) return true;
    }
    return false;
}

// The key as the README and the man page write it: "Shift-F5", "Ctrl-Z", "Del".
std::string documented_key(std::string label) {
    if (label.rfind("S-", 0) == 0) return "Shift-" + label.substr(2);
    if (label.rfind("CTRL-", 0) == 0) return "Ctrl-" + label.substr(5);
    for (std::size_t i = 1; i < label.size(); ++i) label[i] = static_cast<char>(std::tolower(label[i]));
    return label;
}

// The first column of each row of the README's key table, the one that
// follows "## Keys".
std::string readme_key_column() {
    std::string keys;
    bool in_section = false;
    for (const std::string& line : lines_of(read_source_file("README.md"))) {
        if (line.rfind("## ", 0) == 0) in_section = line == "## Keys";
        if (!in_section || line.rfind("| ", 0) != 0) continue;
        keys += line.substr(2, line.find(" |", 1) - 2) + "\n";
    }
    return keys;
}

// The tags of the man page's KEYS section (the line after each .TP), with
// the font requests and quotes taken off.
std::string man_page_key_tags() {
    std::string tags;
    bool in_section = false;
    bool tag_next = false;
    for (const std::string& line : lines_of(read_source_file("docs/screenwright.1"))) {
        if (line.rfind(".SH ", 0) == 0) in_section = line == ".SH KEYS";
        if (!in_section) continue;
        if (tag_next) {
            std::string tag = line.substr(line.find(' ') + 1);
            std::erase(tag, '"');
            tags += tag + "\n";
        }
        tag_next = line.rfind(".TP", 0) == 0;
    }
    return tags;
}

std::string help_screen_text() {
    std::string text;
    for (const char* row : help_text) text += std::string(row) + "\n";
    return text;
}

TEST(CommandTableTest, EveryCommandsKeyAndTheMenusAreNamedByTheHelpTheReadmeAndTheManPage) {
    const std::string help = help_screen_text();
    const std::string readme = readme_key_column();
    const std::string man_page = man_page_key_tags();
    ASSERT_TRUE(names_key(readme, "F5")) << "the README's key table was not found:\n" << readme;
    ASSERT_TRUE(names_key(man_page, "Shift-F5")) << "the man page's key tags were not found:\n" << man_page;
    // The key of the menu that lists them all, too.
    EXPECT_TRUE(names_key(help, key_label(KEY_CTRL_P)));
    EXPECT_TRUE(names_key(readme, "Ctrl-P"));
    EXPECT_TRUE(names_key(man_page, "Ctrl-P"));
    for (const EditorCommand& command : editor_commands()) {
        const std::string label = key_label(command.key);
        SCOPED_TRACE(std::string(command.name) + ", " + label);
        EXPECT_TRUE(names_key(help, label)) << "the help screen does not name " << label;
        EXPECT_TRUE(names_key(readme, documented_key(label))) << "the README's key table does not name "
                                                              << documented_key(label);
        EXPECT_TRUE(names_key(man_page, documented_key(label))) << "the man page does not name "
                                                                << documented_key(label);
    }
}

TEST(CommandTableTest, NamesAreDistinctAndEveryRowIsFoundByItsKey) {
    std::set<std::string> names;
    for (const EditorCommand& command : editor_commands()) {
        EXPECT_TRUE(names.insert(command.name).second) << "two commands are named " << command.name;
        EXPECT_EQ(find_command(command.key), &command) << command.name;
    }
    // Ins does nothing on purpose: it has a row, but is no command.
    const EditorCommand* const ins = find_command(-82);
    ASSERT_NE(ins, nullptr);
    EXPECT_EQ(ins->name, nullptr);
    EXPECT_EQ(ins->run, nullptr);
}

}  // namespace
