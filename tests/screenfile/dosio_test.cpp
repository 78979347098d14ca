// The host text streams: line ends, the DOS end-of-file mark, and what a
// failing write leaves behind.
#include <sys/stat.h>
#include <unistd.h>

#include "screenfile_fixture.h"

namespace {

using DosioTest = ScreenfileTest;

// Writes the texts through a stream of `mode` and returns dos_fclose's result.
int write_through(const char* name, const char* mode, std::initializer_list<const char*> texts) {
    DosFile* f = dos_fopen(name, mode);
    if (f == nullptr) {
        ADD_FAILURE() << "cannot open " << name << ": " << dos_error();
        return -2;
    }
    for (const char* t : texts) dos_fputs(t, f);
    return dos_fclose(f);
}

std::vector<std::string> read_lines(const char* name, int size) {
    std::vector<std::string> lines;
    DosFile* f = dos_fopen(name, "r");
    if (f == nullptr) {
        ADD_FAILURE() << "cannot open " << name << ": " << dos_error();
        return lines;
    }
    std::vector<char> buffer(static_cast<size_t>(size));
    while (dos_fgets(buffer.data(), size, f) != nullptr) lines.emplace_back(buffer.data());
    EXPECT_EQ(dos_fclose(f), 0);
    return lines;
}

TEST_F(DosioTest, WritingTurnsEachLineFeedIntoCarriageReturnLineFeed) {
    ASSERT_EQ(write_through("t.txt", "w", {"ab\n", "\n", "c\rd\xC9\n", "tail"}), 0);
    EXPECT_EQ(file_bytes("t.txt"), "ab\r\n\r\nc\rd\xC9\r\ntail");
}

TEST_F(DosioTest, AppendingDropsOneEndOfFileMarkStandingLast) {
    struct Case {
        const char* old_bytes;
        const char* want;
    };
    const Case cases[] = {
        {"old\r\n\x1A", "old\r\nnew\r\n"},
        {"old\r\n\x1A\x1A", "old\r\n\x1Anew\r\n"},
        {"o\x1Ald\r\n", "o\x1Ald\r\nnew\r\n"},
        {"", "new\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(readable(c.old_bytes));
        make_file("a.txt", c.old_bytes);
        ASSERT_EQ(write_through("a.txt", "a", {"new\n"}), 0);
        EXPECT_EQ(readable(file_bytes("a.txt")), readable(c.want));
    }
}

TEST_F(DosioTest, AppendingToAMissingFileCreatesIt) {
    ASSERT_EQ(write_through("new.txt", "a", {"x\n"}), 0);
    EXPECT_EQ(file_bytes("new.txt"), "x\r\n");
}

TEST_F(DosioTest, ReadingDropsCarriageReturnBeforeLineFeedAndEndsAtTheMark) {
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    };
    const std::string y(4095, 'y');
    const std::string x(5000, 'x');
    const Case cases[] = {
        {"a\r\nb\r\n", {"a\n", "b\n"}},
        {"a\rb\r\r\n", {"a\rb\r\n"}},
        {"a\nb", {"a\n", "b"}},
        {"one\r\ntwo\x1Athree\r\n", {"one\n", "two"}},
        {"\x1A\r\n", {}},
        {"end\r", {"end\r"}},
        // The pair split across the stream's internal buffer of 4096 bytes.
        {y + "\r\nz", {y + "\n", "z"}},
        {x + "\r\n", {x + "\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(readable(c.bytes.substr(0, 40)));
        make_file("r.txt", c.bytes);
        EXPECT_EQ(read_lines("r.txt", 10000), c.lines);
    }
}

TEST_F(DosioTest, ReadingStopsAtTheBufferSizeAndGoesOnWithTheRest) {
    make_file("r.txt", "abcdefg\r\nh");
    EXPECT_EQ(read_lines("r.txt", 4), (std::vector<std::string>{"abc", "def", "g\n", "h"}));
}

TEST_F(DosioTest, OpeningForReadingFailsWithTheReason) {
    ::mkdir("sub", 0755);
    struct Case {
        const char* name;
        const char* reason;
    };
    const Case cases[] = {{"missing", "No such file or directory"}, {"sub", "Is a directory"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dos_fopen(c.name, "r"), nullptr);
        EXPECT_STREQ(dos_error(), c.reason);
    }
}

TEST_F(DosioTest, ReplacingKeepsPermissionsAndLeavesNoTemporaryFile) {
    make_file("keep.txt", "old contents\r\n", 0640);
    ASSERT_EQ(write_through("keep.txt", "w", {"new\n"}), 0);
    EXPECT_EQ(file_bytes("keep.txt"), "new\r\n");
    EXPECT_EQ(file_mode("keep.txt"), 0640u);
    EXPECT_EQ(directory_names(), std::vector<std::string>{"keep.txt"});
}

TEST_F(DosioTest, ReplacingAReadOnlyFileIsRefused) {
    make_file("ro.txt", "old\r\n", 0444);
    Unprivileged as_user;
    EXPECT_EQ(dos_fopen("ro.txt", "w"), nullptr);
    EXPECT_STREQ(dos_error(), "Permission denied");
    EXPECT_EQ(file_bytes("ro.txt"), "old\r\n");
}

TEST_F(DosioTest, AFailedReplaceKeepsTheOldContents) {
    const std::string old(200, 'o');
    make_file("big.txt", old, 0600);
    {
        FileSizeLimit limit(100);
        DosFile* f = dos_fopen("big.txt", "w");
        ASSERT_NE(f, nullptr) << dos_error();
        for (int i = 0; i < 20; ++i) dos_fputs("0123456789\n", f);
        EXPECT_EQ(dos_fclose(f), EOF);
    }
    EXPECT_STREQ(dos_error(), "File too large");
    EXPECT_EQ(file_bytes("big.txt"), old);
    EXPECT_EQ(file_mode("big.txt"), 0600u);
    EXPECT_EQ(directory_names(), std::vector<std::string>{"big.txt"});
}

TEST_F(DosioTest, AFailedNewFileIsRemoved) {
    {
        FileSizeLimit limit(10);
        EXPECT_EQ(write_through("new.txt", "w", {"0123456789abcdef\n"}), EOF);
    }
    EXPECT_FALSE(file_exists("new.txt"));
}

TEST_F(DosioTest, AFailedAppendIsCutBackAndTheMarkPutBack) {
    const std::string old = "first\r\n\x1A";
    make_file("log.txt", old);
    {
        FileSizeLimit limit(20);
        EXPECT_EQ(write_through("log.txt", "a", {"0123456789abcdef\n", "more\n"}), EOF);
    }
    EXPECT_EQ(readable(file_bytes("log.txt")), readable(old));
}

TEST_F(DosioTest, AFullDeviceFailsAndSaysWhy) {
    EXPECT_EQ(write_through("/dev/full", "w", {"x\n"}), EOF);
    EXPECT_STREQ(dos_error(), "No space left on device");
}

TEST_F(DosioTest, ASymbolicLinkIsWrittenThroughAndStaysALink) {
    make_file("target.txt", "old\r\n", 0600);
    ASSERT_EQ(::symlink("target.txt", "link.txt"), 0);
    ASSERT_EQ(write_through("link.txt", "w", {"new\n"}), 0);
    struct stat st;
    ASSERT_EQ(::lstat("link.txt", &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(file_bytes("target.txt"), "new\r\n");
    EXPECT_EQ(file_mode("target.txt"), 0600u);

    ASSERT_EQ(::symlink("/dev/full", "full"), 0);
    EXPECT_EQ(write_through("full", "w", {"x\n"}), EOF);
    EXPECT_STREQ(dos_error(), "No space left on device");
    ASSERT_EQ(::lstat("full", &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

// A link to a file that does not exist yet: writing creates the file it names,
// and a failed write removes that file again, leaving the link as it was.
TEST_F(DosioTest, ALinkToAMissingFileCreatesItAndAFailureRemovesIt) {
    ASSERT_EQ(::mkdir("d", 0755), 0);
    ASSERT_EQ(::symlink("d/made.txt", "link.txt"), 0);
    ASSERT_EQ(write_through("link.txt", "w", {"new\n"}), 0);
    EXPECT_EQ(file_bytes("d/made.txt"), "new\r\n");

    ASSERT_EQ(::unlink("d/made.txt"), 0);
    {
        FileSizeLimit limit(10);
        EXPECT_EQ(write_through("link.txt", "w", {"0123456789abcdef\n"}), EOF);
    }
    EXPECT_FALSE(file_exists("d/made.txt"));
    struct stat st;
    ASSERT_EQ(::lstat("link.txt", &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

TEST_F(DosioTest, AHardLinkedFileIsWrittenInPlaceAndPutBackOnFailure) {
    make_file("one.txt", "old\r\n");
    ASSERT_EQ(::link("one.txt", "two.txt"), 0);
    ASSERT_EQ(write_through("one.txt", "w", {"new\n"}), 0);
    EXPECT_EQ(file_bytes("two.txt"), "new\r\n");
    struct stat st;
    ASSERT_EQ(::stat("one.txt", &st), 0);
    EXPECT_EQ(st.st_nlink, 2u);

    {
        FileSizeLimit limit(8);
        EXPECT_EQ(write_through("one.txt", "w", {"0123456789abcdef\n"}), EOF);
    }
    EXPECT_EQ(file_bytes("two.txt"), "new\r\n");
    ASSERT_EQ(::stat("one.txt", &st), 0);
    EXPECT_EQ(st.st_nlink, 2u);
}

TEST_F(DosioTest, AnUnwritableDirectoryTakesNoNewFileButItsFilesCanBeReplaced) {
    ASSERT_EQ(::mkdir("locked", 0755), 0);
    make_file("locked/old.txt", "old\r\n", 0666);
    ASSERT_EQ(::chmod("locked", 0555), 0);
    Unprivileged as_user;
    EXPECT_EQ(dos_fopen("locked/new.txt", "w"), nullptr);
    EXPECT_STREQ(dos_error(), "Permission denied");
    ASSERT_EQ(write_through("locked/old.txt", "w", {"new\n"}), 0);
    EXPECT_EQ(file_bytes("locked/old.txt"), "new\r\n");
    EXPECT_EQ(file_mode("locked/old.txt"), 0666u);
}

TEST_F(DosioTest, AStreamOpenedForReadingTakesNoWrites) {
    make_file("r.txt", "a\r\n");
    DosFile* f = dos_fopen("r.txt", "r");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(dos_fputs("x", f), EOF);
    EXPECT_EQ(dos_fclose(f), 0);
    EXPECT_EQ(file_bytes("r.txt"), "a\r\n");
}

}  // namespace
