// Write and print failures as the user meets them: a framed message naming
// the file and the reason, then the screen given back and nothing lost.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>

#include "screenfile_fixture.h"

namespace {

// Drives saves, loads and prints with queued keys while the system underneath fails: a full
// device, a file size limit, a read error, a name taken midway, a spooler that fails or hangs. The
// fixture's run gives false when the code still waits for a key after the queue is used up, and
// true when it ended. So a test either leaves the message standing and reads it with
// expect_message, or queues one more key to dismiss it and compares the cells with before_.
// restart begins another pass on the same painting.
class FaultTest : public ScreenfileTest {
protected:
    void SetUp() override {
        ScreenfileTest::SetUp();
        paint(0, 0, "painted text");
        // Rows 15 and 22 lie inside the message frame, which spans rows 14 to 23, so a cell that
        // is not given back shows up in the comparison with before_.
        paint(15, 3, "under the message");
        paint(22, 0, std::string(80, '='));
        before_ = Snapshot::take();
    }
    // Must paint the same cells as SetUp, because before_ is not taken again and later comparisons
    // still use the first snapshot.
    void restart() {
        boot();
        paint(0, 0, "painted text");
        paint(15, 3, "under the message");
        paint(22, 0, std::string(80, '='));
    }
    // Expects the message to be still on the screen, so call it after a run that gave false or
    // from an at_next_wait callback. Headline and reason are compared over their own length only;
    // text after them on the row is not checked.
    void expect_message(const std::string& headline, const std::string& reason) {
        EXPECT_EQ(screen_char(14, 0), 0xC9);
        EXPECT_EQ(screen_char(23, 77), 0xBC);
        EXPECT_EQ(cells_text(17, 7, static_cast<int>(headline.size())), headline);
        EXPECT_EQ(cells_text(18, 7, static_cast<int>(reason.size())), reason);
        EXPECT_EQ(cells_text(21, 7, 26), "Press any key to continue.");
        if (status_line_open()) {
            EXPECT_EQ(cells_text(24, 19, 24), "INSTRUCT:        ANY KEY");
        }
    }
    // The screen as painted, before any dialog. A test that paints more in its body has to take it
    // again.
    Snapshot before_;
};

TEST_F(FaultTest, ACProcedureToAFullDeviceIsReportedAndTheLinkKept) {
    ASSERT_EQ(::symlink("/dev/full", "full"), 0);
    type("full");
    // The file exists through the link, so 2 is the answer for replace; for a new name 1 creates
    // it.
    keys({keys::enter, keys::ch('2')});
    type("p");
    keys({keys::enter});
    EXPECT_FALSE(run([&] { save_as_c(); }));
    expect_message("Could not write \"full\".", "No space left on device");
    // The stream is already closed while the message waits, not only after the key.
    EXPECT_EQ(screen_file, nullptr);

    restart();
    type("full");
    keys({keys::enter, keys::ch('2')});
    type("p");
    // The same keys plus x, which answers the message, so this time the save runs to its end.
    keys({keys::enter, keys::ch('x')});
    ASSERT_TRUE(run([&] { save_as_c(); }));
    EXPECT_TRUE(same_screen(before_, Snapshot::take(), 0, 23)) << "after the message";
    expect_no_keys_left();
    struct stat st;
    // lstat looks at the link itself. stat would follow it to the device and could not tell
    // whether the replace had put something else in the link's place.
    ASSERT_EQ(::lstat("full", &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

TEST_F(FaultTest, AFailedReplaceKeepsTheOldFileAndItsPermissions) {
    const std::string old = "old ()\r\n{\r\ncprintf(\"kept\");\r\nreturn;\r\n}\r\n\r\n\r\n";
    make_file("screen.c", old, 0640);
    // 23 rows of 70 characters make at least 1610 bytes of text, far over the 200 allowed below,
    // so the write must fail partway.
    for (int r = 0; r <= 22; ++r) paint(r, 0, std::string(70, 'x'));
    before_ = Snapshot::take();
    type("screen.c");
    keys({keys::enter, keys::ch('2')});
    type("p");
    keys({keys::enter, keys::ch(' ')});
    {
        // The limit is confined to this block, so the checks after it run without it.
        FileSizeLimit limit(200);
        ASSERT_TRUE(run([&] { save_as_c(); }));
    }
    expect_no_keys_left();
    EXPECT_EQ(file_bytes("screen.c"), old);
    EXPECT_EQ(file_mode("screen.c"), 0640u);
    // The old file alone in the directory also proves that no partial or temporary file stayed
    // behind.
    EXPECT_EQ(directory_names(), std::vector<std::string>{"screen.c"});
    EXPECT_TRUE(same_screen(before_, Snapshot::take(), 0, 23)) << "after the message";
}

TEST_F(FaultTest, AFailedAsciiSaveReportsTheFileAndLeavesNothingBehind) {
    for (int r = 0; r <= 22; ++r) paint(r, 0, std::string(70, 'y'));
    type("new.txt");
    keys({keys::enter, keys::ch('1')});
    {
        FileSizeLimit limit(100);
        EXPECT_FALSE(run(ascii_save));
    }
    expect_message("Could not write \"new.txt\".", "File too large");
    // Checked while the message still waits: the partial file is gone before the user answers.
    EXPECT_FALSE(file_exists("new.txt"));
}

TEST_F(FaultTest, AFailedAppendIsCutBack) {
    // 15 bytes, ending in the 0x1A end mark. With a limit of 300, up to 285 more could get in
    // before the failure, and the file must come back with its end mark too.
    const std::string old = "first screen\r\n\x1A";
    make_file("log.txt", old);
    for (int r = 0; r <= 22; ++r) paint(r, 0, std::string(70, 'z'));
    type("log.txt");
    // 1 appends to an existing file; the last Enter dismisses the failure message, which lets run
    // end.
    keys({keys::enter, keys::ch('1'), keys::enter});
    {
        FileSizeLimit limit(300);
        ASSERT_TRUE(run(ascii_save));
    }
    EXPECT_EQ(readable(file_bytes("log.txt")), readable(old));
}

TEST_F(FaultTest, AReadErrorDuringALoadIsReported) {
    // Reading this file from its start fails with EIO.
    ASSERT_EQ(::symlink("/proc/self/mem", "mem"), 0);
    type("mem");
    keys({keys::enter});
    EXPECT_FALSE(run(ascii_load));
    expect_message("Could not read \"mem\".", "Input/output error");
    EXPECT_EQ(screen_file, nullptr);
}

class PrintFaultTest : public FaultTest {
protected:
    void SetUp() override {
        FaultTest::SetUp();
        // PATH is then this directory alone, so lp or lpr is found only if a test puts it there,
        // and a real printer is never reached.
        ASSERT_EQ(::mkdir("bin", 0755), 0);
        ::setenv("PATH", (scratch_ + "/bin").c_str(), 1);
    }
};

TEST_F(PrintFaultTest, AFailingOrMissingSpoolerIsReportedAndTheScreenGivenBack) {
    struct Case {
        const char* name;
        int status;   // -1: no spooler at all
        const char* reason;
    };
    const Case cases[] = {
        {"no spooler", -1, "no print spooler (lp or lpr) was found"},
        {"lp fails", 2, "lp ended with status 2"},
    };
    // The order matters: bin/lp is not removed between cases, so the one without a spooler has to
    // come first.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.status >= 0) make_file("bin/lp", "#!/bin/sh\nexit " + std::to_string(c.status) + "\n", 0755);
        restart();
        EXPECT_FALSE(run(print_screen));
        expect_message("Could not print the screen.", c.reason);

        restart();
        keys({keys::enter});
        ASSERT_TRUE(run(print_screen));
        EXPECT_TRUE(same_screen(before_, Snapshot::take(), 0, 23)) << "after the message";
        expect_no_keys_left();
    }
}

TEST_F(FaultTest, EscAtTheProcedureNameWritesNothing) {
    struct Case {
        const char* what;
        bool exists;
        char key;
    };
    // The file must not be truncated, extended or created before the procedure name is accepted.
    // Key 1 means append when the file exists and create when it does not.
    for (const Case& c : {Case{"replace", true, '2'}, Case{"append", true, '1'}, Case{"create", false, '1'}}) {
        SCOPED_TRACE(c.what);
        restart();
        ::unlink("screen.c");
        if (c.exists) make_file("screen.c", "kept\r\n");
        type("screen.c");
        keys({keys::enter, keys::ch(c.key)});
        type("p");
        keys({keys::esc});
        ASSERT_TRUE(run([&] { save_as_c(); }));
        expect_no_keys_left();
        EXPECT_EQ(screen_file, nullptr);
        if (c.exists) {
            EXPECT_EQ(file_bytes("screen.c"), "kept\r\n");
            EXPECT_EQ(directory_names(), std::vector<std::string>{"screen.c"});
        } else {
            EXPECT_EQ(directory_names(), std::vector<std::string>{});
        }
    }
}

// Chosen as new, a name taken before the writer starts (a directory here,
// a file below) is left alone, and the file-name dialog asks again.
TEST_F(FaultTest, ANameTakenMeanwhileIsReportedAndAskedAgain) {
    // The name is taken while the procedure-name dialog asks.
    type("late.c");
    keys({keys::enter, keys::ch('1')});
    // The callbacks run in turn, each when the queued keys are used up: this one at the procedure
    // name, after the name was accepted as new, the next one at the message.
    at_next_wait([] {
        ASSERT_EQ(::mkdir("late.c", 0755), 0);
        headless_type("p");
        headless_push_key(keys::enter);
    });
    at_next_wait([this] {
        expect_message("Cannot open \"late.c\".",
                       "It was created by another program meanwhile; nothing was written.");
        EXPECT_EQ(screen_file, nullptr);
        headless_push_key(keys::ch('x'));
    });
    // False because no key is left for the file-name dialog that came back.
    EXPECT_FALSE(run(save_as_c));
    EXPECT_EQ(cells_text(16, 7, 16), "Enter File Name:") << "the name is asked again";
    EXPECT_TRUE(std::filesystem::is_directory("late.c"));

    restart();
    ::rmdir("late.c");
    type("late.c");
    keys({keys::enter, keys::ch('1')});
    at_next_wait([] {
        make_file("late.c", "theirs\n");
        headless_type("p");
        // Enter accepts the procedure name, x dismisses the message and Esc leaves the file name
        // asked again; expect_no_keys_left below requires that q is taken as well.
        headless_push_keys({keys::enter, keys::ch('x'), keys::esc, keys::ch('q')});
    });
    ASSERT_TRUE(run(save_as_c));
    EXPECT_EQ(file_bytes("late.c"), "theirs\n");
    EXPECT_TRUE(same_screen(before_, Snapshot::take(), 0, 23)) << "after giving up";
    expect_no_keys_left();
}

// A spooler that never ends: the status line says the screen is being printed
// and that Esc stops waiting; Esc gives the painter back at once, leaving the
// job to the spooler, which runs in its own session with default signal
// handling and nothing blocked.
TEST_F(PrintFaultTest, EscStopsWaitingForASpoolerThatNeverEnds) {
    // Perl, unlike a shell, leaves the signal mask it starts with alone.
    const std::string dir = scratch_ + "/";
    // The script writes pid last and renames it into place, so once pid exists, signals and
    // session are complete. After the cut up to the closing parenthesis, field 3 of stat is the
    // session id.
    make_file("bin/lp",
              "#!/usr/bin/perl\n"
              "open(my $in, '<', '/proc/self/status'); my @sig = grep(/^Sig(Blk|Ign)/, <$in>);\n"
              "open(my $out, '>', '" + dir + "signals'); print $out @sig; close($out);\n"
              "open($in, '<', '/proc/self/stat'); my $stat = <$in>; $stat =~ s/.*\\) //;\n"
              "my @field = split(' ', $stat);\n"
              "open($out, '>', '" + dir + "session'); print $out \"$field[3]\\n\"; close($out);\n"
              "open($out, '>', '" + dir + "pid.tmp'); print $out \"$$\\n\"; close($out);\n"
              "rename('" + dir + "pid.tmp', '" + dir + "pid'); sleep(1000);\n",
              0755);
    // What the painter itself sets must not reach the spooler.
    sigset_t block;
    // A blocked signal and an ignored one both pass through fork and exec unless the child resets
    // them. SIGUSR1 and SIGXFSZ are set so here and put back after the run.
    sigemptyset(&block);
    sigaddset(&block, SIGUSR1);
    sigset_t old_mask;
    ::pthread_sigmask(SIG_BLOCK, &block, &old_mask);
    struct sigaction ignore {}, old_action {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, &old_action);

    restart();
    // x must not end the wait. If it did, Esc would dismiss the message and run would give true.
    keys({keys::ch('x'), keys::esc});
    EXPECT_FALSE(run(print_screen));
    ::sigaction(SIGXFSZ, &old_action, nullptr);
    ::pthread_sigmask(SIG_SETMASK, &old_mask, nullptr);

    // The wait's text (seen in the pane by e2e test_signals) gave way to
    // the key the message waits for.
    expect_message("Stopped waiting for the printer.", "lp has not finished; the job is left to it.");
    // The spooler runs on its own, so its file is polled for, 5000 times with 1 ms between, at
    // least 5 seconds in all.
    for (int i = 0; i < 5000 && !file_exists("pid"); ++i) ::usleep(1000);
    ASSERT_TRUE(file_exists("pid"));
    const pid_t spooler = std::stoi(file_bytes("pid"));
    // A process whose session id equals its own pid leads that session.
    EXPECT_EQ(std::stoi(file_bytes("session")), spooler);
    // Signals 32 and 33 belong to the C library, which keeps them to itself.
    const std::string sig = file_bytes("signals");
    // Two lines of 25: an 8-character label with its tab, 16 hex digits and a newline. The blocked
    // mask starts at 8, the ignored one at 25 + 8 = 33.
    ASSERT_EQ(sig.size(), 50u) << sig;
    // Signal n is bit n - 1, so 32 and 33 are bits 31 and 32.
    constexpr unsigned long long library_own = 3ull << 31;
    EXPECT_EQ(std::stoull(sig.substr(8, 16), nullptr, 16) & ~library_own, 0u) << "blocked: " << sig;
    // Perl ignores SIGFPE itself.
    constexpr unsigned long long perl_own = 1ull << (SIGFPE - 1);
    EXPECT_EQ(std::stoull(sig.substr(33, 16), nullptr, 16) & ~library_own & ~perl_own, 0u) << "ignored: " << sig;
    ::kill(spooler, SIGKILL);
}

TEST_F(PrintFaultTest, ASpoolerTakingLongerThanItsTimeIsLeftToItself) {
    // The script sets its own PATH because the inherited one holds no sleep. exec keeps the
    // shell's pid, so the kill at the end reaches the sleep itself.
    make_file("bin/lp", "#!/bin/sh\nPATH=/usr/bin:/bin\necho $$ > " + scratch_ + "/pid\nexec sleep 1000\n", 0755);
    dos_fputs("x\n", dos_printer());
    // Taken before the start, so the measured time cannot come out shorter than the spooler's 300
    // ms.
    const auto started = std::chrono::steady_clock::now();
    int result = host_printer_start(300);
    ASSERT_EQ(result, HOST_PRINTING) << dos_error();
    while (result == HOST_PRINTING) result = host_printer_wait(30);
    EXPECT_EQ(result, HOST_LEFT_TO_SPOOLER);
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(300)) << "given up early";
    EXPECT_STREQ(dos_error(), "lp has not finished after 300 ms; the job is left to it.");
    for (int i = 0; i < 5000 && !file_exists("pid"); ++i) ::usleep(1000);
    ASSERT_TRUE(file_exists("pid"));
    ::kill(std::stoi(file_bytes("pid")), SIGKILL);
}

TEST_F(FaultTest, F7WritesThePaintedScreenAndTheEditorGoesOn) {
    // Clears the fixture's painting, so the file holds only the text typed here.
    boot();
    type("hi there");
    keys({keys::f(7)});
    type("menu.c");
    keys({keys::enter, keys::ch('1')});
    type("hello");
    keys({keys::enter});
    // Typed after the export to show that the editor still takes keys; the file was written before
    // it and has no X.
    type("X");
    keys({keys::f(10), keys::ch('y')});
    try {
        program_main();
    } catch (const ProgramExit& e) {
        EXPECT_EQ(e.status, 0);
    }
    expect_no_keys_left();
    EXPECT_EQ(file_bytes("menu.c"), "void hello ()\r\n{\r\ncprintf(\"hi there\\r\\n\");\r\nreturn;\r\n}\r\n\r\n\r\n");
}

}  // namespace
