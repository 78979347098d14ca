// The saves and exports run from the editor leave its cursor where the user
// left it, whether they wrote or were given up.
#include <filesystem>
#include <string>
#include <vector>

#include "editor_fixture.h"

namespace {

class SavesCursorTest : public EditorTest {
protected:
    // Each test gets a fresh directory, so a file left by one case can't satisfy another's
    // existence check.
    ScratchDirectory dir_;
};

std::vector<uint16_t> typed(const std::string& text) {
    std::vector<uint16_t> keys;
    for (const char c : text) keys.push_back(keys::ch(c));
    return keys;
}

// Takes the left operand by value, so a chain of + grows a temporary and leaves named vectors
// unchanged.
std::vector<uint16_t> operator+(std::vector<uint16_t> a, const std::vector<uint16_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct SaveCase {
    const char* name;
    std::vector<uint16_t> keys;
    // With nullptr the test skips the file check and looks only at the cursor and the key queue.
    const char* written;   // the file the keys write, or nullptr
};

// GoogleTest prints a failing parameter through this, so the report shows the case's name instead
// of raw bytes.
std::ostream& operator<<(std::ostream& os, const SaveCase& c) { return os << c.name; }

// The first case queues 11 keys: F9, the eight of "menu.txt", Enter and '1'. A bare brace list
// can't be an operand of +, hence the spelled-out vectors.
const SaveCase save_cases[] = {
    {"F9 creating a file", std::vector<uint16_t>{keys::f(9)} + typed("menu.txt") + std::vector<uint16_t>{keys::enter, keys::ch('1')},
     "menu.txt"},
    {"F9 given up", {keys::f(9), keys::esc, keys::ch('q')}, nullptr},
    {"Shift-F7 text export",
     std::vector<uint16_t>{keys::shift_f(7), keys::ch('3')} + typed("menu.utf8") + std::vector<uint16_t>{keys::enter, keys::ch('1')},
     "menu.utf8"},
    {"Shift-F7 C export with a procedure name",
     std::vector<uint16_t>{keys::shift_f(7), keys::ch('1')} + typed("menu.c") +
         std::vector<uint16_t>{keys::enter, keys::ch('1')} + typed("draw") + std::vector<uint16_t>{keys::enter},
     "menu.c"},
    {"Shift-F7 given up at its menu", {keys::shift_f(7), keys::esc}, nullptr},
    {"Shift-F7 given up at the name", {keys::shift_f(7), keys::ch('3'), keys::esc, keys::ch('q')}, nullptr},
};

class SavesCursorCaseTest : public SavesCursorTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SavesCursorCaseTest, TheCursorStaysWhereTheUserLeftIt) {
    const SaveCase& c = GetParam();
    poke_text(2, 0, "painted");
    start_at({4, 7}, c.keys);
    // Must be registered before the editor starts, because this callback pushes the key that ends
    // it.
    at_next_wait([] {
        EXPECT_EQ(cursor_of(main_window), (Position{4, 7}));
        // The window's own position and the hardware cursor are separate state, so both are
        // compared.
        EXPECT_EQ(hardware_position(), (Position{4, 7}));
        headless_push_key(END_EDITOR);
    });
    overtype_editor();
    if (c.written != nullptr) {
        EXPECT_TRUE(std::filesystem::exists(c.written)) << "the keys did not write " << c.written;
    }
    // An empty queue shows that the editor read the whole sequence, END_EDITOR included.
    EXPECT_EQ(headless_keys_pending(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Keys, SavesCursorCaseTest, ::testing::ValuesIn(save_cases), CaseName());

}  // namespace
