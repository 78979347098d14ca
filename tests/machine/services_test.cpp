/*
 * Exercises the headless machine at its lowest level: register blocks sent through the video and
 * keyboard interrupts, the status port, the interrupt flag, boot, fault and exit. A test starts
 * from the fixture's boot and boots again when it needs another mode, adapter or shadow host. It
 * then fills a register block, issues the interrupt and checks both the returned registers and the
 * machine state behind them, such as video memory, cursor, key queue and recorded notifications.
 */
#include <cstdint>
#include <cstdio>
#include <ostream>

#include "machine_fixture.h"

namespace {

using ServicesTest = MachineTest;

// The output block starts zeroed, so a register the service does not write back shows as 0. The
// input is taken by value, which leaves the caller's block intact for comparison.
RegisterBlock call(uint8_t number, RegisterBlock r, uint16_t* flags = nullptr) {
    RegisterBlock out{};
    const uint16_t f = issue_interrupt(number, &r, &out);
    if (flags) *flags = f;
    return out;
}

bool same(const RegisterBlock& a, const RegisterBlock& b) {
    return a.ax == b.ax && a.bx == b.bx && a.cx == b.cx && a.dx == b.dx && a.si == b.si &&
           a.di == b.di && a.es == b.es && a.ds == b.ds;
}

// Eight different nonzero values, so a register that is cleared or swapped with another fails the
// comparison.
constexpr RegisterBlock filled{0x1111, 0x2222, 0x3333, 0x4444, 0x5555, 0x6666, 0x7777, 0x8888};

TEST_F(ServicesTest, GetModeReportsModeAndColumns) {
    struct Case {
        uint8_t mode;
        uint8_t columns;
        uint16_t segment;
    } cases[] = {{7, 80, MONO_SEGMENT},   {3, 80, COLOUR_SEGMENT}, {2, 80, COLOUR_SEGMENT},
                 {1, 40, COLOUR_SEGMENT}, {0, 40, COLOUR_SEGMENT}, {0x80, 40, COLOUR_SEGMENT},
                 {0xFF, 40, COLOUR_SEGMENT}, {0x13, 80, COLOUR_SEGMENT}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        boot(MachineConfig{c.mode, Adapter::plain, false});
        RegisterBlock r = filled;
        r.ax = 0x0F00;
        const RegisterBlock out = call(0x10, r);
        // Columns return in AH and the mode in AL: 80 columns in mode 7 give 0x5007. The mode
        // comes back unchanged even for 0x80 and 0xFF.
        EXPECT_EQ(out.ax, c.columns << 8 | c.mode);
        EXPECT_EQ(out.bx, 0x0022) << "BH is the active page, 0";
        EXPECT_EQ(out.cx, r.cx);
        EXPECT_EQ(visible_columns(), c.columns);
        EXPECT_EQ(visible_segment(), c.segment);
    }
}

// The stream operator lets SCOPED_TRACE name the failing case. The casts to int make the mode
// print as a number, since a uint8_t would print as a character.
struct EgaCase {
    Adapter adapter;
    uint8_t mode;
    uint16_t bx;
    uint8_t info;
    friend std::ostream& operator<<(std::ostream& os, const EgaCase& c) {
        return os << "adapter " << int(c.adapter) << ", mode " << int(c.mode);
    }
};

TEST_F(ServicesTest, EgaInformationPerAdapter) {
    // A plain adapter leaves BX as passed, 0xFF10, which is how a caller tells that nothing
    // answered. With an EGA, BH is 1 in mode 7 and 0 in mode 3, whether or not the EGA is active;
    // only the information byte differs.
    const EgaCase cases[] = {
        {Adapter::plain, 3, 0xFF10, 0x00},        {Adapter::plain, 7, 0xFF10, 0x00},
        {Adapter::ega_active, 3, 0x0003, 0x00},   {Adapter::ega_active, 7, 0x0103, 0x00},
        {Adapter::ega_inactive, 3, 0x0003, 0x08}, {Adapter::ega_inactive, 7, 0x0103, 0x08},
    };
    for (const EgaCase& c : cases) {
        SCOPED_TRACE(c);
        boot(MachineConfig{c.mode, c.adapter, false});
        RegisterBlock r = filled;
        r.ax = 0x1200;
        r.bx = 0xFF10;
        EXPECT_EQ(call(0x10, r).bx, c.bx);
        EXPECT_EQ(peek(Address{BIOS_DATA_SEGMENT, EGA_INFO_OFFSET}), c.info);
        r.bx = 0xFF20;
        EXPECT_EQ(call(0x10, r).bx, 0xFF20) << "only subfunction 0x10 answers";
    }
}

TEST_F(ServicesTest, ShadowBufferQuery) {
    for (bool host : {false, true}) {
        SCOPED_TRACE(host);
        boot(MachineConfig{3, Adapter::ega_active, host});
        RegisterBlock r = filled;
        r.ax = 0xFE00;
        r.es = COLOUR_SEGMENT;
        r.di = 0;
        const RegisterBlock out = call(0x10, r);
        // Without a host the address comes back as it was passed; with one, only the segment
        // changes.
        EXPECT_EQ(out.es, host ? SHADOW_SEGMENT : COLOUR_SEGMENT);
        EXPECT_EQ(out.di, 0);
        EXPECT_EQ(out.cx, r.cx);
    }
}

TEST_F(ServicesTest, UpdateCopiesExactlyTheAnnouncedCells) {
    boot(MachineConfig{3, Adapter::ega_active, true});
    for (int col = 0; col < 20; ++col) poke_word(cell(SHADOW_SEGMENT, 2, col), pattern(col));
    RegisterBlock r = filled;
    r.ax = 0xFF00;
    r.es = SHADOW_SEGMENT;
    // DI is a byte offset while CX counts cells: row 2, column 5 is (2 * 80 + 5) * 2 = 330, and 3
    // cells cover columns 5 to 7.
    r.di = cell(SHADOW_SEGMENT, 2, 5).offset;
    r.cx = 3;
    call(0x10, r);
    for (int col = 0; col < 20; ++col) {
        SCOPED_TRACE(col);
        const bool announced = col >= 5 && col < 8;
        EXPECT_EQ(peek_word(cell(COLOUR_SEGMENT, 2, col)), announced ? pattern(col) : 0);
    }
    // This must be an ASSERT, because the next lines index the first element.
    ASSERT_EQ(notifications().size(), 1u);
    EXPECT_EQ(notifications()[0].first, (Address{SHADOW_SEGMENT, r.di}));
    EXPECT_EQ(notifications()[0].cells, 3);

    // An announcement of memory outside the shadow buffer copies nothing.
    r.es = COLOUR_SEGMENT;
    // Column 10 was not copied above and its shadow cell holds a nonzero pattern, so a wrong copy
    // would show. The call is still recorded, which brings the count to 2.
    r.di = cell(COLOUR_SEGMENT, 2, 10).offset;
    call(0x10, r);
    EXPECT_EQ(peek_word(cell(COLOUR_SEGMENT, 2, 10)), 0);
    EXPECT_EQ(notifications().size(), 2u);
}

TEST_F(ServicesTest, UpdateWithoutHostOnlyRecords) {
    poke_word(cell(SHADOW_SEGMENT, 0, 0), 0x0741);
    RegisterBlock r = filled;
    r.ax = 0xFF00;
    r.es = SHADOW_SEGMENT;
    r.di = 0;
    r.cx = 1;
    call(0x10, r);
    EXPECT_EQ(screen_char(0, 0), 0);
    EXPECT_EQ(notifications().size(), 1u);
    clear_notifications();
    EXPECT_TRUE(notifications().empty());
}

TEST_F(ServicesTest, SetCursorTakesUnsignedBytes) {
    RegisterBlock r = filled;
    r.ax = 0x0200;
    r.bx = 0x0300;
    // DH 0xC8 is row 200 and DL 0x4F is column 79. Read as a signed byte the row would be -56; it
    // is also kept without clamping to the screen.
    r.dx = 0xC84F;
    const RegisterBlock out = call(0x10, r);
    EXPECT_TRUE(same(out, r));
    const HardwareCursor c = hardware_cursor();
    EXPECT_EQ(c.row, 200);
    EXPECT_EQ(c.col, 79);
    EXPECT_EQ(c.page, 3);
}

TEST_F(ServicesTest, KeyboardTakeAndPeek) {
    headless_push_keys({keys::f(1), keys::ch('a')});
    uint16_t flags = 0;
    RegisterBlock r = filled;
    r.ax = 0x0100;
    RegisterBlock out = call(0x16, r, &flags);
    EXPECT_EQ(out.ax, keys::f(1));
    EXPECT_EQ(flags & FLAG_ZERO, 0);
    EXPECT_EQ(headless_keys_pending(), 2u) << "peek leaves the key in place";

    r.ax = 0x0000;
    EXPECT_EQ(call(0x16, r).ax, keys::f(1));
    EXPECT_EQ(call(0x16, r).ax, keys::ch('a'));

    r.ax = 0x0100;
    out = call(0x16, r, &flags);
    EXPECT_NE(flags & FLAG_ZERO, 0);
    // With no key waiting, the zero flag is set and AX keeps the value passed in.
    EXPECT_EQ(out.ax, 0x0100);

    r.ax = 0x0000;
    // Taking from an empty queue throws instead of waiting, so a test that runs out of keys ends
    // rather than hangs.
    EXPECT_THROW(call(0x16, r), KeysExhausted);
}

TEST_F(ServicesTest, OtherServicesLeaveRegistersAlone) {
    struct Case {
        uint8_t number;
        uint16_t ax;
    } cases[] = {{0x10, 0x0E41}, {0x10, 0x0600}, {0x16, 0x0200}, {0x21, 0x4C00}, {0x13, 0x0000}};
    for (const Case& c : cases) {
        // The interrupt number sits above the 16 bits of AX, so one integer identifies the case.
        SCOPED_TRACE(c.number * 0x10000 + c.ax);
        RegisterBlock r = filled;
        r.ax = c.ax;
        EXPECT_TRUE(same(call(c.number, r), r));
    }
    EXPECT_EQ(screen_char(0, 0), 0);
}

TEST_F(ServicesTest, OutputBlockMayBeTheInputBlock) {
    boot(MachineConfig{7, Adapter::plain, false});
    RegisterBlock r = filled;
    r.ax = 0x0F00;
    // Input and output are the same block, so the service has to read what it needs before it
    // writes results.
    issue_interrupt(0x10, &r, &r);
    EXPECT_EQ(r.ax, 0x5007);
    EXPECT_EQ(r.dx, filled.dx);
}

// The bit flips on every read, so a loop polling for either level finishes.
TEST_F(ServicesTest, StatusPortBitComesAndGoes) {
    uint8_t previous = read_port(0x3DA) & 1;
    for (int i = 0; i < 6; ++i) {
        const uint8_t bit = read_port(0x3DA) & 1;
        EXPECT_NE(bit, previous);
        previous = bit;
    }
}

TEST_F(ServicesTest, InterruptFlag) {
    EXPECT_TRUE(interrupts_enabled());
    disable_interrupts();
    EXPECT_FALSE(interrupts_enabled());
    enable_interrupts();
    EXPECT_TRUE(interrupts_enabled());
}

TEST_F(ServicesTest, BootResetsTheMachineAndItsDisplayFlags) {
    poke_word(colour(100), 0x0741);
    RegisterBlock r = filled;
    r.ax = 0x0200;
    r.dx = 0x0505;
    call(0x10, r);
    r.ax = 0xFF00;
    call(0x10, r);
    snow_check = 1;
    video_transfer(NO_SCREEN | COPY_CELLS, 1, colour(100), colour(0));
    // Proves the counter is nonzero beforehand; otherwise the zero expected after the boot would
    // show nothing.
    ASSERT_EQ(machine_counters().snow_accesses, 2u);
    disable_interrupts();
    // These flags, with snow_check above, are set to the opposite of what boot should leave.
    display_ready = 1;
    shadow_update = 0;
    // Calls headless_boot directly, because the fixture's boot overwrites the three display flags
    // and would hide their boot values.
    headless_boot(MachineConfig{7, Adapter::plain, false});
    EXPECT_EQ(machine_counters().snow_accesses, 0u);
    EXPECT_EQ(machine_counters().screen_writes, 0u);
    EXPECT_TRUE(interrupts_enabled());
    EXPECT_EQ(fixed_area(COLOUR_SEGMENT)[100], 0);
    EXPECT_EQ(hardware_cursor().row, 0);
    EXPECT_EQ(hardware_cursor().col, 0);
    EXPECT_TRUE(notifications().empty());
    EXPECT_EQ(machine_config().video_mode, 7);
    EXPECT_EQ(display_ready, 0);
    EXPECT_EQ(snow_check, 0);
    EXPECT_EQ(shadow_update, 1);
}

// A minimal front-end whose restore hook leaves a line on stderr for the death test to match.
class RestoringFrontEnd final : public MachineFrontEnd {
public:
    uint16_t take_key() override { return 0; }
    bool peek_key(uint16_t*) override { return false; }
    bool stdout_is_console() override { return true; }
    [[noreturn]] void exit_program(int status) override { throw ProgramExit{status}; }
    void emergency_restore() override { std::fputs("terminal restored\n", stderr); }
};

using ServicesDeathTest = ServicesTest;

TEST_F(ServicesDeathTest, FaultRestoresTheFrontEndThenAborts) {
    static RestoringFrontEnd front_end;
    machine_boot(MachineConfig{}, &front_end);
    // The pattern fixes the order: the restore line must come before the fault message.
    EXPECT_DEATH(machine_fault("test fault"), "terminal restored\n.*machine fault: test fault");
}

TEST_F(ServicesTest, ExitReachesTheFrontEnd) {
    try {
        machine_exit(3);
        FAIL() << "machine_exit returned";
    } catch (const ProgramExit& e) {
        EXPECT_EQ(e.status, 3);
    }
}

}  // namespace
