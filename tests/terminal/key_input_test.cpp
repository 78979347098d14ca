#include "terminal/key_input.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "machine/headless.h"

namespace {

// The terminal as a pipe: bytes written in pieces, read between them as the
// front-end reads them, with no pause long enough for any delay to pass.
struct PipeInput : ::testing::Test {
    int fds[2] = {-1, -1};
    void SetUp() override {
        ASSERT_EQ(pipe(fds), 0);
        key_input_start(fds[0], {});
    }
    void TearDown() override {
        close(fds[0]);
        close(fds[1]);
    }
    void send(const std::string& bytes) {
        ASSERT_EQ(write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        ASSERT_TRUE(key_read_ready());
    }
};

TEST_F(PipeInput, ReportsAndPastesSplitOverReadsStayWhole) {
    send("\x1b[<0;1");
    EXPECT_FALSE(event_available());
    send("2;3M");
    ASSERT_TRUE(event_available());
    EXPECT_EQ(event_front().kind, InputKind::mouse);
    EXPECT_EQ(event_front().mouse.row, 2);
    EXPECT_EQ(event_front().mouse.col, 11);
    event_pop();

    // The closing bracket is itself cut after ESC [ 2, so no event may appear until 01~ arrives,
    // and the paste must then hold the text from both earlier reads.
    send("\x1b[200~a");
    send("\r\x1b[2");
    EXPECT_FALSE(event_available());
    send("01~");
    ASSERT_TRUE(event_available());
    EXPECT_EQ(event_front().kind, InputKind::paste);
    EXPECT_EQ(event_front().text, (std::vector<uint16_t>{key_word(30, 'a'), keys::enter}));
    event_pop();
    EXPECT_FALSE(event_available());
}

// A paste that pauses longer than any key's delay is still one paste: the
// Ctrl-C and Ctrl-Z after the pause are its text, not keys.
TEST_F(PipeInput, APasteThatPausesStaysText) {
    send("\x1b[200~ab");
    std::this_thread::sleep_for(std::chrono::milliseconds(QUIET_DELAY_MS + 200));
    ASSERT_TRUE(key_read_ready());
    EXPECT_FALSE(event_available()) << "the pause ended the paste";
    send("\x03" "c\x1a\x1b[201~");
    ASSERT_TRUE(event_available());
    EXPECT_EQ(event_front().kind, InputKind::paste);
    EXPECT_EQ(event_front().text, (std::vector<uint16_t>{key_word(30, 'a'), key_word(48, 'b'), key_word(46, 'c')}));
    event_pop();
    EXPECT_FALSE(event_available());
}

TEST_F(PipeInput, KeyReadersPassOverMouseReportsAndPastes) {
    send("\x1b[<0;1;1M\x1b[200~x\x1b[201~q");
    // The readers for keys have to discard the two events queued before q, which is why nothing is
    // left after key_pop.
    ASSERT_TRUE(key_available());
    EXPECT_EQ(key_front(), key_word(16, 'q'));
    key_pop();
    EXPECT_FALSE(event_available());
}

}  // namespace
