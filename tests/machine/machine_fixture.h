// A freshly booted headless machine with the display state in a known
// condition: the transfer routine past its first call, no snow checking,
// no host announcements.
#pragma once

#include <gtest/gtest.h>

#include "machine/headless.h"
#include "machine/machine.h"

class MachineTest : public ::testing::Test {
protected:
    void SetUp() override { boot(MachineConfig{}); }

    void boot(const MachineConfig& config) {
        headless_boot(config);
        display_ready = 1;
        snow_check = 0;
        shadow_update = 0;
    }

    static Address colour(uint16_t offset) { return Address{COLOUR_SEGMENT, offset}; }
    static Address cell(uint16_t segment, int row, int col) {
        return Address{segment, static_cast<uint16_t>((row * visible_columns() + col) * 2)};
    }
    // A distinct word for every index, so a lost or shifted cell shows.
    static uint16_t pattern(int i) { return static_cast<uint16_t>(0x4100 + i * 0x0101); }
};
