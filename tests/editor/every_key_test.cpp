// Every key word the terminal's key decoder can hand the program, run through
// the overtype editor and through character draw: no key writes into the
// painting unless it types, draws or is one of the commands that change
// cells, and none of those is run here.
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "editor_fixture.h"
#include "terminal/pc_keys.h"
#include "window/window.h"

namespace {

using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStdout;

// The key decoder's whole output: the words of pc_keys for every key and
// modifier it names, under both ways of sending shifted function keys, and
// the characters it gives for typed text.
std::set<uint16_t> every_key_word() {
    std::set<uint16_t> words;
    for (ShiftedFunctions shifted : {ShiftedFunctions::from_f13, ShiftedFunctions::from_f11}) {
        for (uint8_t mods = 0; mods < 16; ++mods) {
            for (uint8_t n = 0; n <= 30; ++n)
                if (auto w = pc_key_word({TermKey::function, n, mods}, shifted)) words.insert(*w);
            for (auto key = static_cast<int>(TermKey::home); key <= static_cast<int>(TermKey::shift_tab); ++key)
                if (auto w = pc_key_word({static_cast<TermKey>(key), 0, mods}, shifted)) words.insert(*w);
        }
    }
    for (int c = 0x20; c < 0x7F; ++c) {
        words.insert(pc_char_word(static_cast<uint8_t>(c)));
        words.insert(pc_alt_word(static_cast<uint8_t>(c)));
    }
    for (int c = 0; c < 0x20; ++c)
        if (c != 0x1B) words.insert(pc_control_word(static_cast<uint8_t>(c)));
    words.insert(pc_control_word(0x7F));
    words.insert(key_word(1, 27));   // Esc, told apart by the decoder's timeout
    // Characters typed as UTF-8, which the decoder turns into code page 437.
    for (int c = 1; c < 256; ++c) words.insert(key_word(0, static_cast<uint8_t>(c)));
    return words;
}

// The cell a key code types, 0 when it types none. Typed glyphs below 32
// are characters like the others.
uint8_t typed_cell(KeyCode k) {
    if (k > KEY_GLYPH) return static_cast<uint8_t>(k - KEY_GLYPH);
    return k >= 32 ? static_cast<uint8_t>(k) : 0;
}

std::string describe(uint16_t word) {
    char text[48];
    std::snprintf(text, sizeof text, "key word 0x%04X (code %d)", word, code_of(word));
    return text;
}

bool is_alt_box_key(KeyCode k) { return k <= KEY_ALT_1 && k >= KEY_ALT_EQUALS; }

uint8_t alt_box_character(KeyCode k) {
    static const uint8_t characters[12] = {0xC9, 0xBB, 0xBA, 0xCD, 0xCA, 0xCB, 0xB9, 0xCC, 0xC8, 0xBC, 0xCE, 0xDB};
    return characters[KEY_ALT_1 - k];
}

// The commands that change cells (each has tests of its own, and its undo
// step), and Shift-F2, which hands the screen to the print spooler.
bool is_cell_command(KeyCode k) {
    switch (k) {
    case KEY_CTRL_BREAK:
    case KEY_F3: case KEY_F4: case KEY_F5: case KEY_F6:
    case KEY_SHIFT_F2: case KEY_SHIFT_F3: case KEY_SHIFT_F4: case KEY_SHIFT_F5: case KEY_SHIFT_F6:
    case KEY_SHIFT_F12:
        return true;
    default:
        return false;
    }
}

class EveryKeyTest : public EditorTest {
protected:
    // Runs one key word in the editor from a painted screen, with the keys
    // that close what it opens, and checks what the painting shows.
    void run_in_editor(uint16_t word) {
        const KeyCode k = code_of(word);
        if (is_cell_command(k)) return;
        SCOPED_TRACE(describe(word));
        SetUp();
        Snapshot expected = paint_pattern();
        std::vector<uint16_t> script{word};
        if (k == KEY_F1 || k == KEY_SHIFT_F1) script.push_back(keys::esc);   // help, the directory
        if (k == KEY_F2) script.push_back(keys::esc);   // the field's first corner
        if (k == KEY_F8 || k == KEY_F9) script.insert(script.end(), {keys::esc, keys::ch('q')});   // the dialog
        if (k == KEY_SHIFT_F8) script.push_back(keys::esc);   // the copy-out prompt
        if (k == KEY_SHIFT_F7) script.push_back(keys::esc);   // the export menu
        if (k == KEY_F12) script.push_back(keys::esc);   // the pen dialog
        const bool ends = k == KEY_F7 || k == KEY_F10 || k == KEY_SHIFT_F10;
        if (!ends) script.push_back(END_EDITOR);
        start_at({5, 10}, script);
        CaptureStdout();
        try {
            overtype_editor();
        } catch (const KeysExhausted&) {
            ADD_FAILURE() << "the editor waited for more keys";
        }
        std::fflush(stdout);
        EXPECT_EQ(GetCapturedStdout(), "") << "standard output is the console here";
        if (typed_cell(k) != 0 || is_alt_box_key(k)) {
            expected.set(5, 10, typed_cell(k) != 0 ? typed_cell(k) : alt_box_character(k), COLOUR_ATTR_0);
        } else if (k == KEY_BACKSPACE) {
            expected.set(5, 9, ' ', COLOUR_ATTR_0);
        } else if (k == KEY_DEL) {
            expected.set(5, 10, ' ', COLOUR_ATTR_0);
        }
        EXPECT_TRUE(same_screen(expected, Snapshot::take()));
        TearDown();
    }

    // The same inside character draw, where only typed characters, Alt keys
    // and arrow steps draw.
    void run_in_char_draw(uint16_t word) {
        const KeyCode k = code_of(word);
        if (k == KEY_UP || k == KEY_DOWN || k == KEY_LEFT || k == KEY_RIGHT) return;
        SCOPED_TRACE(describe(word) + " in character draw");
        SetUp();
        Snapshot expected = paint_pattern();
        std::vector<uint16_t> script{keys::f(4), word};
        if (k == KEY_F1) script.push_back(keys::esc);   // the Alt-key table
        if (k != KEY_F4 && k != KEY_ENTER) script.push_back(keys::f(4));   // Enter ends it as F4 does
        script.push_back(END_EDITOR);
        start_at({5, 10}, script);
        try {
            overtype_editor();
        } catch (const KeysExhausted&) {
            ADD_FAILURE() << "character draw waited for more keys";
        }
        if (typed_cell(k) != 0 || is_alt_box_key(k))
            expected.set(5, 10, typed_cell(k) != 0 ? typed_cell(k) : alt_box_character(k), COLOUR_ATTR_0);
        EXPECT_TRUE(same_screen(expected, Snapshot::take()));
        TearDown();
    }
};

TEST_F(EveryKeyTest, NoKeyWritesIntoThePaintingUnlessItTypesOrDraws) {
    const std::set<uint16_t> words = every_key_word();
    ASSERT_GT(words.size(), 400u);
    for (uint16_t word : words) {
        run_in_editor(word);
        run_in_char_draw(word);
        if (HasFailure()) break;   // one key's story is enough to read
    }
}

}  // namespace
