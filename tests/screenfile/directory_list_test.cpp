#include "screenfile/directory_list.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "screenfile_fixture.h"

namespace {

class DirectoryListTest : public ScreenfileTest {
protected:
    static void file(const std::string& name, std::size_t bytes) {
        FILE* f = std::fopen(name.c_str(), "wb");
        ASSERT_NE(f, nullptr) << name;
        for (std::size_t i = 0; i < bytes; ++i) std::fputc('x', f);
        std::fclose(f);
    }
    static void directory(const std::string& name) { ASSERT_EQ(::mkdir(name.c_str(), 0755), 0) << name; }
};

// What the list shows of each entry: its name, a / for a subdirectory, and
// the size of a file.
std::vector<std::string> shown(const DirectoryListing& listing) {
    std::vector<std::string> out;
    for (const HostDirectory::Entry& e : listing.files.entries) {
        std::string s = host_entry_name(listing.files, e);
        if (e.directory) {
            s += "/";
        } else {
            uint64_t size = 0;
            s += host_entry_size(listing.path, host_entry_name(listing.files, e), &size)
                     ? " " + std::to_string(size)
                     : " gone";
        }
        out.push_back(s);
    }
    return out;
}

// Files, subdirectories and links are told apart as a user sees them; what
// is neither a file nor a directory, and a name the field refuses, stays
// out; in a subdirectory ".." comes first.
TEST_F(DirectoryListTest, ListsWhatTheFieldTakesAsItLeadsThere) {
    file("menu.txt", 5);
    directory("screens");
    file("screens/form.txt", 3);
    ASSERT_EQ(::symlink("menu.txt", "link.txt"), 0);
    ASSERT_EQ(::symlink("screens", "linked"), 0);
    ASSERT_EQ(::symlink("nowhere", "dangling.txt"), 0);
    ASSERT_EQ(::mkfifo("pipe", 0600), 0);
    file("bad name.txt", 1);

    const DirectoryListing top = list_directory();
    ASSERT_TRUE(top.readable);
    EXPECT_EQ(shown(top), (std::vector<std::string>{"link.txt 5", "linked/", "menu.txt 5", "screens/"}));
    // The refused name is a file all the same.
    EXPECT_EQ(top.host_files, 3u);

    const DirectoryListing sub = list_directory("screens/");
    ASSERT_TRUE(sub.readable);
    EXPECT_EQ(shown(sub), (std::vector<std::string>{"../", "form.txt 3"}));

    // A file that goes after the listing shows without a size.
    ASSERT_EQ(::unlink("menu.txt"), 0);
    EXPECT_EQ(shown(top)[2], "menu.txt gone");
}

// The order is the byte order of the shown names, a subdirectory's with
// its /, whatever the name's length.
TEST_F(DirectoryListTest, SortsByTheShownNames) {
    const std::vector<std::string> files = {"a-b", "a0", "ab", "B", "a.txt", "a_b", "a+", "a,b", "a@", "a~", "a", "aa"};
    const std::vector<std::string> directories = {"a.d", "ab.d", "z", "A"};
    for (const auto& f : files) file(f, 0);
    for (const auto& d : directories) directory(d);
    std::vector<std::string> want;
    for (const auto& f : files) want.push_back(f + " 0");
    for (const auto& d : directories) want.push_back(d + "/");
    std::sort(want.begin(), want.end(), [](const std::string& x, const std::string& y) {
        // The sizes after a file's name are no part of the order.
        const auto name = [](const std::string& s) { return s.back() == '/' ? s : s.substr(0, s.size() - 2); };
        return name(x) < name(y);
    });
    EXPECT_EQ(shown(list_directory()), want);
}

TEST(ListedName, CutsLongNamesAndMarksSubdirectories) {
    EXPECT_EQ(listed_name("menu.txt", false), "menu.txt");
    EXPECT_EQ(listed_name("screens", true), "screens/");
    EXPECT_EQ(listed_name("abcdefghijkl", false), "abcdefghijkl");
    EXPECT_EQ(listed_name("abcdefghijkl", true), "abcdefghijk\x10");
    EXPECT_EQ(listed_name("abcdefghijklmnop", false), "abcdefghijk\x10");
}

}  // namespace
