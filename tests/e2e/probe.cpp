// Stands in for the painter in the end-to-end tests of the terminal
// front-end: writes video memory through the machine and reads key words
// from the BIOS keyboard service.
//
//   terminal_probe keys     row 1 shows "last=XXXX count=N" for every key word;
//                           F10 exits with status 0
//   terminal_probe screen   all 256 characters in rows 0..15, attribute samples
//                           in row 18, the bottom-right cell set, the cursor at
//                           row 5, column 40; then keys act:
//                             h  cursor off the screen     c  cursor back
//                             m  one cell changes          p  "-83" printed to stdout
//                             f  window_fatal              x  exit status 3
//                             a  abort                     s  segmentation fault
//                             o  machine_fault             F10 exit status 0
//                             r  a scroll region left set, then abort
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "machine/machine.h"
#include "terminal/terminal.h"
#include "window/window.h"

#if defined(__SANITIZE_ADDRESS__)
#define PROBE_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PROBE_SANITIZED 1
#endif
#endif
#ifndef PROBE_SANITIZED
#define PROBE_SANITIZED 0
#endif

namespace {

constexpr uint16_t F10 = key_word(68, 0);

// The attributes of row 18, columns 0..15; the tests keep the same list.
constexpr uint8_t samples[16] = {0x07, 0x17, 0x71, 0x1F, 0x84, 0x13, 0x30, 0x16,
                                 0x08, 0x0C, 0x01, 0x70, 0x0F, 0x00, 0x11, 0x8F};

void put(int row, int col, uint8_t ch, uint8_t attr) {
    const auto offset = static_cast<uint16_t>((row * 80 + col) * 2);
    poke_word({visible_segment(), offset}, static_cast<uint16_t>(attr << 8 | ch));
}

void text(int row, int col, const char* s, uint8_t attr = 0x07) {
    for (; *s; ++s) put(row, col++, static_cast<uint8_t>(*s), attr);
}

void clear() {
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 80; ++c) put(r, c, ' ', 0x07);
}

void set_cursor(int row, int col) {
    RegisterBlock r{};
    r.ax = 0x0200;
    r.dx = static_cast<uint16_t>(row << 8 | col);
    video_interrupt(&r, &r);
}

uint16_t read_word() {
    RegisterBlock r{};
    issue_interrupt(0x16, &r, &r);
    return r.ax;
}

int keys_mode() {
    clear();
    text(0, 0, "probe keys");
    set_cursor(1, 0);
    for (unsigned count = 1;; ++count) {
        const uint16_t word = read_word();
        char line[40];
        std::snprintf(line, sizeof line, "last=%04x count=%-6u", word, count);
        text(1, 0, line);
        if (word == F10) machine_exit(0);
    }
}

int screen_mode() {
    clear();
    for (int b = 0; b < 256; ++b) put(b / 16, b % 16, static_cast<uint8_t>(b), 0x07);
    for (int i = 0; i < 16; ++i) put(18, i, 'X', samples[i]);
    text(0, 20, PROBE_SANITIZED ? "probe screen sanitized" : "probe screen");
    put(24, 0, 'B', 0x07);
    put(24, 79, 'Z', 0x1F);
    set_cursor(5, 40);
    for (;;) {
        switch (read_word()) {
        case F10: machine_exit(0);
        case key_word(35, 'h'): set_cursor(25, 0); break;
        case key_word(46, 'c'): set_cursor(5, 40); break;
        case key_word(50, 'm'): put(20, 0, 'M', 0x70); break;
        case key_word(25, 'p'):
            set_cursor(21, 0);
            console_printf("%d", -83);
            break;
        case key_word(33, 'f'): window_fatal("The window element wn.location must be 0", "");
        case key_word(45, 'x'): machine_exit(3);
        case key_word(30, 'a'): std::abort();
        case key_word(19, 'r'): {
            // A frame cut short after it set a scroll region.
            const int tty = ::open("/dev/tty", O_WRONLY);
            [[maybe_unused]] const ssize_t n = ::write(tty, "\033[5;10r", 7);
            std::abort();
        }
        case key_word(24, 'o'): machine_fault("probe: a fault of the machine");
        case key_word(31, 's'): {
            volatile int* nowhere = reinterpret_cast<volatile int*>(std::strtoul("0", nullptr, 10));
            *nowhere = 1;
            break;
        }
        default: break;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    terminal_start();
    if (argc > 1 && std::strcmp(argv[1], "screen") == 0) return screen_mode();
    return keys_mode();
}
