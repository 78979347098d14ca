/*
 * Gives each test a freshly booted machine in a scratch directory of its own. SetUp creates the
 * directory, moves into it, remembers PATH and boots; TearDown restores PATH and the old directory
 * and deletes the scratch tree. Directory, PATH, file size limit, signal action and effective user
 * belong to the whole process, so each change has its undo, in TearDown or in a guard's
 * destructor. A guard local to a test body is undone before TearDown runs.
 */
#include "screenfile_fixture.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>

std::string file_bytes(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The mode is set after the writing, so the umask does not cut it down and a new file can be made
// read-only.
void make_file(const std::string& name, std::string_view bytes, mode_t mode) {
    {
        std::ofstream out(name, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    ::chmod(name.c_str(), mode);
}

// lstat does not follow links, so a dangling symbolic link counts as existing.
bool file_exists(const std::string& name) {
    struct stat st;
    return ::lstat(name.c_str(), &st) == 0;
}

mode_t file_mode(const std::string& name) {
    struct stat st;
    if (::stat(name.c_str(), &st) != 0) return 0;
    return st.st_mode & 07777;
}

std::vector<std::string> directory_names() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("."))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    struct sigaction ignore {};
    // By default SIGXFSZ ends the process; ignored, it lets the write fail with EFBIG instead.
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, &old_action_);
    rlimit limit = old_;
    // Only the soft limit drops. The hard one stays, so the destructor may raise the soft one
    // again without privileges.
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    ::sigaction(SIGXFSZ, &old_action_, nullptr);
}

namespace {

constexpr uid_t NOBODY = 65534;

}  // namespace

Unprivileged::Unprivileged() {
    if (::geteuid() != 0) return;
    // The group goes first: once the effective user is not root, the process may no longer change
    // it.
    if (::setegid(NOBODY) != 0 || ::seteuid(NOBODY) != 0) {
        ADD_FAILURE() << "cannot act as user nobody";
        return;
    }
    switched_ = true;
}

Unprivileged::~Unprivileged() {
    if (!switched_) return;
    // The reverse order, as root is needed to set the group. Going on as the wrong user would
    // upset every later test, hence the abort.
    if (::seteuid(0) != 0 || ::setegid(0) != 0) std::abort();
}

void ScreenfileTest::SetUp() {
    char cwd[4096];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    old_cwd_ = cwd;
    std::string dir = std::filesystem::temp_directory_path().string() + "/screenfile-XXXXXX";
    // mkdtemp writes the final name over the X's in `dir` itself.
    ASSERT_NE(::mkdtemp(dir.data()), nullptr);
    scratch_ = dir;
    // Open to the user an Unprivileged guard switches to.
    ::chmod(scratch_.c_str(), 0777);
    ASSERT_EQ(::chdir(scratch_.c_str()), 0);
    if (const char* path = std::getenv("PATH")) {
        had_path_ = true;
        old_path_ = path;
    }
    boot();
}

void ScreenfileTest::boot(const MachineConfig& config) {
    drop_wait_steps();
    program_reset();
    headless_boot(config);
    init_display();
    clear_screen();
    current_window = &main_window;
    main_window.options |= OPT_NO_FILL;
    open_status_line(2);
    place_cursor(0, 0, &main_window);
}

void ScreenfileTest::TearDown() {
    if (screen_file != nullptr) {
        ADD_FAILURE() << "screen_file was left open";
        dos_fclose(screen_file);
        screen_file = nullptr;
    }
    if (had_path_) ::setenv("PATH", old_path_.c_str(), 1);
    else ::unsetenv("PATH");
    ASSERT_EQ(::chdir(old_cwd_.c_str()), 0);
    std::error_code ignored;
    // Directories a test closed are opened again first, or remove_all could not empty them.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(scratch_, ignored))
        if (entry.is_directory(ignored)) ::chmod(entry.path().c_str(), 0755);
    std::filesystem::remove_all(scratch_, ignored);
}

void ScreenfileTest::paint(int row, int col, std::string_view text) {
    // A string_view need not end in a zero, which c_str() guarantees.
    const std::string copy(text);
    write_at(static_cast<int16_t>(row), static_cast<int16_t>(col), copy.c_str(), &main_window);
    place_cursor(0, 0, &main_window);
}

void ScreenfileTest::expect_no_keys_left() {
    EXPECT_EQ(headless_keys_pending(), 0u) << "keys were left unread";
}
