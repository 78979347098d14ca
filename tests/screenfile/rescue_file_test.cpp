// The files a rescue writes: every part or none, never over a file or
// through a link, beside the name or in the next place that takes them, and
// standard error saying where.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "screenfile_fixture.h"
#include "screenfile/screenfile_internal.h"

namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

const RescuePart text_and_fields[] = {{"", "text\r\n", 6}, {".fields", "{}", 2}};

class RescueFileTest : public ScreenfileTest {
protected:
    // Writes the two parts for `name` and returns what standard error said.
    std::string rescue(const char* name, bool expect_kept = true) {
        EXPECT_EQ(host_write_rescue(name, text_and_fields, 2), expect_kept);
        CaptureStderr();
        host_tell_rescue();
        return GetCapturedStderr();
    }
    static void expect_kept(const std::string& path) {
        EXPECT_EQ(file_bytes(path), "text\r\n") << path;
        EXPECT_EQ(file_bytes(path + ".fields"), "{}") << path;
        EXPECT_EQ(file_mode(path) & 0777, 0600u) << path;
        EXPECT_EQ(file_mode(path + ".fields") & 0777, 0600u) << path;
    }
};

TEST_F(RescueFileTest, EveryPartBesideTheNameAndStandardErrorSaysWhere) {
    std::filesystem::create_directory("forms");
    host_prepare_rescue();
    EXPECT_EQ(rescue("forms/menu.txt"),
              "screenwright: the unsaved painting was kept in forms/menu.txt.save (and forms/menu.txt.save.fields)\n");
    expect_kept("forms/menu.txt.save");
    EXPECT_EQ(directory_names(), (std::vector<std::string>{"forms"}));
}

// A name any part would take is left alone, a planted link too: the next
// number is free for all of them.
TEST_F(RescueFileTest, TakenNamesAndPlantedLinksAreLeftAlone) {
    make_file("victim", "victim\n");
    make_file("menu.txt.save.fields", "stale\n");
    ASSERT_EQ(::symlink("victim", "menu.txt.save.1"), 0);
    ASSERT_EQ(::symlink("victim", "menu.txt.save.2.fields"), 0);
    ASSERT_EQ(::symlink("nowhere", "menu.txt.save.3"), 0);
    host_prepare_rescue();
    EXPECT_EQ(rescue("menu.txt"),
              "screenwright: the unsaved painting was kept in menu.txt.save.4 (and menu.txt.save.4.fields)\n");
    expect_kept("menu.txt.save.4");
    EXPECT_EQ(file_bytes("victim"), "victim\n");
    EXPECT_EQ(file_bytes("menu.txt.save.fields"), "stale\n");
    EXPECT_FALSE(file_exists("menu.txt.save")) << "no text without its fields";
    EXPECT_FALSE(file_exists("nowhere"));
    EXPECT_TRUE(std::filesystem::is_symlink("menu.txt.save.3"));
}

// A directory that takes no new file: the current directory takes them, and
// standard error says why the first place did not.
TEST_F(RescueFileTest, ADirectoryThatTakesNoFileFallsBackOnTheCurrentOne) {
    std::filesystem::create_directory("forms");
    ::chmod("forms", 0555);
    host_prepare_rescue();
    std::string said;
    {
        Unprivileged nobody;
        said = rescue("forms/menu.txt");
    }
    EXPECT_EQ(said,
              "screenwright: the painting could not be kept in forms/: Permission denied\n"
              "screenwright: the unsaved painting was kept in menu.txt.save (and menu.txt.save.fields)\n");
    expect_kept("menu.txt.save");
    EXPECT_FALSE(file_exists("forms/menu.txt.save"));
    ::chmod("forms", 0755);
}

// Neither the name's directory (gone) nor the current one (removed while in
// it): $HOME, as it was when the rescue was prepared.
TEST_F(RescueFileTest, WithoutTheCurrentDirectoryItIsHome) {
    std::filesystem::create_directories("home");
    std::filesystem::create_directories("cwd");
    const std::string home = std::filesystem::absolute("home").string();
    const char* old_home = std::getenv("HOME");
    const std::string kept_home = old_home != nullptr ? old_home : "";
    ::setenv("HOME", home.c_str(), 1);
    ASSERT_EQ(::chdir("cwd"), 0);
    host_prepare_rescue();
    ASSERT_EQ(::rmdir((std::filesystem::path("..") / "cwd").c_str()), 0);
    const std::string said = rescue("gone/menu.txt");
    ASSERT_EQ(::chdir(".."), 0);
    if (old_home != nullptr) ::setenv("HOME", kept_home.c_str(), 1);
    else ::unsetenv("HOME");
    // The kernel's reason for a removed directory varies (ENOENT, EPERM).
    EXPECT_EQ(said.rfind("screenwright: the painting could not be kept in gone/: No such file or directory\n"
                         "screenwright: the painting could not be kept in the current directory: ",
                         0),
              0u)
        << said;
    EXPECT_TRUE(said.ends_with("\nscreenwright: the unsaved painting was kept in " + home + "/menu.txt.save (and " +
                               home + "/menu.txt.save.fields)\n"))
        << said;
    expect_kept(home + "/menu.txt.save");
}

TEST_F(RescueFileTest, NoNameOrOneWithoutRoomIsScreenwrightSave) {
    host_prepare_rescue();
    for (const std::string& name : {std::string(), std::string(248, 'n') + ".txt"}) {
        SCOPED_TRACE(name.size());
        rescue(name.c_str());
        expect_kept("screenwright.save");
        std::filesystem::remove("screenwright.save");
        std::filesystem::remove("screenwright.save.fields");
    }
}

}  // namespace

namespace {

// The rescue is named after files read or written, never after a name
// typed or refused in a dialog that wrote nothing.
TEST_F(ScreenfileTest, OnlyAFileReadOrWrittenNamesTheRescue) {
    EXPECT_STREQ(last_named_file(), "");
    paint(0, 0, "painted");
    type("forms/menu2.txt");
    keys({keys::enter, keys::esc, keys::ch('q')});
    ASSERT_TRUE(run(ascii_save));
    EXPECT_STREQ(last_named_file(), "") << "a refused name";
    save("menu.txt", '1');
    EXPECT_STREQ(last_named_file(), "menu.txt");
    make_file("other.txt", "other\r\n");
    load("other.txt");
    EXPECT_STREQ(last_named_file(), "other.txt");
    type("missing.txt");
    keys({keys::enter, keys::esc, keys::ch('q')});
    run(ascii_load);
    EXPECT_STREQ(last_named_file(), "other.txt") << "a file that was not read";
    std::strcpy(file_name, "");
    type("half");
    keys({keys::esc, keys::ch('q')});
    ASSERT_TRUE(run(ascii_save));
    EXPECT_STREQ(last_named_file(), "other.txt") << "a name given up";
}

}  // namespace

namespace {

// A reason longer than the message box's line goes on in the rows below it,
// every word of it shown.
TEST_F(ScreenfileTest, ALongReasonWrapsInItsBoxWhole) {
    std::string reason;
    for (int i = 0; reason.size() < 130; ++i) reason += "word" + std::to_string(i) + " ";
    reason += "END.";
    // The box stands while it waits for its key.
    EXPECT_FALSE(run([&] { report_failure("Could not write \"menu.txt\".", reason.c_str()); }));
    std::string shown;
    for (int row = 15; row <= 22; ++row) shown += cells_text(row, 0, 80) + "\n";
    std::size_t at = 0;
    for (int i = 0; reason.find("word" + std::to_string(i) + " ") != std::string::npos; ++i) {
        at = shown.find("word" + std::to_string(i) + " ", at);
        ASSERT_NE(at, std::string::npos) << "word" << i << " is missing:\n" << shown;
    }
    EXPECT_NE(shown.find("END.", at), std::string::npos) << shown;
}

}  // namespace
