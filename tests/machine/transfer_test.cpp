/*
 * Runs video_transfer between program buffers, the colour screen and other memory, then checks the
 * resulting words together with the machine's counters and notifications. Program buffers are
 * registered or allocated before program_address turns them into a segment and offset that the
 * transfer can use. Tests plant and inspect words with poke_word and peek_word, which leave the
 * counters alone, so a count reflects only the transfers. The globals display_ready, snow_check
 * and shadow_update steer a transfer, and tests set them before the call they are meant to affect.
 * Loops whose cases need fresh memory or counters boot the machine again for each case.
 */
#include <cstdint>
#include <ostream>
#include <vector>

#include "machine_fixture.h"

namespace {

class TransferTest : public MachineTest {
protected:
    // The value depends only on the cell's index, not on its address, so a moved run can be
    // compared wherever it lands. Offsets count bytes and are cut to 16 bits: cell 3 from 0x7FF0
    // lies at 0x7FF6, and a run past 0xFFFE goes on at 0.
    void fill_pattern(uint16_t segment, uint16_t offset, int cells) {
        for (int i = 0; i < cells; ++i)
            poke_word(Address{segment, static_cast<uint16_t>(offset + 2 * i)}, pattern(i));
    }
    // Steps through memory with the same 16-bit wrap as fill_pattern, so both agree on where cell
    // i lies even across the end of a segment.
    std::vector<uint16_t> words(Address a, int cells) {
        std::vector<uint16_t> out;
        for (int i = 0; i < cells; ++i)
            out.push_back(peek_word(Address{a.segment, static_cast<uint16_t>(a.offset + 2 * i)}));
        return out;
    }
    // Equals what words() returns right after fill_pattern with the same count, whatever the
    // offset was.
    std::vector<uint16_t> expected_pattern(int cells) {
        std::vector<uint16_t> out;
        for (int i = 0; i < cells; ++i) out.push_back(pattern(i));
        return out;
    }
};

// With display_ready at zero the call returns 0 and moves nothing, but leaves display_ready set;
// the same call repeated then returns 1 and does the work. A caller therefore has to look at the
// result to know whether its cells arrived.
TEST_F(TransferTest, FirstCallOnlyMakesTheDisplayReady) {
    display_ready = 0;
    static uint16_t buffer[1] = {0x0741};
    program_register(buffer, sizeof buffer);
    EXPECT_EQ(video_transfer(TO_SCREEN | FILL_CELL, 5, program_address(buffer), colour(0)), 0);
    EXPECT_NE(display_ready, 0);
    EXPECT_EQ(screen_char(0, 0), 0);
    EXPECT_EQ(video_transfer(TO_SCREEN | FILL_CELL, 5, program_address(buffer), colour(0)), 1);
    // Six characters are compared for a fill of five: the sixth must still be 0, which catches a
    // fill that runs one cell too far.
    EXPECT_EQ(screen_row(0).substr(0, 6), "AAAAA" + std::string(1, '\0'));
}

TEST_F(TransferTest, NonPositiveCountMovesNothing) {
    // Switched on so that a notification for an empty run would show up in the last check.
    shadow_update = 1;
    poke_word(colour(0), 0x0741);
    // The count is signed: -5 taken as unsigned would be 65531 cells. Both counts still return 1,
    // since doing nothing is no failure.
    for (int16_t count : {int16_t{0}, int16_t{-5}}) {
        SCOPED_TRACE(count);
        EXPECT_EQ(video_transfer(SCREEN_TO_SCREEN | COPY_CELLS, count, colour(0), colour(2)), 1);
        EXPECT_EQ(peek_word(colour(2)), 0);
    }
    EXPECT_TRUE(notifications().empty());
}

// Offsets are in bytes, so 40 means 20 cells. A run of 100 cells moved by that much shares 80
// cells with its source.
struct OverlapCase {
    uint8_t snow;
    uint16_t from, to;
    friend std::ostream& operator<<(std::ostream& os, const OverlapCase& c) {
        // The cast is needed because a uint8_t would be streamed as a character, not as a number.
        return os << "snow_check " << int(c.snow) << ", from " << c.from << " to " << c.to;
    }
};

TEST_F(TransferTest, OverlappingScreenMovesAreExactBothWays) {
    // From 0 to 40 the copy has to start at the last cell, and from 40 to 0 at the first;
    // otherwise cells are overwritten before they are read. Each direction runs with and without
    // snow_check, because the setting selects a different copying path.
    const OverlapCase cases[] = {{0, 0, 40}, {0, 40, 0}, {1, 0, 40}, {1, 40, 0}};
    for (const OverlapCase& c : cases) {
        SCOPED_TRACE(c);
        // Gives each case fresh memory, so that the result of the case before cannot pass for this
        // one's.
        boot(MachineConfig{});
        fill_pattern(COLOUR_SEGMENT, c.from, 100);
        snow_check = c.snow;
        EXPECT_EQ(video_transfer(SCREEN_TO_SCREEN | COPY_CELLS, 100, colour(c.from), colour(c.to)), 1);
        snow_check = 0;
        EXPECT_EQ(words(colour(c.to), 100), expected_pattern(100));
    }
}

TEST_F(TransferTest, DirectionComparesOffsetsAsSignedNumbers) {
    // 0x8000 is below 0x7FF0 as a signed number, so this overlapping move
    // upwards walks forwards and repeats the first 8 cells, as the real
    // routine does.
    fill_pattern(COLOUR_SEGMENT, 0x7FF0, 16);
    video_transfer(SCREEN_TO_SCREEN | COPY_CELLS, 16, colour(0x7FF0), colour(0x8000));
    std::vector<uint16_t> smeared;
    // Source cell 8 lies at 0x7FF0 + 16 = 0x8000, which is also destination cell 0. By the time it
    // is read it already holds pattern(0), so cells 8 to 15 repeat cells 0 to 7.
    for (int i = 0; i < 16; ++i) smeared.push_back(pattern(i % 8));
    EXPECT_EQ(words(colour(0x8000), 16), smeared);
}

// The high byte of the first word, 0x17, goes to every cell, and only the low bytes come from the
// later words: 0x7042 arrives as 0x1742. The fourth word compared lies beyond the run and must
// stay 0.
TEST_F(TransferTest, CopyCharsTakesTheFirstAttribute) {
    static uint16_t source[3] = {0x1741, 0x7042, 0x0743};
    program_register(source, sizeof source);
    video_transfer(TO_SCREEN | COPY_CHARS, 3, program_address(source), colour(10));
    EXPECT_EQ(words(colour(10), 4), (std::vector<uint16_t>{0x1741, 0x1742, 0x1743, 0}));
}

// The destination lies above the source, so the copy starts at the last cell. The attribute must
// still be that of the first source cell, not of the cell that happens to be moved first.
TEST_F(TransferTest, CopyCharsWalkingBackwardsWithinTheScreen) {
    fill_pattern(COLOUR_SEGMENT, 0, 4);
    video_transfer(SCREEN_TO_SCREEN | COPY_CHARS, 4, colour(0), colour(2));
    const uint16_t attr = pattern(0) & 0xFF00;
    // Offset 0 is outside the destination and keeps its cell; offset 2 receives a copy of it,
    // hence the value twice.
    std::vector<uint16_t> expected{pattern(0), pattern(0)};
    for (int i = 1; i < 4; ++i) expected.push_back(static_cast<uint16_t>(attr | (pattern(i) & 0xFF)));
    EXPECT_EQ(words(colour(0), 5), expected);
}

TEST_F(TransferTest, FillCellRepeatsOneCellAndWrapsAtTheAreaEnd) {
    static uint16_t blank[1] = {0x0720};
    program_register(blank, sizeof blank);
    video_transfer(TO_SCREEN | FILL_CELL, 5, program_address(blank), colour(20));
    // The seven words start one cell before the run at offset 20 and end one cell after it, so
    // both neighbours are shown to be untouched.
    EXPECT_EQ(words(colour(18), 7), (std::vector<uint16_t>{0, 0x0720, 0x0720, 0x0720, 0x0720, 0x0720, 0}));

    // Two cells from 0xFFFE: the first fills the last word of the segment, and the offset then
    // wraps to 0 for the second.
    video_transfer(TO_SCREEN | FILL_CELL, 2, program_address(blank), colour(0xFFFE));
    EXPECT_EQ(peek_word(colour(0xFFFE)), 0x0720);
    EXPECT_EQ(peek_word(colour(0)), 0x0720);
}

TEST_F(TransferTest, ReadsTheBiosDataArea) {
    boot(MachineConfig{3, Adapter::ega_inactive, false});
    // Starts as 0xFFFF so that a transfer that moved nothing could not pass the check.
    static uint16_t cell[1] = {0xFFFF};
    program_register(cell, sizeof cell);
    video_transfer(NO_SCREEN | COPY_CELLS, 1, Address{BIOS_DATA_SEGMENT, EGA_INFO_OFFSET},
                   program_address(cell));
    EXPECT_EQ(cell[0], 0x0008);
}

TEST_F(TransferTest, SynchronisedPathsWaitPerWordAndMakeNoSnow) {
    static uint16_t buffer[8] = {};
    program_register(buffer, sizeof buffer);
    const Address program = program_address(buffer);
    // The number of waits is one for each word read from or written to the screen under
    // synchronisation. Eight cells give 8 when one side is the screen and 16 when both are, while
    // NO_SCREEN never waits even though its addresses here are on the screen.
    struct Case {
        TransferCode code;
        Address from, to;
        uint64_t waits;
    } cases[] = {
        {TO_SCREEN | COPY_CELLS, program, colour(0), 8},
        {TO_SCREEN | FILL_CELL, program, colour(0), 8},
        {TO_SCREEN | COPY_CHARS, program, colour(0), 8},
        {FROM_SCREEN | COPY_CELLS, colour(0), program, 8},
        {SCREEN_TO_SCREEN | COPY_CELLS, colour(0), colour(100), 16},
        {NO_SCREEN | COPY_CELLS, colour(0), colour(100), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        boot(MachineConfig{});
        snow_check = 1;
        shadow_update = 1;
        video_transfer(c.code, 8, c.from, c.to);
        EXPECT_EQ(machine_counters().retrace_waits, c.waits);
        // The unsynchronised case makes 8 reads and 8 writes on the screen, all outside retrace,
        // which gives 16.
        EXPECT_EQ(machine_counters().snow_accesses, c.waits == 0 ? 16u : 0u);
        EXPECT_TRUE(interrupts_enabled());
        // A synchronised transfer announces nothing; the unsynchronised one does.
        EXPECT_EQ(notifications().size(), c.waits == 0 ? 1u : 0u);
    }
}

// The counters add up over the whole test, so each expected value includes the transfers before
// it. Moving between two program buffers adds nothing; four words to the screen add 4.
TEST_F(TransferTest, SnowCountsOnlyScreenAccessesOutsideRetrace) {
    snow_check = 1;
    static uint16_t a[4] = {}, b[4] = {};
    program_register(a, sizeof a);
    program_register(b, sizeof b);
    video_transfer(NO_SCREEN | COPY_CELLS, 4, program_address(a), program_address(b));
    EXPECT_EQ(machine_counters().snow_accesses, 0u);
    EXPECT_EQ(machine_counters().retrace_waits, 0u);

    video_transfer(NO_SCREEN | COPY_CELLS, 4, program_address(a), colour(0));
    EXPECT_EQ(machine_counters().snow_accesses, 4u);

    // A status read that says "retrace" makes exactly one word safe.
    while (!(read_port(0x3DA) & 1)) {
    }
    // The first word falls under the retrace just seen and is not counted, the second is: 4 + 1 =
    // 5. Both still count as screen writes, giving 4 + 2 = 6 below.
    video_transfer(NO_SCREEN | COPY_CELLS, 2, program_address(a), colour(0));
    EXPECT_EQ(machine_counters().snow_accesses, 5u);
    // Inspecting memory is no access of the program's.
    poke_word(colour(0), 0);
    EXPECT_EQ(peek_word(colour(2)), 0);
    EXPECT_EQ(machine_counters().snow_accesses, 5u);
    EXPECT_EQ(machine_counters().screen_writes, 6u);

    // With snow_check off, the same kind of transfer adds nothing to the snow count.
    snow_check = 0;
    video_transfer(NO_SCREEN | COPY_CELLS, 4, program_address(a), colour(0));
    EXPECT_EQ(machine_counters().snow_accesses, 5u);
}

// Each transfer gives one notification with its first address and cell count, not one for each
// cell. The third runs with shadow_update off and must add none.
TEST_F(TransferTest, OneNotificationForExactlyTheDestinationRun) {
    static uint16_t source[6] = {0x0741, 0x0742, 0x0743, 0x0744, 0x0745, 0x0746};
    program_register(source, sizeof source);
    shadow_update = 1;
    video_transfer(TO_SCREEN | COPY_CELLS, 6, program_address(source), colour(160));
    video_transfer(TO_SCREEN | FILL_CELL, 3, program_address(source), colour(320));
    shadow_update = 0;
    video_transfer(TO_SCREEN | COPY_CELLS, 6, program_address(source), colour(480));
    // Has to stop the test on failure, because the lines below index both entries.
    ASSERT_EQ(notifications().size(), 2u);
    EXPECT_EQ(notifications()[0].first, colour(160));
    EXPECT_EQ(notifications()[0].cells, 6);
    EXPECT_EQ(notifications()[1].first, colour(320));
    EXPECT_EQ(notifications()[1].cells, 3);
}

TEST_F(TransferTest, ScreenWritesCountWordsOnTheVisibleSegmentOnly) {
    static uint16_t cell[1] = {0x0720};
    program_register(cell, sizeof cell);
    video_transfer(TO_SCREEN | FILL_CELL, 10, program_address(cell), colour(0));
    video_transfer(TO_SCREEN | FILL_CELL, 10, program_address(cell), Address{MONO_SEGMENT, 0});
    video_transfer(FROM_SCREEN | COPY_CELLS, 1, colour(0), program_address(cell));
    // Only the first fill counts: the second goes to another segment than the visible one, and the
    // last transfer reads the screen instead of writing it.
    EXPECT_EQ(machine_counters().screen_writes, 10u);
}

using TransferDeathTest = TransferTest;

// EXPECT_DEATH runs its statement in a child process, so the block and the machine are intact for
// the checks that follow it.
TEST_F(TransferDeathTest, RunLeavingAProgramAreaStopsTheMachine) {
    // Four words are 8 bytes: five cells would end at byte 10, and offset 8 is already one past
    // the end.
    auto* block = static_cast<uint16_t*>(program_alloc(4 * sizeof(uint16_t)));
    const Address a = program_address(block);
    EXPECT_DEATH(video_transfer(FROM_SCREEN | COPY_CELLS, 5, colour(0), a), "leave the program area");
    EXPECT_DEATH(video_transfer(TO_SCREEN | COPY_CELLS, 5, a, colour(0)), "leave the program area");
    EXPECT_DEATH(video_transfer(TO_SCREEN | COPY_CELLS, 1, Address{a.segment, 8}, colour(0)),
                 "leave the program area");
    // The whole area, and a fill that reads only its first cell, are fine.
    EXPECT_EQ(video_transfer(FROM_SCREEN | COPY_CELLS, 4, colour(0), a), 1);
    // Offset 6 is the last word of the block. A count of 50 is accepted because the fill reads
    // that one word and repeats it only on the screen side.
    EXPECT_EQ(video_transfer(TO_SCREEN | FILL_CELL, 50, Address{a.segment, 6}, colour(0)), 1);
    program_free(block);
}

// Count and addresses are valid in both calls, so the code alone must bring the machine to a stop.
TEST_F(TransferDeathTest, UnknownCodeStopsTheMachine) {
    EXPECT_DEATH(video_transfer(0x0004, 1, colour(0), colour(2)), "unknown transfer code");
    EXPECT_DEATH(video_transfer(0x0301, 1, colour(0), colour(2)), "unknown transfer code");
}

}  // namespace
