// The BIOS video and keyboard services and the machine's configuration.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "machine/machine.h"
#include "machine/machine_internal.h"

namespace {

// Answers the program's interrupt calls and holds the state they work on: the configuration, the
// attached front-end, the hardware cursor and the list of announced cell runs. A call is
// dispatched on its interrupt number, then on AH, and works on a copy of the registers that is
// stored back at the end together with a flags word. Key requests go on to the front-end, while
// video requests are answered from the configuration or change the cursor and the list.
// machine_boot replaces all of this state.
constexpr uint8_t VIDEO_INTERRUPT = 0x10;
constexpr uint8_t KEYBOARD_INTERRUPT = 0x16;
constexpr uint16_t FLAG_RESERVED = 0x0002;   // always 1 on the 8086
constexpr uint16_t FLAG_INTERRUPT = 0x0200;

// The hardware cursor as a machine boots.
constexpr HardwareCursor BOOT_CURSOR{0, 0, 0};

MachineConfig config;
MachineFrontEnd* front_end = nullptr;
HardwareCursor cursor = BOOT_CURSOR;
std::vector<Notification> notified;

uint8_t high(uint16_t r) { return static_cast<uint8_t>(r >> 8); }
uint8_t low(uint16_t r) { return static_cast<uint8_t>(r); }
uint16_t with_high(uint16_t r, uint8_t v) { return static_cast<uint16_t>(v << 8 | (r & 0xFF)); }

// The host shows the announced cells: it copies them from its shadow buffer
// to the same offsets of the visible memory.
void host_update(uint16_t segment, uint16_t offset, uint16_t cells) {
    // An announcement of any other segment, or one made without a shadow host, copies nothing; the
    // caller has recorded it already.
    if (!config.shadow_host || segment != SHADOW_SEGMENT) return;
    const uint8_t* shadow = fixed_area(SHADOW_SEGMENT);
    uint8_t* visible = fixed_area(visible_segment());
    uint16_t at = offset;
    // Two bytes per cell. `at` wraps at 16 bits, so a run that passes 0xFFFF goes on at offset 0
    // and stays inside both 64 KiB areas.
    for (uint32_t i = 0; i < cells; ++i) {
        visible[at] = shadow[at];
        at = static_cast<uint16_t>(at + 1);
        visible[at] = shadow[at];
        at = static_cast<uint16_t>(at + 1);
    }
    machine_detail::note_host_writes(visible_segment(), cells);
}

void video_service(RegisterBlock& r) {
    switch (high(r.ax)) {
        case 0x02:
            // DH is the row, DL the column and BH the page; none is checked against the screen, so
            // each can be anything from 0 to 255.
            cursor = HardwareCursor{high(r.dx), low(r.dx), high(r.bx)};
            break;
        case 0x0F:
            // Columns in AH, mode in AL: mode 3 gives 80 << 8 | 3 = 0x5003.
            r.ax = static_cast<uint16_t>(visible_columns() << 8 | config.video_mode);
            r.bx = with_high(r.bx, 0);
            break;
        case 0x12:
            // On a plain adapter BX stays as it was, so a caller still finds 0x10 in BL instead of
            // 3.
            if (low(r.bx) != 0x10 || config.adapter == Adapter::plain) break;
            // BH: 0 colour, 1 monochrome; BL: 3, the largest memory size.
            r.bx = static_cast<uint16_t>((config.video_mode == 7 ? 1 : 0) << 8 | 3);
            break;
        case 0xFE:
            // Without a shadow host ES:DI keeps the address the caller passed in.
            if (!config.shadow_host) break;
            r.es = SHADOW_SEGMENT;
            r.di = 0;
            break;
        case 0xFF:
            notified.push_back(Notification{Address{r.es, r.di}, r.cx});
            host_update(r.es, r.di, r.cx);
            break;
        default:
            break;
    }
}

// Returns whether the zero flag is to be set.
bool keyboard_service(RegisterBlock& r) {
    switch (high(r.ax)) {
        case 0x00:
            if (!front_end) machine_fault("keyboard read with no front-end attached");
            r.ax = front_end->take_key();
            return false;
        case 0x01: {
            uint16_t word = 0;
            // With no key waiting AX keeps its old value, and only the zero flag tells the caller
            // so.
            if (!front_end || !front_end->peek_key(&word)) return true;
            r.ax = word;
            return false;
        }
        default:
            return false;
    }
}

}  // namespace

namespace machine_detail {

MachineFrontEnd* attached_front_end() {
    return front_end;
}

void set_hardware_cursor(int row, int col, int page) {
    cursor = HardwareCursor{row, col, page};
}

}  // namespace machine_detail

uint16_t issue_interrupt(uint8_t number, const RegisterBlock* in, RegisterBlock* out) {
    RegisterBlock r = *in;
    bool zero = false;
    if (number == VIDEO_INTERRUPT) video_service(r);
    else if (number == KEYBOARD_INTERRUPT) zero = keyboard_service(r);
    *out = r;
    // With interrupts enabled and no key waiting, service 0x16/0x01 returns 0x0002 | 0x0200 |
    // 0x0040 = 0x0242.
    uint16_t flags = FLAG_RESERVED;
    if (interrupts_enabled()) flags |= FLAG_INTERRUPT;
    if (zero) flags |= FLAG_ZERO;
    return flags;
}

uint16_t video_interrupt(const RegisterBlock* in, RegisterBlock* out) {
    return issue_interrupt(VIDEO_INTERRUPT, in, out);
}

void machine_boot(const MachineConfig& new_config, MachineFrontEnd* new_front_end) {
    config = new_config;
    front_end = new_front_end;
    // Must come before the EGA byte is written below, because on every boot after the first it
    // zeroes the BIOS data area. Program areas and their heap count survive a boot.
    machine_detail::reset_memory();
    machine_detail::reset_adapter();
    machine_detail::reset_heap_limit();
    machine_detail::reset_display_flags();
    machine_detail::reset_console();
    cursor = BOOT_CURSOR;
    notified.clear();
    // Bit 3 of the EGA information byte: the EGA is not the active display.
    fixed_area(BIOS_DATA_SEGMENT)[EGA_INFO_OFFSET] = config.adapter == Adapter::ega_inactive ? 0x08 : 0x00;
}

const MachineConfig& machine_config() {
    return config;
}

HardwareCursor hardware_cursor() {
    return cursor;
}

uint16_t visible_segment() {
    return config.video_mode == 7 ? MONO_SEGMENT : COLOUR_SEGMENT;
}

int visible_columns() {
    const uint8_t mode = config.video_mode;
    return mode == 0 || mode == 1 || mode >= 0x80 ? 40 : 80;
}

// The reference is to the live list: a later service 0xFF call may move its elements, and a boot
// empties it.
const std::vector<Notification>& notifications() {
    return notified;
}

void clear_notifications() {
    notified.clear();
}

void machine_exit(int status) {
    // exit_program does not return, so std::exit is reached only when no front-end is attached.
    if (front_end) front_end->exit_program(status);
    std::exit(status);
}

void machine_fault(const char* what) {
    static bool faulting = false;
    // A fault inside the front-end's restore must not recurse.
    if (!faulting) {
        faulting = true;
        if (front_end) front_end->emergency_restore();
    }
    std::fprintf(stderr, "screenwright: machine fault: %s\n", what);
    std::fflush(stderr);
    std::abort();
}
