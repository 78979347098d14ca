/*
 * Tests of the machine's memory, reached by segment and offset: the fixed areas, and the program's
 * own areas from program_alloc or program_register. program_address turns a pointer into such an
 * address, and the tests compare both views of the same bytes. The death tests run each faulty
 * access in a child process, so the parent's areas stay usable and are freed as usual.
 */
#include <cstdint>
#include <cstring>

#include "machine_fixture.h"

using MemoryTest = MachineTest;

TEST_F(MemoryTest, WordAtLastOffsetWrapsToOffsetZero) {
    poke(colour(0), 0x11);
    // The low byte 0xAA goes to offset 0xFFFF and the high byte 0xBB wraps to offset 0 of the same
    // segment, over the 0x11 put there before.
    poke_word(colour(0xFFFF), 0xBBAA);
    EXPECT_EQ(peek(colour(0xFFFF)), 0xAA);
    EXPECT_EQ(peek(colour(0)), 0xBB);
    EXPECT_EQ(peek_word(colour(0xFFFF)), 0xBBAA);
    EXPECT_EQ(fixed_area(COLOUR_SEGMENT)[0], 0xBB);
}

TEST_F(MemoryTest, FixedAreasAreSeparateAndOthersAreNot) {
    for (uint16_t segment : {BIOS_DATA_SEGMENT, MONO_SEGMENT, COLOUR_SEGMENT, SHADOW_SEGMENT}) {
        SCOPED_TRACE(segment);
        ASSERT_NE(fixed_area(segment), nullptr);
        // The mark is the high byte of the segment, at the same offset in each area; if two areas
        // shared storage, the later mark would replace the earlier one.
        poke(Address{segment, 0x100}, static_cast<uint8_t>(segment >> 8));
    }
    EXPECT_EQ(peek(Address{MONO_SEGMENT, 0x100}), 0xB0);
    EXPECT_EQ(peek(Address{COLOUR_SEGMENT, 0x100}), 0xB8);
    EXPECT_EQ(peek(Address{SHADOW_SEGMENT, 0x100}), 0x90);
    EXPECT_EQ(fixed_area(0xA000), nullptr);
    EXPECT_EQ(fixed_area(0x0000), nullptr);
}

TEST_F(MemoryTest, ProgramAreasGetOwnSegmentsAndExactAddresses) {
    auto* a = static_cast<uint8_t*>(program_alloc(10));
    auto* b = static_cast<uint8_t*>(program_alloc(6));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    const Address a0 = program_address(a);
    const Address b3 = program_address(b + 3);
    EXPECT_EQ(a0.offset, 0);
    EXPECT_EQ(b3.offset, 3);
    EXPECT_NE(a0.segment, b3.segment);
    for (uint16_t fixed : {BIOS_DATA_SEGMENT, MONO_SEGMENT, COLOUR_SEGMENT, SHADOW_SEGMENT, uint16_t{0}})
        EXPECT_NE(a0.segment, fixed);
    // One past the end still resolves to the area, with an offset equal to its size, as long as no
    // other area begins there.
    EXPECT_EQ(program_address(a + 10), (Address{a0.segment, 10}));

    poke_word(Address{a0.segment, 4}, 0x1234);
    EXPECT_EQ(a[4], 0x34);
    EXPECT_EQ(a[5], 0x12);
    program_free(a);
    program_free(b);
}

TEST_F(MemoryTest, BackToBackBuffersResolveToTheAreaHoldingTheByte) {
    // Static, because nothing here takes the registration back and the area must not outlive its
    // bytes.
    static uint8_t storage[16];
    program_register(storage, 8);
    program_register(storage + 8, 8);
    const Address first_end = program_address(storage + 7);
    // storage + 8 is both the end of the first area and the start of the second; the area that
    // holds the byte wins, giving offset 0. storage + 16 is only an end, so it gives offset 8.
    const Address second_start = program_address(storage + 8);
    EXPECT_EQ(second_start.offset, 0);
    EXPECT_NE(second_start.segment, first_end.segment);
    EXPECT_EQ(program_address(storage + 16).offset, 8);
    // Registering again keeps the same area.
    program_register(storage, 8);
    EXPECT_EQ(program_address(storage).segment, first_end.segment);
}

TEST_F(MemoryTest, HeapLimitMakesAllocationFailWithoutAllocating) {
    set_heap_limit(100);
    void* a = program_alloc(60);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(heap_in_use(), 60u);
    // 60 + 41 would be 101, one over the limit; the 40 asked for next reaches exactly 100 and is
    // granted.
    EXPECT_EQ(program_alloc(41), nullptr);
    EXPECT_EQ(heap_in_use(), 60u);
    void* b = program_alloc(40);
    EXPECT_NE(b, nullptr);
    program_free(a);
    program_free(b);
    EXPECT_EQ(heap_in_use(), 0u);
    // Lowered below what is in use: nothing more, no wrap-around.
    void* c = program_alloc(50);
    set_heap_limit(10);
    // With 50 bytes in use and a limit of 10, an unsigned "limit minus use" would wrap to a huge
    // number and let this through.
    EXPECT_EQ(program_alloc(1), nullptr);
    program_free(c);
    EXPECT_EQ(program_alloc(0x10000), nullptr) << "larger than a 16-bit offset reaches";
}

TEST_F(MemoryTest, BootKeepsLiveAreasAndRestoresHeapLimit) {
    void* block = program_alloc(8);
    // The block uses up this limit, so the 1000 bytes granted after the boot show that the limit
    // was lifted.
    set_heap_limit(8);
    boot(MachineConfig{});
    EXPECT_EQ(program_address(block).offset, 0);
    EXPECT_EQ(heap_in_use(), 8u);
    void* more = program_alloc(1000);
    EXPECT_NE(more, nullptr);
    program_free(more);
    program_free(block);
}

using MemoryDeathTest = MachineTest;

TEST_F(MemoryDeathTest, AccessOutsideAProgramAreaStopsTheMachine) {
    auto* block = static_cast<uint8_t*>(program_alloc(4));
    const Address a = program_address(block);
    // The word needs offsets 3 and 4 of a 4-byte area. Its first byte fits, but a program area
    // does not wrap as a fixed segment does.
    EXPECT_DEATH(poke_word(Address{a.segment, 3}, 0), "leave the program area");
    EXPECT_DEATH(peek(Address{a.segment, 4}), "leave the program area");
    EXPECT_DEATH(peek(Address{0x0123, 0}), "holds no memory");
    program_free(block);
}

TEST_F(MemoryDeathTest, ForeignAndFreedPointersStopTheMachine) {
    int local = 0;
    EXPECT_DEATH(program_address(&local), "outside every program area");
    void* block = program_alloc(4);
    // Taken while the block is live, since program_address stops the machine for a pointer outside
    // every area.
    const Address a = program_address(block);
    program_free(block);
    EXPECT_DEATH(program_free(block), "did not give out, or freed twice");
    EXPECT_DEATH(peek(a), "holds no memory");
}
