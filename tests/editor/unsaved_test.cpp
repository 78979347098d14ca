// The mark of unsaved changes on the status line, what clears it, and the
// messages the saves leave in the status line's place.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "editor_fixture.h"
#include "screenfile/screenfile.h"

namespace {

class UnsavedTest : public EditorTest {
protected:
    ScratchDirectory dir_;
};

std::string mark() { return cells_text(24, 74, 5); }

std::string file_bytes(const char* name) {
    std::ifstream file(name, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Each case runs keys from a blank painting and says what the mark and the
// flag the signal handlers read say afterwards.
struct MarkCase {
    const char* name;
    std::vector<uint16_t> keys;
    bool changed;
};

std::ostream& operator<<(std::ostream& os, const MarkCase& c) { return os << c.name; }

const MarkCase mark_cases[] = {
    {"nothing typed", {keys::right, keys::down}, false},
    {"a character typed, the run still open", {keys::ch('a')}, true},
    {"a character typed, the run ended", {keys::ch('a'), keys::right}, true},
    {"typing undone", {keys::ch('a'), keys::ch('b'), keys::ctrl('z')}, false},
    {"typing undone and redone", {keys::ch('a'), keys::ctrl('z'), keys::ctrl('y')}, true},
    {"commands that found nothing to change", {keys::f(3), keys::down, keys::del}, false},
    {"Ctrl-Break over a painting that was blank", {keys::ctrl_break}, false},
    {"F9 saved, then typing", {keys::ch('a'), keys::f(9), keys::ch('s'), keys::enter, keys::ch('1'), keys::right,
                              keys::ch('b')}, true},
    {"F9 saved", {keys::ch('a'), keys::f(9), keys::ch('s'), keys::enter, keys::ch('1'), keys::right}, false},
    {"F9 saved, typing undone back to the saved painting",
     {keys::ch('a'), keys::f(9), keys::ch('s'), keys::enter, keys::ch('1'), keys::ch('b'), keys::ctrl('z')}, false},
    {"F9 saved, then the save undone", {keys::ch('a'), keys::f(9), keys::ch('s'), keys::enter, keys::ch('1'),
                                       keys::ctrl('z')}, true},
    {"F9 given up", {keys::ch('a'), keys::f(9), keys::esc, keys::ch('q')}, true},
    {"F7 is no save the painting loads from",
     {keys::ch('a'), keys::f(7), keys::ch('c'), keys::enter, keys::ch('1'), keys::ch('p'), keys::enter,
      keys::right}, true},
    {"F8 over a painting with no unsaved changes", {keys::f(8), keys::ch('l'), keys::enter}, false},
    {"F8 over unsaved changes keeps them marked", {keys::down, keys::ch('a'), keys::f(8), keys::ch('l'),
                                                   keys::enter}, true},
    {"F8 of a file, then undone", {keys::f(8), keys::ch('l'), keys::enter, keys::ctrl('z')}, true},
    // A load marks what the painting holds against the file it loaded.
    {"F8 of a short file over a painting the file does not cover",
     {keys::f(8), keys::ch('m'), keys::enter, keys::f(8), keys::ch('l'), keys::enter}, true},
    {"F8 of the file the painting holds", {keys::f(8), keys::ch('m'), keys::enter, keys::f(8), keys::enter}, false},
    {"F9, Ctrl-Break, F8 of the same file",
     {keys::ch('a'), keys::f(9), keys::ch('s'), keys::enter, keys::ch('1'), keys::ctrl_break, keys::f(8),
      keys::enter}, false},
    {"F9, Ctrl-Break, F8 of the same file, then the load undone",
     {keys::ch('a'), keys::f(9), keys::ch('s'), keys::enter, keys::ch('1'), keys::ctrl_break, keys::f(8),
      keys::enter, keys::ctrl('z')}, true},
    {"F8 of a file over a data field it has not",
     {keys::f(2), keys::f(2), keys::f(2), keys::ch('f'), keys::enter, keys::f(8), keys::ch('l'), keys::enter}, true},
    // Colours count as the characters do: the file's sidecar and the
    // painting's cells are compared attribute for attribute.
    {"F8 of a short file over colours below it",
     {keys::f12, keys::ch('1'), keys::ch('E'), keys::enter, keys::down, keys::down, keys::shift_f12, keys::shift_f12,
      keys::right, keys::shift_f12, keys::f(8), keys::ch('l'), keys::enter}, true},
    {"F9, Ctrl-Break, F8 of a coloured painting",
     {keys::f12, keys::ch('1'), keys::ch('E'), keys::enter, keys::ch('a'), keys::f(9), keys::ch('s'), keys::enter,
      keys::ch('1'), keys::ctrl_break, keys::f(8), keys::enter}, false},
    {"F9, Ctrl-Break, F8 of a coloured painting, then a mark given up over its colours",
     {keys::f12, keys::ch('1'), keys::ch('E'), keys::enter, keys::ch('a'), keys::left, keys::f(9), keys::ch('s'),
      keys::enter, keys::ch('1'), keys::ctrl_break, keys::f(8), keys::enter, keys::home, keys::f(5), keys::f(5),
      keys::esc}, false},
};

class UnsavedMarkTest : public UnsavedTest, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(UnsavedMarkTest, TheMarkAndTheQuerySayWhetherThePaintingChangedSinceTheLastSaveOrLoad) {
    const MarkCase& c = GetParam();
    dir_.write("l", "loaded\r\n");
    dir_.write("m", "one\r\ntwo\r\nthree\r\n");
    for (const uint16_t k : c.keys) headless_push_key(k);
    at_next_wait([&c] {
        // A message (the save's) may stand there until the next key.
        headless_push_key(keys::home);
        at_next_wait([&c] {
            EXPECT_EQ(mark(), c.changed ? "*MOD*" : "     ") << screen_row(24);
            EXPECT_EQ(painting_changed(), c.changed);
            headless_push_key(END_EDITOR);
        });
    });
    for (;;) {
        // F7 ends the editor: its dialogs then run as the main loop runs them.
        const KeyCode key = overtype_editor();
        if (key != KEY_F7) break;
        find_command(KEY_F7)->run();
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, UnsavedMarkTest, ::testing::ValuesIn(mark_cases), CaseName());

// A save says what it wrote in the status line's place, and the next key
// acts as usual (it is typed here) and brings the status text back.
TEST_F(UnsavedTest, SavesSayWhatTheyWroteUntilTheNextKey) {
    struct Case {
        const char* name;
        std::vector<uint16_t> choice;   // after the name and Enter
        const char* message;
        const char* bytes;
    };
    const Case cases[] = {
        {"a new file", {keys::ch('1')}, "Saved 2 rows to menu.txt", "ab\r\nc\r\n"},
        {"appended", {keys::ch('1')}, "Appended 2 rows to menu.txt", "ab\r\nc\r\nab\r\nc\r\n"},
        {"replaced", {keys::ch('2')}, "Saved 2 rows to menu.txt", "ab\r\nc\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        headless_push_keys({keys::ch('a'), keys::ch('b'), keys::enter, keys::ch('c'), keys::f(9)});
        headless_type("menu.txt");
        headless_push_key(keys::enter);
        for (const uint16_t k : c.choice) headless_push_key(k);
        at_next_wait([&c] {
            EXPECT_EQ(screen_row(24), " " + std::string(c.message) + std::string(79 - std::strlen(c.message), ' '));
            EXPECT_EQ(hardware_position(), cursor_of(main_window));
            headless_push_key(keys::ch('x'));
        });
        at_next_wait([] {
            EXPECT_EQ(cells_text(24, 1, 16), "MODE:   OVERTYPE");
            EXPECT_EQ(mark(), "*MOD*") << "the x was typed after the save";
            EXPECT_EQ(screen_char(24, 79), ' ');
            headless_push_key(END_EDITOR);
        });
        overtype_editor();
        EXPECT_EQ(file_bytes("menu.txt"), c.bytes);
        TearDown();
    }
}

}  // namespace
