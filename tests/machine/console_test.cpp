/*
 * Tests of console output: text goes in through console_write or console_printf, and the tests
 * read back the screen cells and the hardware cursor. The cursor is placed through the video
 * interrupt, so a write starts at a known cell, and a test boots again where it wants another mode
 * or a host. The last two tests turn the console off and put a temporary file or a pipe in place
 * of descriptor 1, which has to be put back before the test process prints again.
 */
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <ostream>
#include <string>

#include "machine_fixture.h"

namespace {

class ConsoleTest : public MachineTest {
protected:
    // Function 2 in AH takes the row in DH and the column in DL, so row 5, column 10 is DX 0x050A;
    // BH stays 0, for page 0.
    void set_cursor(int row, int col) {
        RegisterBlock r{};
        r.ax = 0x0200;
        r.dx = static_cast<uint16_t>(row << 8 | col);
        video_interrupt(&r, &r);
    }
    void expect_cursor(int row, int col) {
        EXPECT_EQ(hardware_cursor().row, row);
        EXPECT_EQ(hardware_cursor().col, col);
    }
    void write(const std::string& text) { console_write(text.data(), text.size()); }
};

TEST_F(ConsoleTest, WritesCharactersKeepingAttributes) {
    // The two cells differ in attribute (0x1E and 0x70), so a write that carried one attribute
    // along to the next cell would show.
    poke_word(cell(COLOUR_SEGMENT, 4, 10), 0x1E00);
    poke_word(cell(COLOUR_SEGMENT, 4, 11), 0x7000);
    set_cursor(4, 10);
    EXPECT_EQ(console_printf("%d", 75), 2);
    EXPECT_EQ(screen_char(4, 10), '7');
    EXPECT_EQ(screen_attr(4, 10), 0x1E);
    EXPECT_EQ(screen_char(4, 11), '5');
    EXPECT_EQ(screen_attr(4, 11), 0x70);
    expect_cursor(4, 12);
}

TEST_F(ConsoleTest, WrapsAtTheLastColumnOfEachMode) {
    for (uint8_t mode : {uint8_t{3}, uint8_t{1}, uint8_t{7}}) {
        SCOPED_TRACE(int(mode));
        boot(MachineConfig{mode, Adapter::ega_active, false});
        // This has to follow the boot, since the width depends on the mode: last is 39 in mode 1
        // and 79 in modes 3 and 7.
        const int last = visible_columns() - 1;
        set_cursor(3, last - 1);
        write("xyz");
        EXPECT_EQ(screen_char(3, last - 1), 'x');
        EXPECT_EQ(screen_char(3, last), 'y');
        EXPECT_EQ(screen_char(4, 0), 'z');
        expect_cursor(4, 1);
    }
}

TEST_F(ConsoleTest, ScrollsPastTheBottomRow) {
    // Row n is filled with the letter 'a' + n, from 'a' in row 0 to 'y' in row 24, so a scroll
    // shows as each letter moving up one row.
    for (int row = 0; row < 25; ++row)
        for (int col = 0; col < 80; ++col)
            poke_word(cell(COLOUR_SEGMENT, row, col), static_cast<uint16_t>(0x1F00 | ('a' + row)));
    // Filling the bottom right cell scrolls at once, without waiting for another character: Q ends
    // up in row 23 and the cursor at the start of row 24.
    set_cursor(24, 79);
    write("Q");
    EXPECT_EQ(screen_char(0, 0), 'b');
    EXPECT_EQ(screen_char(22, 5), 'x');
    EXPECT_EQ(screen_char(23, 0), 'y');
    EXPECT_EQ(screen_char(23, 79), 'Q');
    EXPECT_EQ(screen_attr(23, 79), 0x1F);
    EXPECT_EQ(screen_row(24), std::string(80, ' '));
    // The row scrolled in is blank in attribute 0x07; it does not take over the 0x1F of the text
    // above it.
    EXPECT_EQ(screen_attr(24, 0), 0x07);
    EXPECT_EQ(screen_attr(24, 79), 0x07);
    expect_cursor(24, 0);

    write("\n");
    EXPECT_EQ(screen_char(22, 79), 'Q');
    expect_cursor(24, 0);
}

struct ControlCase {
    const char* text;
    int row, col;
    // Prints codes instead of the raw control characters, which would disturb the terminal: "\r\n"
    // appears as "text 13 10".
    friend std::ostream& operator<<(std::ostream& os, const ControlCase& c) {
        os << "text";
        for (const char* p = c.text; *p; ++p) os << ' ' << int(*p);
        return os;
    }
};

TEST_F(ConsoleTest, ControlCharactersMoveTheCursorOnly) {
    const ControlCase cases[] = {
        {"\r", 5, 0},     {"\n", 6, 10},       {"\b", 5, 9},         {"\a", 5, 10},
        {"\r\b", 5, 0},   {"\r\n", 6, 0},      {"\b\b\b", 5, 7},
    };
    for (const ControlCase& c : cases) {
        SCOPED_TRACE(c);
        boot(MachineConfig{});
        set_cursor(5, 10);
        write(c.text);
        expect_cursor(c.row, c.col);
        // Memory is all zero bytes after the boot, so even a backspace that erased with a space
        // would be noticed.
        for (int row = 0; row < 25; ++row) EXPECT_EQ(screen_row(row), std::string(80, '\0'));
    }
}

TEST_F(ConsoleTest, ParkedCursorBelowTheScreenScrollsFirst) {
    // The write to row 25, one below the last row, first scrolls this 'A' from row 1 to row 0,
    // then puts Z in row 24, still in column 3.
    poke_word(cell(COLOUR_SEGMENT, 1, 0), 0x0741);
    set_cursor(25, 3);
    write("Z");
    EXPECT_EQ(screen_char(0, 0), 'A');
    EXPECT_EQ(screen_char(24, 3), 'Z');
    expect_cursor(24, 4);
}

TEST_F(ConsoleTest, UnderAHostWritesShadowAndVisibleMemory) {
    boot(MachineConfig{3, Adapter::ega_active, true});
    poke_word(cell(SHADOW_SEGMENT, 0, 0), 0x1700);
    write("ok");
    EXPECT_EQ(program_screen_char(0, 0), 'o');
    EXPECT_EQ(program_screen_attr(0, 0), 0x17);
    EXPECT_EQ(screen_char(0, 0), 'o');
    EXPECT_EQ(screen_char(0, 1), 'k');
    EXPECT_EQ(screen_attr(0, 0), 0x00) << "the visible cell keeps its own attribute";
}

TEST_F(ConsoleTest, RedirectedOutputGoesToStandardOutputUnchanged) {
    headless_set_stdout_console(false);
    std::FILE* capture = std::tmpfile();
    ASSERT_NE(capture, nullptr);
    // Text still buffered from earlier would otherwise be flushed into the capture file.
    std::fflush(stdout);
    const int saved = dup(1);
    ASSERT_GE(saved, 0);
    ASSERT_EQ(dup2(fileno(capture), 1), 1);
    const std::string text = "-59\r\n\b\a\x01\xff";
    write(text);
    console_printf("%s|%d", "x", 7);
    // The text must have reached the capture file by now: anything still buffered would go to the
    // restored output and be missing below.
    dup2(saved, 1);
    close(saved);

    std::rewind(capture);
    char bytes[64] = {};
    const std::size_t got = std::fread(bytes, 1, sizeof bytes, capture);
    std::fclose(capture);
    EXPECT_EQ(std::string(bytes, got), text + "x|7");
    EXPECT_EQ(screen_row(0), std::string(80, '\0'));
    expect_cursor(0, 0);
}

// Standard output as a pipe for the length of one test; `reader` is its
// read end (closed at once when the reader is to be gone).
class PipedStdout {
public:
    explicit PipedStdout(bool reader_gone) {
        std::fflush(stdout);
        saved_ = dup(1);
        int ends[2];
        // Non-blocking, so that drain() on an empty pipe returns at once instead of hanging the
        // test.
        if (pipe2(ends, O_NONBLOCK) != 0) return;
        dup2(ends[1], 1);
        close(ends[1]);
        reader = ends[0];
        if (reader_gone) {
            // With no reader left, a write to the pipe raises SIGPIPE and fails with EPIPE.
            close(reader);
            reader = -1;
        }
    }
    ~PipedStdout() {
        dup2(saved_, 1);
        close(saved_);
        if (reader >= 0) close(reader);
    }
    std::string drain() const {
        char bytes[64];
        const ssize_t n = read(reader, bytes, sizeof bytes);
        // An empty pipe gives -1 and a closed one 0; both become an empty string.
        return n > 0 ? std::string(bytes, static_cast<std::size_t>(n)) : std::string();
    }
    int reader = -1;

private:
    int saved_ = -1;
};

TEST_F(ConsoleTest, AFailedWriteToStandardOutputStopsLaterOnesAndEndsNothing) {
    headless_set_stdout_console(false);
    {
        // With SIGPIPE's default action in force the test process would end here.
        PipedStdout gone(true);
        write("-133");
        // Output already counts as lost here, so this write is to be skipped.
        write("-134");
        sigset_t pending;
        // A SIGPIPE that was merely blocked during the write would still be pending here and
        // strike once unblocked.
        ASSERT_EQ(sigpending(&pending), 0);
        EXPECT_FALSE(sigismember(&pending, SIGPIPE)) << "no SIGPIPE left pending";
    }
    {
        // The first pipe's block has ended, so the descriptor saved here is the real standard
        // output and not the dead pipe.
        PipedStdout live(false);
        write("-135");
        EXPECT_EQ(live.drain(), "") << "a lost standard output stays lost";
        boot(MachineConfig{});
        headless_set_stdout_console(false);
        write("-136");
        EXPECT_EQ(live.drain(), "-136") << "a new boot writes again";
    }
}

}  // namespace
