// The virtual PC: real-mode memory, BIOS services, the adapter's status port,
// the one routine that moves cells to, from and within video memory, and the
// console. What a real terminal adds to it (the mouse, pastes, the clipboard,
// the overlay, the leave route, the rescue writer) is the front-end's door,
// machine/frontend.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// ---------------------------------------------------------------------------
// Registers and interrupts

struct RegisterBlock {
    uint16_t ax, bx, cx, dx, si, di, es, ds;
};

constexpr uint16_t FLAG_ZERO = 0x0040;

// Loads the registers from `in`, runs the service, stores them into `out`
// (which may be `in`) and returns the flags word. Services: 0x10 video
// (0x02, 0x0F, 0x12, 0xFE, 0xFF), 0x16 keyboard (0x00, 0x01). Any other
// number or function leaves the registers as they were.
uint16_t issue_interrupt(uint8_t number, const RegisterBlock* in, RegisterBlock* out);
// issue_interrupt(0x10, in, out).
uint16_t video_interrupt(const RegisterBlock* in, RegisterBlock* out);

// The interrupt flag of the CPU: clear it, set it, and whether it is set.
void disable_interrupts();
void enable_interrupts();
bool interrupts_enabled();

// An I/O port read. Port 0x3DA is the colour adapter's status port: bit 0 is
// 1 during retrace and comes and goes from one read to the next.
uint8_t read_port(uint16_t port);

// ---------------------------------------------------------------------------
// Memory: an area (segment) and a 16-bit offset in it.

struct Address {
    uint16_t segment;
    uint16_t offset;
};

constexpr bool operator==(Address a, Address b) {
    return a.segment == b.segment && a.offset == b.offset;
}

constexpr uint16_t BIOS_DATA_SEGMENT = 0x0040;
constexpr uint16_t MONO_SEGMENT = 0xB000;
constexpr uint16_t COLOUR_SEGMENT = 0xB800;
constexpr uint16_t SHADOW_SEGMENT = 0x9000;   // the host's shadow buffer, when there is one
constexpr uint16_t EGA_INFO_OFFSET = 0x87;    // in BIOS_DATA_SEGMENT

// The BIOS data area, both video areas and the shadow buffer each hold a
// whole 64 KiB, so every 16-bit offset lands in real memory; a word at
// offset 0xFFFF wraps to offset 0, as on the real machine. These four also
// reach program areas (checked against their size). They are set-up and
// inspection access: unlike video_transfer they make no snow, end no retrace
// and count no screen writes.
// peek returns the byte at `a`, poke stores one; the word variants take the
// character byte low and the attribute byte high. A program area's address
// must leave room for the byte or word, else the machine stops.
uint8_t peek(Address a);
void poke(Address a, uint8_t value);
uint16_t peek_word(Address a);
void poke_word(Address a, uint16_t value);

// The 64 KiB behind one of the fixed segments above, for the front-ends.
// Returns null for any other segment.
uint8_t* fixed_area(uint16_t segment);

// Program buffers are areas of their own, exactly as large as asked for.
// `program_alloc` returns null (and allocates nothing) when the machine's
// heap limit would be passed. Transfers into or out of a program area are
// checked against its size: a run that leaves the area stops the machine
// with a diagnostic instead of touching memory it does not own.
void* program_alloc(std::size_t size);
// Releases a block from program_alloc; null is ignored. Any other pointer,
// or a block freed twice, stops the machine.
void program_free(void* block);
// Registers a buffer that the program owns itself (a static array) as an
// area. Registering it again is harmless.
void program_register(void* block, std::size_t size);
// The address of a byte inside a registered program area (or one past its
// end). Any other pointer stops the machine with a diagnostic.
Address program_address(const void* p);
// Limit of the program heap in bytes (default 512 KiB, restored by
// machine_boot); tests lower it to make allocations fail.
void set_heap_limit(std::size_t bytes);
// Bytes of program_alloc blocks not yet freed.
std::size_t heap_in_use();

// Stops the machine: prints the diagnostic on standard error, gives the
// terminal back and aborts. Used for faults that real hardware would turn
// into silent corruption.
[[noreturn]] void machine_fault(const char* what);

// ---------------------------------------------------------------------------
// Video memory transfer

// Display state read by the transfer routine; the window layer owns the rest
// of the display state and sets these at start-up. They are the fields of a
// record with their start values, which machine_boot puts back; the names
// refer to the fields (defined here, so that every use reads the field
// itself).
struct DisplayFlags {
    int16_t display_ready = 0;
    uint8_t snow_check = 0;
    uint8_t shadow_update = 1;
};
extern DisplayFlags display_flags;
inline int16_t& display_ready = display_flags.display_ready;
inline uint8_t& snow_check = display_flags.snow_check;
inline uint8_t& shadow_update = display_flags.shadow_update;

using TransferCode = uint16_t;

// Paths (low byte).
constexpr uint16_t FROM_SCREEN = 0;
constexpr uint16_t TO_SCREEN = 1;
constexpr uint16_t SCREEN_TO_SCREEN = 2;
constexpr uint16_t NO_SCREEN = 3;
// Kinds (high byte).
constexpr uint16_t COPY_CELLS = 0x0000;
constexpr uint16_t COPY_CHARS = 0x0100;
constexpr uint16_t FILL_CELL = 0x0200;

// [where the source lies][where the destination lies], 0 screen, 1 program memory.
extern const uint8_t transfer_paths[2][2];

// The first call of a run only makes `display_ready` non-zero and returns 0;
// every later call moves `count` cells and returns 1.
uint16_t video_transfer(TransferCode code, int16_t count, Address source, Address destination);

// ---------------------------------------------------------------------------
// Console output: the program's standard output.

// While standard output is the console, text goes through a BIOS-style
// teletype into video memory at the hardware cursor (page 0), keeping the
// attributes of the cells; otherwise it goes to standard output unchanged,
// best effort: once a write there fails (EPIPE, ENOSPC, EBADF) nothing more
// is written until the next boot, and the program goes on.
void console_write(const char* text, std::size_t length);
// Formats like printf and writes the result with console_write; returns its
// length, or a negative value when the format fails.
int console_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Whether the program's standard output is the console (the screen), as the
// front-end reports it; false with no front-end attached.
bool stdout_is_console();

// Ends the program with `status`; the front-end gives the terminal back.
[[noreturn]] void machine_exit(int status);

// ---------------------------------------------------------------------------
// Key words: scan code in the high byte, character in the low byte.

// The key word of a scan code and a character.
constexpr uint16_t key_word(uint8_t scan, uint8_t character) {
    return static_cast<uint16_t>(scan << 8 | character);
}

// ---------------------------------------------------------------------------
// The machine as configured by a front-end.

enum class Adapter : uint8_t {
    plain,          // no EGA-class video service
    ega_active,     // EGA-class service, and the EGA is the active display
    ega_inactive,   // EGA-class service, but another adapter is the active display
};

struct MachineConfig {
    uint8_t video_mode = 3;
    Adapter adapter = Adapter::ega_active;
    bool shadow_host = false;   // a multitasking host keeps a shadow buffer
};

struct HardwareCursor {
    int row;
    int col;
    int page;
};

// What the virtual PC itself needs of a front-end: the keys behind the BIOS
// keyboard service, the console, and the way out. The front-ends implement it
// as part of their door (machine/frontend.h).
class MachineFrontEnd {
public:
    virtual ~MachineFrontEnd() = default;
    // Keyboard service 0: blocks until a key word is there and takes it.
    // Whatever else the front-end reports before it is passed over.
    virtual uint16_t take_key() = 0;
    // Keyboard service 1: the waiting key word, left in place, or false.
    // Whatever else the front-end reports before it is passed over.
    virtual bool peek_key(uint16_t* word) = 0;
    // Whether the program's standard output is the console.
    virtual bool stdout_is_console() = 0;
    // Gives the host back and ends the program; must not return.
    [[noreturn]] virtual void exit_program(int status) = 0;
    // Called by machine_fault before it aborts: restore what must be restored.
    virtual void emergency_restore() {}
};

// Resets memory, cursor, retrace, counters, the BIOS data byte and the
// display flags above to a freshly booted machine of this configuration,
// with `front_end` attached. The front-ends boot through front_end_boot
// (machine/frontend.h), which calls this.
void machine_boot(const MachineConfig& config, MachineFrontEnd* front_end);
// The configuration of the last boot.
const MachineConfig& machine_config();

// Where video service 0x02 last put the hardware cursor, or the teletype
// left it.
HardwareCursor hardware_cursor();

// The segment the active display shows: MONO_SEGMENT in mode 7, otherwise
// COLOUR_SEGMENT. The virtual host copies announced cells from the shadow
// buffer to this memory.
uint16_t visible_segment();
// Columns of the active display: 40 in modes 0, 1 and 0x80 and above, else 80.
int visible_columns();

// Counters the headless front-end reports.
struct MachineCounters {
    uint64_t snow_accesses;       // screen accesses outside retrace while snow_check is 1
    uint64_t retrace_waits;       // retrace-synchronised word accesses
    uint64_t screen_writes;       // words written to visible video memory since boot, also
                                  // by the teletype and by the host's copies
};
// The counters since the last boot.
const MachineCounters& machine_counters();

struct Notification {
    Address first;
    uint16_t cells;
};
// Calls of video service 0xFF since boot, in order. With a shadow host the
// call also copies the announced cells from the shadow buffer to the visible
// memory, when ES is SHADOW_SEGMENT.
const std::vector<Notification>& notifications();
// Forgets the calls recorded so far.
void clear_notifications();
