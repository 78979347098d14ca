// The colour adapter's status port, the CPU's interrupt flag and the
// counters that make snow and retrace waits visible.
#include "machine/machine.h"
#include "machine/machine_internal.h"

namespace {

constexpr uint16_t STATUS_PORT = 0x3DA;

// The adapter's and the CPU's state as a machine boots: the one place the
// start values are written; reset_adapter puts a fresh record in place.
struct AdapterState {
    bool next_status_bit = false;
    // After a status read that said "retrace", the next screen word is safe.
    bool in_retrace = false;
    bool interrupt_flag = true;
    MachineCounters counters{};
};

AdapterState adapter;

}  // namespace

namespace machine_detail {

void note_access(const Area& area, bool write) {
    if (area.screen) {
        if (snow_check == 1 && !adapter.in_retrace) ++adapter.counters.snow_accesses;
        adapter.in_retrace = false;
    }
    if (write && area.segment == visible_segment()) ++adapter.counters.screen_writes;
}

void note_host_writes(uint16_t segment, uint64_t words) {
    if (segment == visible_segment()) adapter.counters.screen_writes += words;
}

void note_retrace_wait() {
    ++adapter.counters.retrace_waits;
}

void reset_adapter() {
    adapter = AdapterState{};
}

}  // namespace machine_detail

uint8_t read_port(uint16_t port) {
    if (port != STATUS_PORT) return 0xFF;   // nothing answers: an open bus
    const bool retrace = adapter.next_status_bit;
    adapter.next_status_bit = !adapter.next_status_bit;
    adapter.in_retrace = retrace;
    return retrace ? 1 : 0;
}

void disable_interrupts() {
    adapter.interrupt_flag = false;
}

void enable_interrupts() {
    adapter.interrupt_flag = true;
}

bool interrupts_enabled() {
    return adapter.interrupt_flag;
}

const MachineCounters& machine_counters() {
    return adapter.counters;
}
