// Real-mode memory: the fixed 64 KiB areas and the program's own areas.
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "machine/machine.h"
#include "machine/machine_internal.h"

namespace {

constexpr uint32_t FIXED_SIZE = 0x10000;
constexpr std::size_t DEFAULT_HEAP_LIMIT = 512 * 1024;
// Program areas are numbered from this range, which holds none of the fixed
// segments; numbers rotate so that a stale address of a freed area does not
// land in the next one at once.
constexpr uint16_t FIRST_PROGRAM_SEGMENT = 0x1000;
constexpr uint16_t LAST_PROGRAM_SEGMENT = 0x8FFF;
// Offsets are 16 bits, and one past the end must still be an offset.
constexpr std::size_t MAX_PROGRAM_AREA = 0xFFFF;

uint8_t bios_data[FIXED_SIZE];
uint8_t mono_memory[FIXED_SIZE];
uint8_t colour_memory[FIXED_SIZE];
uint8_t shadow_memory[FIXED_SIZE];

struct ProgramArea {
    uint8_t* base;
    std::size_t size;
    uint16_t segment;
    bool owned;     // allocated by program_alloc, released by program_free
};

// Never destroyed: areas still live at exit stay reachable, so the leak
// checker does not report the program's own buffers.
std::vector<ProgramArea>& program_areas() {
    static auto* areas = new std::vector<ProgramArea>;
    return *areas;
}

uint16_t next_segment = FIRST_PROGRAM_SEGMENT;
std::size_t heap_limit = DEFAULT_HEAP_LIMIT;
std::size_t heap_used = 0;

bool segment_in_use(uint16_t segment) {
    for (const ProgramArea& a : program_areas())
        if (a.segment == segment) return true;
    return false;
}

uint16_t take_segment() {
    for (uint32_t tries = 0; tries <= LAST_PROGRAM_SEGMENT - FIRST_PROGRAM_SEGMENT; ++tries) {
        const uint16_t candidate = next_segment;
        next_segment = candidate == LAST_PROGRAM_SEGMENT ? FIRST_PROGRAM_SEGMENT
                                                         : static_cast<uint16_t>(candidate + 1);
        if (!segment_in_use(candidate)) return candidate;
    }
    machine_fault("no free segment number for another program area");
}

void fault_outside(const char* what, uint16_t segment, uint32_t offset, uint32_t bytes,
                   uint32_t size) {
    char message[200];
    std::snprintf(message, sizeof message,
                  "%s: %u bytes at %04X:%04X leave the program area of %u bytes", what, bytes,
                  segment, offset, size);
    machine_fault(message);
}

}  // namespace

namespace machine_detail {

Area resolve_area(uint16_t segment) {
    if (uint8_t* fixed = fixed_area(segment)) {
        const bool screen = segment != BIOS_DATA_SEGMENT;
        return Area{fixed, FIXED_SIZE, segment, true, screen};
    }
    for (const ProgramArea& a : program_areas())
        if (a.segment == segment)
            return Area{a.base, static_cast<uint32_t>(a.size), segment, false, false};
    char message[80];
    std::snprintf(message, sizeof message, "access to segment %04X, which holds no memory", segment);
    machine_fault(message);
}

void check_run(const Area& area, uint16_t offset, uint32_t cells, const char* what) {
    if (area.fixed) return;
    const uint32_t bytes = cells * 2;
    if (offset > area.size || bytes > area.size - offset)
        fault_outside(what, area.segment, offset, bytes, area.size);
}

void reset_memory() {
    // The areas start as zero pages that were never touched; clearing them on
    // the first boot would only make 256 KiB resident for nothing.
    static bool booted = false;
    if (!booted) {
        booted = true;
        return;
    }
    std::memset(bios_data, 0, sizeof bios_data);
    std::memset(mono_memory, 0, sizeof mono_memory);
    std::memset(colour_memory, 0, sizeof colour_memory);
    std::memset(shadow_memory, 0, sizeof shadow_memory);
}

void reset_heap_limit() {
    heap_limit = DEFAULT_HEAP_LIMIT;
}

}  // namespace machine_detail

using namespace machine_detail;

uint8_t* fixed_area(uint16_t segment) {
    switch (segment) {
        case BIOS_DATA_SEGMENT: return bios_data;
        case MONO_SEGMENT: return mono_memory;
        case COLOUR_SEGMENT: return colour_memory;
        case SHADOW_SEGMENT: return shadow_memory;
        default: return nullptr;
    }
}

uint8_t peek(Address a) {
    const Area area = resolve_area(a.segment);
    if (!area.fixed && a.offset >= area.size) fault_outside("peek", a.segment, a.offset, 1, area.size);
    return area.base[a.offset];
}

void poke(Address a, uint8_t value) {
    const Area area = resolve_area(a.segment);
    if (!area.fixed && a.offset >= area.size) fault_outside("poke", a.segment, a.offset, 1, area.size);
    area.base[a.offset] = value;
}

uint16_t peek_word(Address a) {
    const Area area = resolve_area(a.segment);
    check_run(area, a.offset, 1, "peek_word");
    return load_word(area, a.offset);
}

void poke_word(Address a, uint16_t value) {
    const Area area = resolve_area(a.segment);
    check_run(area, a.offset, 1, "poke_word");
    store_word(area, a.offset, value);
}

void* program_alloc(std::size_t size) {
    if (size > MAX_PROGRAM_AREA) return nullptr;
    // The limit may have been lowered below what is already in use.
    if (heap_used > heap_limit || size > heap_limit - heap_used) return nullptr;
    // One byte at least, so that every area has an address of its own.
    uint8_t* block = new (std::nothrow) uint8_t[size == 0 ? 1 : size]();
    if (!block) return nullptr;
    program_areas().push_back(ProgramArea{block, size, take_segment(), true});
    heap_used += size;
    return block;
}

void program_free(void* block) {
    if (!block) return;
    std::vector<ProgramArea>& areas = program_areas();
    for (std::size_t i = 0; i < areas.size(); ++i) {
        if (areas[i].base != block) continue;
        if (!areas[i].owned) machine_fault("program_free of a registered buffer the program owns");
        heap_used -= areas[i].size;
        delete[] areas[i].base;
        areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
    machine_fault("program_free of a block that program_alloc did not give out, or freed twice");
}

void program_register(void* block, std::size_t size) {
    if (!block) machine_fault("program_register of a null buffer");
    if (size > MAX_PROGRAM_AREA) machine_fault("program_register of a buffer larger than 65535 bytes");
    for (ProgramArea& a : program_areas()) {
        if (a.base != block) continue;
        if (a.owned) machine_fault("program_register of a block from program_alloc");
        a.size = size;
        return;
    }
    program_areas().push_back(ProgramArea{static_cast<uint8_t*>(block), size, take_segment(), false});
}

Address program_address(const void* p) {
    const auto where = reinterpret_cast<uintptr_t>(p);
    // Buffers can lie back to back: a pointer to the first byte of one is also
    // one past the end of the other, and the area that holds the byte wins.
    const ProgramArea* end_of = nullptr;
    for (const ProgramArea& a : program_areas()) {
        const auto base = reinterpret_cast<uintptr_t>(a.base);
        if (where >= base && where - base < a.size)
            return Address{a.segment, static_cast<uint16_t>(where - base)};
        if (where == base + a.size) end_of = &a;
    }
    if (end_of) return Address{end_of->segment, static_cast<uint16_t>(end_of->size)};
    machine_fault("program_address of a pointer outside every program area");
}

void set_heap_limit(std::size_t bytes) {
    heap_limit = bytes;
}

std::size_t heap_in_use() {
    return heap_used;
}
