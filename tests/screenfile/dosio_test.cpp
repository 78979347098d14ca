// The host text streams: line ends, the DOS end-of-file mark, and what a
// failing write leaves behind.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <optional>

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
        // 0x1A ends the file only as padding: nothing but 0x1A after it.
        {"one\r\ntwo\x1Athree\r\n", {"one\n", "two\x1Athree\n"}},
        {"\x1A\r\n", {"\x1A\n"}},
        {"end\r\n\x1A", {"end\n"}},
        {"end\r\n\x1A\x1A\x1A", {"end\n"}},
        {"a\x1A\x1A\r\n\x1A\x1A", {"a\x1A\x1A\n"}},
        {"\x1A", {}},
        {y + "\x1A\x1A\x1Az", {y + "\x1A\x1A\x1Az"}},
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

// How far the reader looks past a 0x1A: a run of more than 64 KiB counts as
// padding even with text after it, a shorter one does not.
TEST_F(DosioTest, ALongRunOfMarksIsPaddingAShorterOneIsText) {
    struct Case {
        std::size_t run;
        std::size_t want;
    };
    for (const Case c : {Case{65536, 65537}, Case{65537, 0}, Case{9000, 9001}}) {
        SCOPED_TRACE(c.run);
        make_file("r.txt", std::string(3, 'a') + std::string(c.run, '\x1A') + "z");
        std::string all;
        for (const std::string& line : read_lines("r.txt", 1000)) all += line;
        EXPECT_EQ(all.size(), 3 + c.want);
        if (c.want > 0) {
            EXPECT_EQ(all.back(), 'z');
        }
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

TEST_F(DosioTest, OpeningForWritingFailsAtOnceWithTheReason) {
    ::mkdir("sub", 0755);
    struct Case {
        const char* name;
        const char* mode;
        const char* reason;
    };
    const Case cases[] = {{"", "w", "No such file or directory"},
                          {"sub", "w", "Is a directory"},
                          {"sub", "a", "Is a directory"},
                          {"missing/new.txt", "w", "No such file or directory"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.mode);
        EXPECT_EQ(dos_fopen(c.name, c.mode), nullptr);
        EXPECT_STREQ(dos_error(), c.reason);
        EXPECT_FALSE(host_save_in_progress());
    }
    EXPECT_EQ(directory_names(), std::vector<std::string>{"sub"});
}

TEST_F(DosioTest, ReplacingKeepsPermissionsAndLeavesNoTemporaryFile) {
    make_file("keep.txt", "old contents\r\n", 0640);
    ASSERT_EQ(write_through("keep.txt", "w", {"new\n"}), 0);
    EXPECT_EQ(file_bytes("keep.txt"), "new\r\n");
    EXPECT_EQ(file_mode("keep.txt"), 0640u);
    EXPECT_EQ(directory_names(), std::vector<std::string>{"keep.txt"});
}

// The temporary file beside a name of the longest length a directory takes
// must fit too, for a replace and for an append.
TEST_F(DosioTest, AFileWithTheLongestNameIsReplacedAndAppendedTo) {
    const std::string name = std::string(NAME_MAX - 4, 'n') + ".txt";
    make_file(name, "old\r\n", 0644);
    ASSERT_EQ(write_through(name.c_str(), "w", {"new\n"}), 0) << dos_error();
    EXPECT_EQ(file_bytes(name), "new\r\n");
    ASSERT_EQ(write_through(name.c_str(), "a", {"more\n"}), 0) << dos_error();
    EXPECT_EQ(file_bytes(name), "new\r\nmore\r\n");
    EXPECT_EQ(directory_names(), std::vector<std::string>{name});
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

// Nothing of a load waits: a FIFO without a writer, or a device, is refused
// with the reason before anything is read.
TEST_F(DosioTest, OnlyRegularFilesAreLoaded) {
    ASSERT_EQ(::mkfifo("fifo", 0644), 0);
    ASSERT_EQ(::symlink("/dev/zero", "zero"), 0);
    struct Case {
        const char* name;
        const char* reason;
    };
    const Case cases[] = {{"fifo", "It is a FIFO, not a regular file."},
                          {"zero", "It is a character device, not a regular file."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dos_fopen(c.name, "r"), nullptr);
        EXPECT_STREQ(dos_error(), c.reason);
    }
}

TEST_F(DosioTest, AFifoWithoutReaderIsRefusedForWriting) {
    ASSERT_EQ(::mkfifo("fifo", 0644), 0);
    EXPECT_EQ(dos_fopen("fifo", "w"), nullptr);
    EXPECT_STREQ(dos_error(), "No program reads from this FIFO.");
}

// A reader that goes away fails the write; it does not end the program.
TEST_F(DosioTest, AFifoWhoseReaderLeavesFailsTheWrite) {
    ASSERT_EQ(::mkfifo("fifo", 0644), 0);
    const int reader = ::open("fifo", O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    DosFile* f = dos_fopen("fifo", "w");
    ASSERT_NE(f, nullptr) << dos_error();
    ::close(reader);
    EXPECT_EQ(dos_fputs("x\n", f), EOF);
    EXPECT_STREQ(dos_error(), "Broken pipe");
    EXPECT_EQ(dos_fclose(f), EOF);
    sigset_t pending;
    ASSERT_EQ(::sigpending(&pending), 0);
    EXPECT_FALSE(sigismember(&pending, SIGPIPE));
}

// Until the stream is closed the name shows the old contents and nothing else
// stands in the directory: the new ones are written to a file without a name.
TEST_F(DosioTest, NewContentsAppearOnlyWhenComplete) {
    struct Case {
        const char* mode;
        const char* old_bytes;   // null: no file yet
        const char* want;
    };
    const Case cases[] = {
        {"w", nullptr, "new\r\n"},
        {"w", "old\r\n", "new\r\n"},
        {"a", "old\r\n\x1A", "old\r\nnew\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + (c.old_bytes ? " over a file" : " new"));
        ::unlink("f.txt");
        if (c.old_bytes) make_file("f.txt", c.old_bytes, 0640);
        DosFile* f = dos_fopen("f.txt", c.mode);
        ASSERT_NE(f, nullptr) << dos_error();
        ASSERT_GE(dos_fputs("new\n", f), 0);
        if (c.old_bytes) {
            EXPECT_EQ(readable(file_bytes("f.txt")), readable(c.old_bytes));
            EXPECT_EQ(directory_names(), std::vector<std::string>{"f.txt"});
        } else {
            EXPECT_TRUE(directory_names().empty());
        }
        ASSERT_EQ(dos_fclose(f), 0) << dos_error();
        EXPECT_EQ(readable(file_bytes("f.txt")), readable(c.want));
        EXPECT_EQ(file_mode("f.txt"), c.old_bytes ? 0640u : file_mode("f.txt"));
        EXPECT_EQ(directory_names(), std::vector<std::string>{"f.txt"});
    }
}

// A hard-linked file is written in place behind a backup copy under the first
// free name of NAME~, NAME~1 ...; a user's file of that name is left alone, and
// the backup goes once the new contents are safe.
TEST_F(DosioTest, AnInPlaceWriteKeepsABackupUntilItIsDone) {
    make_file("one.txt", "old\r\n");
    ASSERT_EQ(::link("one.txt", "two.txt"), 0);
    make_file("one.txt~", "the user's own\r\n");
    for (const char* mode : {"w", "a"}) {
        SCOPED_TRACE(mode);
        make_file("one.txt", "old\r\n");
        DosFile* f = dos_fopen("one.txt", mode);
        ASSERT_NE(f, nullptr) << dos_error();
        EXPECT_EQ(file_bytes("one.txt~1"), "old\r\n");
        ASSERT_GE(dos_fputs("new\n", f), 0);
        ASSERT_EQ(dos_fclose(f), 0) << dos_error();
        EXPECT_EQ(file_bytes("two.txt"), std::string(mode[0] == 'a' ? "old\r\n" : "") + "new\r\n");
        EXPECT_EQ(file_bytes("one.txt~"), "the user's own\r\n");
        EXPECT_EQ(directory_names(), (std::vector<std::string>{"one.txt", "one.txt~", "two.txt"}));
    }
}

// What a termination handler does with a save cut short: the old contents
// back under the name and nothing else left.
TEST_F(DosioTest, TheEmergencyRollBackPutsTheOldFileBack) {
    struct Case {
        const char* what;
        const char* mode;
        bool hard_link;
    };
    const Case cases[] = {{"replace", "w", false}, {"append", "a", false},
                          {"in place", "w", true}, {"append in place", "a", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& name : directory_names()) ::unlink(name.c_str());
        make_file("f.txt", "old\r\n\x1A");
        if (c.hard_link) {
            ASSERT_EQ(::link("f.txt", "g.txt"), 0);
        }
        const auto before = directory_names();
        DosFile* f = dos_fopen("f.txt", c.mode);
        ASSERT_NE(f, nullptr) << dos_error();
        ASSERT_GE(dos_fputs("new\n", f), 0);
        EXPECT_TRUE(host_save_in_progress());
        host_emergency_roll_back();
        EXPECT_FALSE(host_save_in_progress());
        EXPECT_EQ(readable(file_bytes("f.txt")), readable("old\r\n\x1A"));
        EXPECT_EQ(directory_names(), before);
        dos_fclose(f);
    }
}

TEST_F(DosioTest, AStreamOpenedForReadingTakesNoWrites) {
    make_file("r.txt", "a\r\n");
    DosFile* f = dos_fopen("r.txt", "r");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(dos_fputs("x", f), EOF);
    EXPECT_EQ(dos_fclose(f), 0);
    EXPECT_EQ(file_bytes("r.txt"), "a\r\n");
}

// What a dialog saw is what gets written: a name chosen as new that another
// program takes, and a file chosen to append to or replace that another
// program replaces or removes, before the open or while the stream is open.
TEST_F(DosioTest, AFileChangedSinceTheDialogLookedIsLeftAlone) {
    struct Case {
        const char* name;
        bool exists;          // f.txt exists when the dialog looks
        const char* mode;
        bool while_open;      // the change comes after the open, before the close
        const char* change;   // "take", "replace" or "remove"
    };
    const Case cases[] = {
        {"created before the open", false, "wx", false, "take"},
        {"created while the new file is written", false, "wx", true, "take"},
        {"replaced before a replace", true, "w", false, "replace"},
        {"replaced while the replacement is written", true, "w", true, "replace"},
        {"replaced before an append", true, "a", false, "replace"},
        {"removed before an append", true, "a", false, "remove"},
        {"removed while the replacement is written", true, "w", true, "remove"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::unlink("f.txt");
        if (c.exists) make_file("f.txt", "old\r\n");
        HostFileId seen;
        ASSERT_EQ(host_identify("f.txt", &seen), c.exists);
        const std::string change = c.change;
        const auto act = [&] {
            if (change == "remove") {
                ::unlink("f.txt");
                return;
            }
            make_file("theirs.tmp", "theirs\r\n");
            ASSERT_EQ(::rename("theirs.tmp", "f.txt"), 0);
        };
        if (!c.while_open) act();
        const std::vector<std::string> names = directory_names();
        DosFile* f = host_fopen_expecting("f.txt", c.mode, c.exists ? &seen : nullptr);
        if (c.while_open) {
            ASSERT_NE(f, nullptr) << dos_error();
            EXPECT_GE(dos_fputs("new\n", f), 0);
            act();
            EXPECT_EQ(dos_fclose(f), EOF);
        } else {
            EXPECT_EQ(f, nullptr);
        }
        EXPECT_TRUE(host_changed_meanwhile());
        EXPECT_NE(std::string(dos_error()).find("by another program meanwhile; nothing was written."),
                  std::string::npos)
            << dos_error();
        if (change == "remove") {
            EXPECT_EQ(::access("f.txt", F_OK), -1) << "nothing is made in its place";
        } else {
            EXPECT_EQ(file_bytes("f.txt"), "theirs\r\n");
        }
        if (!c.while_open) {
            EXPECT_EQ(directory_names(), names);
        }
    }
    ASSERT_EQ(write_through("f.txt", "w", {"mine\n"}), 0);
    EXPECT_FALSE(host_changed_meanwhile());
}

// A file written in place with no backup (a hard link whose backup the size
// limit stops, a file in a directory that takes no new file) is written only
// when its old bytes could be put back: under a limit smaller than the old
// file it is refused untouched, under one that holds the old file a failure
// puts it back byte for byte.
TEST_F(DosioTest, AnInPlaceWriteStartsOnlyWhenItsRollBackCannotFail) {
    const std::string old = std::string(1500, 'o') + "\r\n";
    const std::string longer(3000, 'n');
    struct Case {
        const char* name;
        bool hard_link;   // else in a directory that takes no new file
        rlim_t limit;
        const char* error;   // null: opened, and the long write fails
    };
    const Case cases[] = {
        {"hard link, limit below the old size", true, 512, "The file is larger than the file-size limit; nothing was written."},
        {"locked directory, limit below the old size", false, 512,
         "The file is larger than the file-size limit; nothing was written."},
        {"locked directory, limit above the old size", false, 2048, nullptr},
    };
    ASSERT_EQ(::mkdir("locked", 0777), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = c.hard_link ? "one.txt" : "locked/f.txt";
        ::chmod("locked", 0777);
        ::unlink(name.c_str());
        ::unlink("two.txt");
        make_file(name, old, 0666);
        if (c.hard_link) ASSERT_EQ(::link(name.c_str(), "two.txt"), 0);
        else ASSERT_EQ(::chmod("locked", 0555), 0);
        const std::vector<std::string> names = directory_names();
        {
            // Root writes into any directory: the locked one needs a user.
            std::optional<Unprivileged> as_user;
            if (!c.hard_link) as_user.emplace();
            FileSizeLimit limit(c.limit);
            DosFile* f = dos_fopen(name.c_str(), "w");
            if (c.error != nullptr) {
                EXPECT_EQ(f, nullptr);
                EXPECT_STREQ(dos_error(), c.error);
            } else {
                ASSERT_NE(f, nullptr) << dos_error();
                EXPECT_EQ(dos_fputs(longer.c_str(), f), EOF);
                EXPECT_EQ(dos_fclose(f), EOF);
                EXPECT_STREQ(dos_error(), "File too large");
            }
        }
        EXPECT_EQ(file_bytes(name), old);
        EXPECT_EQ(directory_names(), names) << "no backup left";
    }
    ::chmod("locked", 0777);
}

// The owner is given before the mode: a change of owner clears the set-ID
// bits, so the other order loses them.
TEST_F(DosioTest, AReplacedFileOfAnotherOwnerKeepsItsSetIdBits) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving a file another owner needs root";
    make_file("tool.txt", "old\r\n", 0644);
    ASSERT_EQ(::chown("tool.txt", 65534, 65534), 0);
    ASSERT_EQ(::chmod("tool.txt", 06755), 0);
    ASSERT_EQ(write_through("tool.txt", "w", {"new\n"}), 0);
    struct stat st;
    ASSERT_EQ(::stat("tool.txt", &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_mode & 07777, 06755u);
    EXPECT_EQ(file_bytes("tool.txt"), "new\r\n");
}

// A file another program holds a lease on is refused at once ("try again")
// instead of waiting for the lease to be given up: written in place (a hard
// link), and appended to.
TEST_F(DosioTest, AFileUnderALeaseIsRefusedAtOnce) {
    make_file("one.txt", "old\r\n");
    make_file("single.txt", "old\r\n");
    ASSERT_EQ(::link("one.txt", "two.txt"), 0);
    // The break of the lease is announced to its holder, here this process.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction old {};
    ASSERT_EQ(::sigaction(SIGIO, &ignore, &old), 0);
    // A read lease stops an open for writing (the in-place write), a write
    // lease any open (the append reads the old contents).
    struct Case {
        const char* name;
        const char* mode;
        int lease;
    };
    const Case cases[] = {{"one.txt", "w", F_RDLCK}, {"single.txt", "a", F_WRLCK}};
    for (const auto& [name, mode, lease] : cases) {
        SCOPED_TRACE(name);
        const int holder = ::open(name, lease == F_RDLCK ? O_RDONLY : O_RDWR);
        ASSERT_GE(holder, 0);
        if (::fcntl(holder, F_SETLEASE, lease) != 0) {
            ::close(holder);
            GTEST_SKIP() << "no leases here: " << std::strerror(errno);
        }
        EXPECT_EQ(dos_fopen(name, mode), nullptr);
        EXPECT_STREQ(dos_error(), "Another program holds this file (a lease); try again.");
        ::fcntl(holder, F_SETLEASE, F_UNLCK);
        ::close(holder);
        EXPECT_EQ(file_bytes(name), "old\r\n");
        ASSERT_EQ(write_through(name, mode, {"new\n"}), 0) << "once the lease is given up";
    }
    ::sigaction(SIGIO, &old, nullptr);
}

// A FIFO whose reader has stopped reading never holds a save: the wait for it
// ends when the wait check says so (Esc), with the reason.
TEST_F(DosioTest, AFullFifoEndsTheWriteWhenTheWaitIsStopped) {
    ASSERT_EQ(::mkfifo("fifo", 0644), 0);
    const int reader = ::open("fifo", O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    static int checks;
    checks = 0;
    SaveOptions options;
    options.stop_waiting = [] { return ++checks == 3; };
    DosFile* f = host_fopen_expecting("fifo", "w", nullptr, options);
    ASSERT_NE(f, nullptr) << dos_error();
    const std::string line(4095, 'x');
    int result = 0;
    // The pipe takes 64 KiB and then nothing more.
    for (int i = 0; i < 40 && result >= 0; ++i) result = dos_fputs((line + "\n").c_str(), f);
    EXPECT_EQ(result, EOF);
    EXPECT_EQ(checks, 3);
    EXPECT_STREQ(dos_error(), "Stopped on Esc; the rest was not written.");
    EXPECT_EQ(dos_fclose(f), EOF);
    ::close(reader);
}

// A sparse file of 8 MiB: 1 MiB of data at each end and a hole between them.
std::string make_sparse_file(const char* name) {
    constexpr off_t MiB = 1024 * 1024;
    const int fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    EXPECT_GE(fd, 0);
    std::string head(MiB, 'h');
    std::string tail(MiB - 2, 't');
    tail += "\r\n";
    EXPECT_EQ(::pwrite(fd, head.data(), head.size(), 0), MiB);
    EXPECT_EQ(::pwrite(fd, tail.data(), tail.size(), 7 * MiB), MiB);
    ::close(fd);
    return head + std::string(6 * MiB, '\0') + tail;
}

off_t allocated_bytes(const char* name) {
    struct stat st {};
    EXPECT_EQ(::stat(name, &st), 0);
    return st.st_blocks * 512;
}

// An append copies only the old file's data: its hole stays a hole and every
// byte, the zeros of the hole among them, is where it was.
TEST_F(DosioTest, AnAppendKeepsTheHolesOfTheOldFile) {
    const std::string old = make_sparse_file("sparse.txt");
    const off_t before = allocated_bytes("sparse.txt");
    if (before > 4 * 1024 * 1024) GTEST_SKIP() << "this file system keeps no holes";
    ASSERT_EQ(write_through("sparse.txt", "a", {"new\n"}), 0);
    EXPECT_TRUE(file_bytes("sparse.txt") == old + "new\r\n") << "the bytes after the append";
    EXPECT_LE(allocated_bytes("sparse.txt"), before + 64 * 1024) << "blocks after the append";
}

// A copy stopped by the progress callback ends the open: the old file stays
// as it was, and no copy or temporary file is left beside it.
TEST_F(DosioTest, AStoppedCopyLeavesTheOldFileWholeAndNothingBehind) {
    const std::string old = make_sparse_file("sparse.txt");
    static uint64_t seen_done, seen_total;
    seen_done = seen_total = 0;
    SaveOptions options;
    options.copy_progress = [](uint64_t done, uint64_t total) {
        seen_done = done;
        seen_total = total;
        return true;
    };
    options.progress_after_ms = 0;
    EXPECT_EQ(host_fopen_expecting("sparse.txt", "a", nullptr, options), nullptr);
    EXPECT_STREQ(dos_error(), "Stopped on Esc; nothing was written.");
    EXPECT_EQ(seen_total, old.size());
    EXPECT_GT(seen_done, 0u);
    EXPECT_LT(seen_done, seen_total);
    EXPECT_TRUE(file_bytes("sparse.txt") == old) << "the old file after the stop";
    EXPECT_EQ(directory_names(), std::vector<std::string>{"sparse.txt"});
    EXPECT_FALSE(host_save_in_progress());
}

}  // namespace
