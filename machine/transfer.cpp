// video_transfer: every run of cells onto, off or within video memory.
#include "machine/machine.h"
#include "machine/machine_internal.h"

using namespace machine_detail;

// Moves runs of two-byte cells between two memory areas, or repeats one cell along a run.
// video_transfer checks the code and both runs, picks a direction, and passes each word through
// read_cell and write_cell, which wait for a retrace when told to. Flags shared with the rest of
// the program decide whether it waits and whether a video interrupt follows the run.
DisplayFlags display_flags;

void machine_detail::reset_display_flags() {
    display_flags = DisplayFlags{};
}

// First index is the source, second the destination, 0 standing for video memory: [1][0] gives
// TO_SCREEN.
const uint8_t transfer_paths[2][2] = {
    {SCREEN_TO_SCREEN, FROM_SCREEN},
    {TO_SCREEN, NO_SCREEN},
};

namespace {

constexpr uint16_t STATUS_PORT = 0x3DA;
constexpr uint16_t RETRACE_BIT = 0x01;

// Waits for a fresh retrace and leaves interrupts disabled; the caller moves
// its one word and enables them again.
void wait_for_retrace() {
    // Sits out a retrace already under way, whose remainder might be too short for the word.
    while (read_port(STATUS_PORT) & RETRACE_BIT) {
    }
    // Off before the second wait, so that no handler runs between the retrace's start and the
    // access.
    disable_interrupts();
    while (!(read_port(STATUS_PORT) & RETRACE_BIT)) {
    }
}

uint16_t read_cell(const Area& area, uint16_t offset, bool synchronised) {
    if (!synchronised) {
        note_access(area, false);
        return load_word(area, offset);
    }
    wait_for_retrace();
    note_access(area, false);
    const uint16_t word = load_word(area, offset);
    enable_interrupts();
    note_retrace_wait();
    return word;
}

void write_cell(const Area& area, uint16_t offset, uint16_t word, bool synchronised) {
    if (!synchronised) {
        note_access(area, true);
        store_word(area, offset, word);
        return;
    }
    wait_for_retrace();
    note_access(area, true);
    store_word(area, offset, word);
    enable_interrupts();
    note_retrace_wait();
}

uint16_t cell_offset(uint16_t first, int index) {
    return static_cast<uint16_t>(first + 2 * index);
}

}  // namespace

uint16_t video_transfer(TransferCode code, int16_t count, Address source, Address destination) {
    // The call that finds the flag clear only sets it: 0 tells the caller that nothing was moved.
    if (display_ready == 0) {
        display_ready = 1;
        return 0;
    }
    if (count <= 0) return 1;

    const uint16_t path = code & 0xFF;
    const uint16_t kind = code & 0xFF00;
    if (path > NO_SCREEN || (kind != COPY_CELLS && kind != COPY_CHARS && kind != FILL_CELL))
        machine_fault("video_transfer with an unknown transfer code");

    const Area from = resolve_area(source.segment);
    const Area to = resolve_area(destination.segment);
    // A fill reads a single source cell, however long the destination run is.
    check_run(from, source.offset, kind == FILL_CELL ? 1u : static_cast<uint32_t>(count),
              "video_transfer source");
    check_run(to, destination.offset, static_cast<uint32_t>(count), "video_transfer destination");

    // Starts at the far end so that an overlapping source is read before it is overwritten: source
    // 0, destination 2, count 3 writes offsets 6, 4, 2.
    const bool backwards = source.segment == destination.segment &&
                           static_cast<int16_t>(destination.offset) > static_cast<int16_t>(source.offset);
    const bool synchronised = snow_check == 1 && path != NO_SCREEN;
    const bool sync_reads = synchronised && (path == FROM_SCREEN || path == SCREEN_TO_SCREEN);
    const bool sync_writes = synchronised && (path == TO_SCREEN || path == SCREEN_TO_SCREEN);

    const uint16_t first = kind == COPY_CELLS ? 0 : read_cell(from, source.offset, sync_reads);
    for (int step = 0; step < count; ++step) {
        const int i = backwards ? count - 1 - step : step;
        uint16_t word = first;
        if (kind == COPY_CELLS) {
            word = read_cell(from, cell_offset(source.offset, i), sync_reads);
        } else if (kind == COPY_CHARS && i != 0) {
            const uint16_t cell = read_cell(from, cell_offset(source.offset, i), sync_reads);
            // The first cell's high byte goes to the whole run: first 0x1F41 and cell 0x0742 give
            // 0x1F42.
            word = static_cast<uint16_t>((first & 0xFF00) | (cell & 0x00FF));
        }
        write_cell(to, cell_offset(destination.offset, i), word, sync_writes);
    }

    if (!synchronised && shadow_update == 1) {
        RegisterBlock r{};
        r.ax = 0xFF00;
        r.es = destination.segment;
        r.di = destination.offset;
        r.cx = static_cast<uint16_t>(count);
        video_interrupt(&r, &r);
    }
    return 1;
}
