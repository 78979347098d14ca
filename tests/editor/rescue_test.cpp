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

#include "drawing/marking.h"
#include "editor_fixture.h"
#include "formats/colours_sidecar.h"
#include "formats/fields_sidecar.h"
#include "formats/formats.h"
#include "screenfile/screenfile.h"

namespace {

// Turns text into one key word for each character, so that a typed name can be joined with
// function keys in the tables below.
std::vector<uint16_t> typed(const std::string& text) {
    std::vector<uint16_t> keys;
    for (const char c : text) keys.push_back(keys::ch(c));
    return keys;
}

// Takes its left side by value, so the copy is extended and returned and neither operand in a
// table row changes.
std::vector<uint16_t> operator+(std::vector<uint16_t> a, const std::vector<uint16_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Reads in binary so that "\r\n" is compared as written. A file that cannot be opened gives an
// empty string, the same as an empty file, so a test that a file is absent has to ask the file
// system instead.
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

// Each row stops short of closing its window: the half-typed names have no Enter, and the refused
// name points into a directory the test never creates.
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
    // Built anew with the fixture for each case, so no case finds the files another one left.
    ScratchDirectory dir_;
};

// The steps queued with at_next_wait run in order inside overtype_editor(), each when the editor
// has used up its keys and waits again. The last one pushes no key, so the editor's next read
// throws KeysExhausted and ends the run with the window still open.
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
        // Taken before the case's keys are pushed, while no window covers the rows, so it can
        // serve as the reference for what lies beneath.
        painting = read_painting();
        for (const uint16_t key : GetParam().keys) headless_push_key(key);
    });
    at_next_wait([&] {
        const Painting beneath = painting_beneath_windows();
        // A failed ASSERT leaves only this lambda: the rescue writer is then skipped, and the file
        // checks after the run fail as well.
        for (int r = 0; r < PAINTING_ROWS; ++r)
            for (int c = 0; c < PAINTING_COLS; ++c) {
                ASSERT_EQ(beneath.cells[r][c].character, painting.cells[r][c].character) << r << ", " << c;
                ASSERT_EQ(beneath.cells[r][c].attribute, painting.cells[r][c].attribute) << r << ", " << c;
            }
        run_rescue_writer();
    });
    // The program is ended where it waits, as a signal would end it.
    EXPECT_THROW(overtype_editor(), KeysExhausted);
    // Of all the painting's rows only the two typed ones are written, without the blanks that
    // follow the text or the empty rows below.
    EXPECT_EQ(file_bytes("menu.txt.save"), "Row zero\r\nrow one\r\n");
    EXPECT_EQ(file_bytes("menu.txt.save.fields"), format_fields_sidecar({{"customer", 3, 0, 10, 1}}));
    EXPECT_FALSE(std::filesystem::exists("menu.txt.save.colours")) << "no colours, no sidecar";
    struct stat st {};
    ASSERT_EQ(::stat("menu.txt.save", &st), 0);
    // The mask drops the file type bits; what remains must be read and write for the owner and
    // nothing for anyone else.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The rescue writes beside the named file and must leave its bytes alone.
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
        // Column 2 of row 1 gives the "  C" expected in the text. The next change colours a blank
        // cell, which adds no row to the text and so shows only in the colours file.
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

// A marking prompt is closed too: the cells under its highlighted marks (or
// a drag's outline) are kept as they were painted, colours and all, never
// in the highlight.
struct MarkCase {
    const char* name;
    // The keys stop before the one that would finish the command. For F6 the first starts it, the
    // second marks (1, 2), down and right lead to the third, which marks (2, 3), and a fourth at
    // the destination is left out.
    std::vector<uint16_t> keys;   // from (1, 2), over coloured cells, to the prompt
    bool drag = false;            // then a press at (1, 2) dragged to (3, 6), not released
};

std::ostream& operator<<(std::ostream& os, const MarkCase& c) { return os << c.name; }

const MarkCase mark_cases[] = {
    {"F5's second prompt", {keys::f(5), keys::f(5)}},
    {"Shift-F5's second prompt", {keys::shift_f(5), keys::shift_f(5), keys::right}},
    {"F6's destination after two marks", {keys::f(6), keys::f(6), keys::down, keys::right, keys::f(6), keys::right}},
    {"Shift-F6's destination, both marks on one cell",
     {keys::shift_f(6), keys::shift_f(6), keys::shift_f(6), keys::down}},
    {"Shift-F4's character prompt", {keys::shift_f(4), keys::shift_f(4), keys::right, keys::right, keys::shift_f(4)}},
    {"Shift-F12's second prompt", {keys::shift_f12, keys::shift_f12}},
    {"F2's second prompt", {keys::f(2), keys::f(2), keys::right}},
    {"a drag's outline at F5's first prompt", {keys::f(5)}, true},
};

class RescueMarkTest : public EditorTest, public ::testing::WithParamInterface<MarkCase> {
protected:
    ScratchDirectory dir_;
};

TEST_P(RescueMarkTest, KeepsTheCellsUnderTheMarksAsPainted) {
    dir_.write("menu.txt", "menu\r\n");
    keep_painting_on_abrupt_end("menu.txt");
    Painting painting{};
    at_next_wait([] { headless_type("plain"); });
    at_next_wait([&] {
        painting = read_painting();
        // Characters run from 'c' to 'g' by column and attributes from 0x1F to 0x21 by row, so a
        // cell restored from the wrong place differs from its reference.
        for (int r = 1; r <= 3; ++r)
            for (int c = 2; c <= 6; ++c) painting.cells[r][c] = {static_cast<uint8_t>('a' + c), static_cast<uint8_t>(0x1E + r)};
        // The cell where the marks begin gets an attribute unlike its neighbours', so filling it
        // in from the next cell would be noticed.
        painting.cells[1][2].attribute = 0x9C;
        write_painting(painting);
        // The typing left the cursor on row 0 after "plain"; these keys bring it to (1, 2), the
        // upper left corner of the coloured block.
        headless_push_keys({keys::home, keys::down, keys::right, keys::right});
        for (const uint16_t key : GetParam().keys) headless_push_key(key);
        // The drag spans rows 1 to 3 and columns 2 to 6, exactly the coloured block. With no
        // release pushed, the outline is still up at the next wait.
        if (GetParam().drag) {
            headless_push_mouse(MouseButton::left, MouseAction::press, 1, 2);
            headless_push_mouse(MouseButton::left, MouseAction::drag, 2, 4);
            headless_push_mouse(MouseButton::left, MouseAction::drag, 3, 6);
        }
    });
    at_next_wait([&] {
        // Without a highlight on the screen the comparison below would pass without proving
        // anything.
        ASSERT_GT(highlighted_cell_count(), 0) << "the prompt shows a highlight";
        const Painting beneath = painting_beneath_windows();
        for (int r = 0; r < PAINTING_ROWS; ++r)
            for (int c = 0; c < PAINTING_COLS; ++c) {
                ASSERT_EQ(beneath.cells[r][c].character, painting.cells[r][c].character) << r << ", " << c;
                ASSERT_EQ(beneath.cells[r][c].attribute, painting.cells[r][c].attribute) << r << ", " << c;
            }
        run_rescue_writer();
    });
    EXPECT_THROW(overtype_editor(), KeysExhausted);
    // The expected bytes come from the painting built before any mark was set, so a highlight that
    // got into the rescue cannot also get into the expectation.
    EXPECT_EQ(file_bytes("menu.txt.save"), format_cp437_text({painting, {}}, {}));
    EXPECT_EQ(file_bytes("menu.txt.save.colours"), format_colours_sidecar(painting));
}

INSTANTIATE_TEST_SUITE_P(Prompts, RescueMarkTest, ::testing::ValuesIn(mark_cases), CaseName());
}  // namespace
