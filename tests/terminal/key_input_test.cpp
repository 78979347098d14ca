#include "terminal/key_input.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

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

TEST_F(PipeInput, KeyReadersPassOverMouseReportsAndPastes) {
    send("\x1b[<0;1;1M\x1b[200~x\x1b[201~q");
    ASSERT_TRUE(key_available());
    EXPECT_EQ(key_front(), key_word(16, 'q'));
    key_pop();
    EXPECT_FALSE(event_available());
}

}  // namespace
