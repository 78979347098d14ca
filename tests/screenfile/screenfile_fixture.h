// Shared fixture of the screen-file tests: a booted headless machine set up
// as the editor leaves it for its commands, run inside a scratch directory.
#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/types.h>

#include <csignal>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/editor.h"
#include "host/host.h"
#include "machine/headless.h"
#include "screenfile/screenfile.h"
#include "support/screen.h"
#include "support/wait_steps.h"

std::string file_bytes(const std::string& name);
void make_file(const std::string& name, std::string_view bytes, mode_t mode = 0644);
bool file_exists(const std::string& name);
mode_t file_mode(const std::string& name);
// Names in the current directory other than . and ..
std::vector<std::string> directory_names();

// Writes beyond `bytes` fail with EFBIG for as long as the guard lives.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    struct sigaction old_action_{};
};

// Permission bits bind root only while it acts as another user: as root the
// guard takes the effective user "nobody" for as long as it lives.
class Unprivileged {
public:
    Unprivileged();
    ~Unprivileged();
    Unprivileged(const Unprivileged&) = delete;
    Unprivileged& operator=(const Unprivileged&) = delete;

private:
    bool switched_ = false;
};

class ScreenfileTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // A fresh machine, set up as the editor leaves it for its commands:
    // current_window is main_window with blank filling off, the status line
    // open at the bottom and the cursor at (0, 0).
    void boot(const MachineConfig& config = {});

    // Characters written in the window attribute at (row, col) of main_window;
    // the cells around them stay.
    void paint(int row, int col, std::string_view text);
    void type(const std::string& text) { headless_type(text); }
    void keys(std::initializer_list<uint16_t> words) { headless_push_keys(words); }
    // Runs `command` until it returns or waits for a key that is not queued.
    // True when it returned.
    template <typename F>
    bool run(F command) {
        try {
            command();
            return true;
        } catch (const KeysExhausted&) {
            return false;
        }
    }
    void expect_no_keys_left();
    // F7 as the painter runs it: the export of c-conio through its dialogs
    // (the file name, what to do with it, the procedure's name), then the
    // file written.
    static void save_as_c() { export_with_dialogs(*find_export_format("c-conio")); }
    // F9 of `name` through the dialog with `choice` (1 creates or appends,
    // 2 replaces), run to its end.
    void save(const std::string& name, char choice) {
        type(name);
        keys({keys::enter, keys::ch(choice)});
        ASSERT_TRUE(run(ascii_save));
        expect_no_keys_left();
    }
    // F8 of an existing file through the dialog, run to its end.
    void load(const std::string& name) {
        type(name);
        keys({keys::enter});
        ASSERT_TRUE(run(ascii_load));
        expect_no_keys_left();
    }

    std::string scratch_;
    std::string old_cwd_;
    std::string old_path_;
    bool had_path_ = false;
};
