/*
 * Puts the headless machine into a known state for each editor test and drives the editor from
 * queued keys. A test paints video memory, registers steps for the moments when the program waits
 * for a key, then calls the editor, which keeps control until a key ends it. The steps outlive the
 * call that registers them, so they must be in place before the editor starts.
 */
#include "editor_fixture.h"

#include <cctype>
#include <deque>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <stdlib.h>

#include "window/window.h"

void poke_cell(int row, int col, uint8_t character, uint8_t attribute) {
    // A cell is two bytes, character first: with 80 columns, row 5, column 10 lies at (5 * 80 +
    // 10) * 2 = 820 and its attribute at 821.
    const auto offset = static_cast<uint16_t>((row * SCREEN_COLS + col) * 2);
    poke(Address{visible_segment(), offset}, character);
    poke(Address{visible_segment(), static_cast<uint16_t>(offset + 1)}, attribute);
}

void poke_text(int row, int col, const std::string& text, uint8_t attribute) {
    for (std::size_t i = 0; i < text.size(); ++i)
        poke_cell(row, col + static_cast<int>(i), static_cast<uint8_t>(text[i]), attribute);
}

// Characters run from 0x21 to 0x7A, so no painted cell is blank. Cells (0, 7) and (1, 0) share a
// character, but their attributes are 0x27 and 0x23.
Snapshot paint_pattern() {
    for (int r = 0; r < SCREEN_ROWS; ++r)
        for (int c = 0; c < SCREEN_COLS; ++c)
            poke_cell(r, c, static_cast<uint8_t>('!' + (r * 7 + c) % 90),
                      static_cast<uint8_t>(0x20 + (r * 3 + c) % 0x50));
    return Snapshot::take();
}

KeyCode code_of(uint16_t word) {
    const int character = word & 0xFF;
    // A zero high byte marks a typed glyph: 0x001B becomes KEY_GLYPH + 27, while Esc, 0x011B,
    // stays 27. Without a character the high byte is negated, so 0x3B00 gives -59.
    if (character != 0 && character < 32 && (word >> 8) == 0) return static_cast<KeyCode>(KEY_GLYPH + character);
    if (character != 0) return static_cast<KeyCode>(character);
    return word == 0 ? KEY_CTRL_BREAK : static_cast<KeyCode>(-(word >> 8));
}

Position cursor_of(const Window& window) {
    return {window.row, window.col};
}

Position hardware_position() {
    const HardwareCursor h = hardware_cursor();
    return {h.row, h.col};
}

int status_row() {
    for (int row : {0, 24})
        if (cells_text(row, 1, 5) == "MODE:") return row;
    return -1;
}

std::string test_name(const char* case_name) {
    std::string name;
    bool word_start = true;
    for (const char* p = case_name; *p; ++p) {
        const char c = *p;
        // Other characters are dropped and start a new word: "line draw's character prompt"
        // becomes "LineDrawSCharacterPrompt".
        if (std::isalnum(static_cast<unsigned char>(c))) {
            name += word_start ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
            word_start = false;
        } else {
            word_start = true;
        }
    }
    return name;
}

ScratchDirectory::ScratchDirectory() : old_dir_(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "editor_test_XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real name afterwards.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    dir_ = pattern;
    std::filesystem::current_path(dir_);
}

ScratchDirectory::~ScratchDirectory() {
    // Leave the directory before removing it.
    std::filesystem::current_path(old_dir_);
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

void ScratchDirectory::write(const std::string& name, const std::string& bytes) const {
    std::ofstream file(std::filesystem::path(dir_) / name, std::ios::binary);
    file << bytes;
    if (!file) throw std::runtime_error("cannot write " + name);
}

void EditorTest::SetUp() {
    drop_wait_steps();
    program_reset();
    headless_boot();
    init_display();
    clear_screen();
}

void EditorTest::TearDown() {
    // Steps that never ran may hold references to the finished test's locals.
    drop_wait_steps();
    program_reset();
}

KeyCode EditorTest::run_editor(std::initializer_list<uint16_t> keys) {
    headless_push_keys(keys);
    return overtype_editor();
}

void EditorTest::start_at(Position start, const std::vector<uint16_t>& keys) {
    // The step runs after this call has returned, so it owns a copy of the keys.
    std::vector<uint16_t> queued(keys);
    at_next_wait([start, queued] {
        current_window->row = static_cast<int16_t>(start.row);
        current_window->col = static_cast<int16_t>(start.col);
        move_hardware_cursor(current_window);
        for (uint16_t k : queued) headless_push_key(k);
    });
}
