// What the parts of the virtual PC share among themselves. Nothing outside
// machine/ includes this.
#pragma once

#include <cstddef>
#include <cstdint>

#include "machine/machine.h"

namespace machine_detail {

// A memory area resolved from its segment.
struct Area {
    uint8_t* base;
    uint32_t size;      // 0x10000 for the fixed areas
    uint16_t segment;
    bool fixed;         // offsets wrap at 16 bits; otherwise a program area, checked
    bool screen;        // video memory or the shadow buffer
};

// Any segment that is neither fixed nor a live program area stops the machine.
Area resolve_area(uint16_t segment);
// Stops the machine unless `cells` words from `offset` lie inside the area.
// Fixed areas always pass: there the offset wraps.
void check_run(const Area& area, uint16_t offset, uint32_t cells, const char* what);

// Raw word access: no accounting, no bounds check beyond the wrap of the
// fixed areas (callers use check_run first for program areas).
inline uint16_t load_word(const Area& a, uint16_t offset) {
    const uint16_t next = static_cast<uint16_t>(offset + 1);
    return static_cast<uint16_t>(a.base[offset] | a.base[next] << 8);
}
inline void store_word(const Area& a, uint16_t offset, uint16_t value) {
    const uint16_t next = static_cast<uint16_t>(offset + 1);
    a.base[offset] = static_cast<uint8_t>(value);
    a.base[next] = static_cast<uint8_t>(value >> 8);
}

// Book-keeping of one word or byte the program moves to or from an area:
// snow outside retrace, the end of a retrace, writes to visible memory.
void note_access(const Area& area, bool write);
// Words written to `segment` by the BIOS or the host rather than the program.
void note_host_writes(uint16_t segment, uint64_t words);
// One word moved in step with the retrace.
void note_retrace_wait();

void reset_memory();
void reset_adapter();
void reset_heap_limit();
// display_ready, snow_check and shadow_update back to their values at boot.
void reset_display_flags();
// A redirected standard output counts as writable again.
void reset_console();

MachineFrontEnd* attached_front_end();
void set_hardware_cursor(int row, int col, int page);

}  // namespace machine_detail
