// Shared set-up of the editor tests: a freshly booted headless PC with the
// display started, helpers to paint and read the screen, and a way to look at
// the screen while the program waits for a key.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "machine/headless.h"
#include "support/attrs.h"
#include "support/screen.h"
#include "support/wait_steps.h"

// Ends the overtype editor whatever the painting holds: Shift-F10 asks
// nothing, where F10 asks first when there are unsaved changes.
constexpr uint16_t END_EDITOR = keys::shift_f(10);

struct Position {
    int row;
    int col;
    friend bool operator==(Position, Position) = default;
    friend std::ostream& operator<<(std::ostream& os, Position p) {
        return os << "(" << p.row << ", " << p.col << ")";
    }
};

// Writes straight into video memory, past the window layer.
void poke_cell(int row, int col, uint8_t character, uint8_t attribute);
void poke_text(int row, int col, const std::string& text, uint8_t attribute = COLOUR_ATTR_0);
// A different character and attribute in every cell of all 25 rows, so that
// a cell put back in the wrong place or in the wrong attribute shows.
Snapshot paint_pattern();

// The key code read_key makes of a key word.
KeyCode code_of(uint16_t word);

Position cursor_of(const Window& window);
Position hardware_position();
// The row showing a status line ("MODE:" in column 1), or -1.
int status_row();

// A test name made of the letters and digits of a case's name.
std::string test_name(const char* case_name);
// For INSTANTIATE_TEST_SUITE_P: names each case after its `name` field.
struct CaseName {
    template <class Info>
    std::string operator()(const Info& info) const { return test_name(info.param.name); }
};

// A fresh directory made the working directory for the life of the record;
// the old one comes back and the new one is removed afterwards.
class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    // Writes `bytes` into a file of the scratch directory.
    void write(const std::string& name, const std::string& bytes) const;

private:
    std::string old_dir_;
    std::string dir_;
};

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Queues the keys and runs the editor until it returns.
    KeyCode run_editor(std::initializer_list<uint16_t> keys = {});
    // Puts the editor's cursor at `start` when it first waits for a key,
    // then queues the keys.
    void start_at(Position start, const std::vector<uint16_t>& keys);
};
