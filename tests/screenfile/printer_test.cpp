// The printer stream and the print command, with stand-ins for the print
// spooler on PATH.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "screenfile_fixture.h"

namespace {

class PrinterTest : public ScreenfileTest {
protected:
    void SetUp() override {
        ScreenfileTest::SetUp();
        ASSERT_EQ(::mkdir("bin", 0755), 0);
        ::setenv("PATH", (scratch_ + "/bin").c_str(), 1);
    }
    // A spooler stand-in: keeps its input in `<name>.job`, notes where its
    // output went, talks on both output streams and ends with `status`.
    void spooler(const std::string& name, int status) {
        const std::string script = "#!/bin/sh\nPATH=/usr/bin:/bin\n"
                                   "cat > " + scratch_ + "/" + name + ".job\n"
                                   "where=$(readlink /proc/$$/fd/1 /proc/$$/fd/2)\n"
                                   "echo \"$where\" > " + scratch_ + "/" + name + ".out\n"
                                   "echo noise; echo noise >&2\n"
                                   "exit " + std::to_string(status) + "\n";
        make_file("bin/" + name, script, 0755);
    }
    std::string job(const std::string& name) { return file_bytes(name + ".job"); }
};

TEST_F(PrinterTest, TheLinesGoToLpAsOneJobWithItsOutputDiscarded) {
    spooler("lp", 0);
    spooler("lpr", 0);
    DosFile* p = dos_printer();
    dos_fputs("one\n", p);
    dos_fputs("\xC9\xCD\n", p);
    ASSERT_EQ(host_printer_flush(), 0) << dos_error();
    EXPECT_EQ(job("lp"), "one\r\n\xC9\xCD\r\n");
    EXPECT_EQ(file_bytes("lp.out"), "/dev/null\n/dev/null\n");
    EXPECT_FALSE(file_exists("lpr.job"));

    // The next job starts empty.
    dos_fputs("two\n", p);
    ASSERT_EQ(host_printer_flush(), 0);
    EXPECT_EQ(job("lp"), "two\r\n");
}

TEST_F(PrinterTest, LprServesWhenThereIsNoLp) {
    spooler("lpr", 0);
    dos_fputs("x\n", dos_printer());
    ASSERT_EQ(host_printer_flush(), 0) << dos_error();
    EXPECT_EQ(job("lpr"), "x\r\n");
}

TEST_F(PrinterTest, ASpoolerThatFailsOrIsMissingIsReported) {
    dos_fputs("x\n", dos_printer());
    EXPECT_EQ(host_printer_flush(), EOF);
    EXPECT_STREQ(dos_error(), "no print spooler (lp or lpr) was found");

    spooler("lp", 3);
    dos_fputs("x\n", dos_printer());
    EXPECT_EQ(host_printer_flush(), EOF);
    EXPECT_STREQ(dos_error(), "lp ended with status 3");

    make_file("bin/lp", "#!/bin/sh\nkill -SEGV $$\n", 0755);
    dos_fputs("x\n", dos_printer());
    EXPECT_EQ(host_printer_flush(), EOF);
    EXPECT_STREQ(dos_error(), "lp ended by signal 11");
}

// SIGCHLD ignored by whoever started the painter would let the kernel reap
// the spooler before its status is read.
TEST_F(PrinterTest, AJobIsJudgedByItsStatusEvenWithSigchldIgnored) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction old {};
    ASSERT_EQ(::sigaction(SIGCHLD, &ignore, &old), 0);
    for (const int status : {0, 4}) {
        SCOPED_TRACE(status);
        spooler("lp", status);
        dos_fputs("x\n", dos_printer());
        EXPECT_EQ(host_printer_flush(), status == 0 ? 0 : EOF) << dos_error();
        if (status != 0) {
            EXPECT_STREQ(dos_error(), "lp ended with status 4");
        }
        ::sigaction(SIGCHLD, &ignore, nullptr);
    }
    ::sigaction(SIGCHLD, &old, nullptr);
}

TEST_F(PrinterTest, NothingCollectedStartsNoJob) {
    spooler("lp", 0);
    EXPECT_EQ(host_printer_flush(), 0);
    EXPECT_FALSE(file_exists("lp.job"));
}

}  // namespace
