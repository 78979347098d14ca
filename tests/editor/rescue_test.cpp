// The rescue keeps the painting, not the screen: whatever window stands over
// the painted rows when the program is ended, NAME.save holds what F9 would
// write with every window closed, NAME.save.fields the fields and
// NAME.save.colours the colours, named after the last file read or written.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "editor_fixture.h"
#include "formats/colours_sidecar.h"
#include "formats/fields_sidecar.h"
#include "formats/formats.h"
#include "screenfile/screenfile.h"

namespace {

std::vector<uint16_t> typed(const std::string& text) {
    std::vector<uint16_t> keys;
    for (const char c : text) keys.push_back(keys::ch(c));
    return keys;
}

std::vector<uint16_t> operator+(std::vector<uint16_t> a, const std::vector<uint16_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::string file_bytes(const std::string& name) {
    std::ifstream file(name, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

struct WindowCase {
    const char* name;
    std::vector<uint16_t> keys;   // from the editor, with the painting typed, to the window
};

std::ostream& operator<<(std::ostream& os, const WindowCase& c) { return os << c.name; }

const WindowCase window_cases[] = {
    {"the help screen", {keys::f(1)}},
    {"the Alt-key table of character draw", {keys::f(4), keys::f(1)}},
    {"the Shift-F1 file list", {keys::shift_f(1)}},
    {"the Shift-F9 field list", {keys::shift_f(9)}},
    {"the F9 dialog with a half-typed name", std::vector<uint16_t>{keys::f(9)} + typed("half")},
    {"the F9 dialog with a refused name",
     std::vector<uint16_t>{keys::f(9)} + typed("nodir/x.txt") + std::vector<uint16_t>{keys::enter}},
    {"the file list of the F9 name field", {keys::f(9), keys::shift_f(1)}},
    {"the Shift-F7 menu", {keys::shift_f(7)}},
    {"the F8 dialog with a half-typed name", std::vector<uint16_t>{keys::f(8)} + typed("other")},
};

class RescueTest : public EditorTest, public ::testing::WithParamInterface<WindowCase> {
protected:
    ScratchDirectory dir_;
};

TEST_P(RescueTest, KeepsThePaintingAndItsFieldsWhateverWindowIsOpen) {
    dir_.write("menu.txt", "menu\r\n");
    dir_.write("other.txt", "x\r\n");
    keep_painting_on_abrupt_end("menu.txt");
    data_fields = {{"customer", 3, 0, 10, 1}};
    Painting painting{};
    at_next_wait([&] {
        headless_type("Row zero");
        headless_push_key(keys::enter);
        headless_type("row one");
    });
    at_next_wait([&] {
        painting = read_painting();
        for (const uint16_t key : GetParam().keys) headless_push_key(key);
    });
    at_next_wait([&] {
        const Painting beneath = painting_beneath_windows();
        for (int r = 0; r < PAINTING_ROWS; ++r)
            for (int c = 0; c < PAINTING_COLS; ++c) {
                ASSERT_EQ(beneath.cells[r][c].character, painting.cells[r][c].character) << r << ", " << c;
                ASSERT_EQ(beneath.cells[r][c].attribute, painting.cells[r][c].attribute) << r << ", " << c;
            }
        run_rescue_writer();
    });
    // The program is ended where it waits, as a signal would end it.
    EXPECT_THROW(overtype_editor(), KeysExhausted);
    EXPECT_EQ(file_bytes("menu.txt.save"), "Row zero\r\nrow one\r\n");
    EXPECT_EQ(file_bytes("menu.txt.save.fields"), format_fields_sidecar({{"customer", 3, 0, 10, 1}}));
    EXPECT_FALSE(std::filesystem::exists("menu.txt.save.colours")) << "no colours, no sidecar";
    struct stat st {};
    ASSERT_EQ(::stat("menu.txt.save", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(file_bytes("menu.txt"), "menu\r\n");
}

INSTANTIATE_TEST_SUITE_P(Windows, RescueTest, ::testing::ValuesIn(window_cases), CaseName());

// The colours go to NAME.save.colours, as F9 keeps them, whatever window
// is open (a painting in light grey on black alone has none: above).
TEST_F(EditorTest, TheRescueKeepsTheColours) {
    ScratchDirectory dir;
    dir.write("menu.txt", "menu\r\n");
    keep_painting_on_abrupt_end("menu.txt");
    Painting painting{};
    at_next_wait([] { headless_type("plain"); });
    at_next_wait([&] {
        painting = read_painting();
        painting.cells[1][2] = {'C', 0x1E};
        painting.cells[22][79].attribute = 0x87;
        write_painting(painting);
        headless_push_key(keys::f(1));
    });
    at_next_wait([] { run_rescue_writer(); });
    EXPECT_THROW(overtype_editor(), KeysExhausted);
    EXPECT_EQ(file_bytes("menu.txt.save"), "plain\r\n  C\r\n");
    EXPECT_EQ(file_bytes("menu.txt.save.colours"), format_colours_sidecar(painting));
}
}  // namespace
