// Shift-F8: a block copied out to the clipboard and to screenwright.clip.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "editor_fixture.h"
#include "window/window.h"

namespace {

std::string file_bytes(const char* name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class CopyOutTest : public EditorTest {
protected:
    ScratchDirectory dir_;

    // Paints a block with trailing blanks, a blank row and code page glyphs,
    // runs Shift-F8 with `marking` from (1, 2), and checks what came out.
    void copy(const std::function<void()>& marking, const std::string& expected) {
        poke_text(1, 2, "ab  c   ");
        poke_text(2, 2, "\xC9\xCD\xBB");
        poke_text(4, 2, "x");
        const Snapshot before = Snapshot::take();
        headless_push_key(keys::shift_f(8));
        marking();
        at_next_wait([&] {
            EXPECT_EQ(cells_text(24, 1, 48), "COPIED TO THE CLIPBOARD AND TO screenwright.clip");
            EXPECT_TRUE(same_screen(before, Snapshot::take(), 0, 23)) << "the painting is as it was";
            headless_push_key(keys::f(10));
        });
        overtype_editor();
        EXPECT_EQ(headless_clipboard(), expected);
        EXPECT_EQ(file_bytes("screenwright.clip"), expected);
    }
};

TEST_F(CopyOutTest, MarkedWithKeys) {
    copy([] {
        at_next_wait([] {
            current_window->row = 1;
            current_window->col = 2;
            headless_push_key(keys::shift_f(8));
            for (int i = 0; i < 2; ++i) headless_push_key(keys::down);
            for (int i = 0; i < 6; ++i) headless_push_key(keys::right);
            headless_push_key(keys::shift_f(8));
        });
    }, "ab  c\n\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97");
}

TEST_F(CopyOutTest, MarkedWithADragAndCutAtTheBlocksEdges) {
    // Columns 3 to 5 of rows 1 to 4: the last row's x lies outside, so the
    // two rows at the end are blank and left out.
    copy([] { headless_push_drag(1, 3, 4, 5); }, "b\n\xE2\x95\x90\xE2\x95\x97");
}

// screenwright.clip is no file the user named: a link planted under its
// name is replaced, and what it led to stays as it was.
TEST_F(CopyOutTest, APlantedLinkIsReplacedNotWrittenThrough) {
    const auto mark_with_keys = [] {
        at_next_wait([] {
            current_window->row = 1;
            current_window->col = 2;
            headless_push_keys({keys::shift_f(8), keys::shift_f(8)});
        });
    };
    for (const bool hard : {false, true}) {
        SCOPED_TRACE(hard ? "a hard link" : "a symbolic link");
        std::filesystem::create_directory("sub");
        dir_.write("sub/victim", "victim\n");
        std::filesystem::remove("screenwright.clip");
        if (hard) std::filesystem::create_hard_link("sub/victim", "screenwright.clip");
        else std::filesystem::create_symlink("sub/victim", "screenwright.clip");
        copy(mark_with_keys, "a");
        EXPECT_EQ(file_bytes("sub/victim"), "victim\n");
        EXPECT_FALSE(std::filesystem::is_symlink("screenwright.clip"));
        EXPECT_EQ(std::filesystem::hard_link_count("screenwright.clip"), 1u);
    }
}

TEST_F(CopyOutTest, EscLeavesTheClipboardAndTheFileAlone) {
    headless_push_keys({keys::shift_f(8), keys::shift_f(8), keys::esc, keys::f(10)});
    overtype_editor();
    EXPECT_EQ(headless_clipboard(), "");
    EXPECT_FALSE(std::ifstream("screenwright.clip").good());
}

}  // namespace
