// The program's standard output: a BIOS-style teletype while it is the
// console, the host's standard output otherwise.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "machine/machine.h"
#include "machine/machine_internal.h"

namespace {

constexpr int ROWS = 25;
constexpr uint16_t BLANK = 0x0720;

// The screen memory the teletype writes: the program's (the shadow buffer
// under a host) and, under a host, the visible memory as well, since the
// BIOS writes there without announcing anything.
struct Teletype {
    uint8_t* memory[2];
    int planes;
    int cols;

    void put(int row, int col, uint8_t character) {
        const std::size_t at = static_cast<std::size_t>(row * cols + col) * 2;
        for (int p = 0; p < planes; ++p) memory[p][at] = character;
        machine_detail::note_host_writes(visible_segment(), 1);
    }

    void scroll() {
        const std::size_t row_bytes = static_cast<std::size_t>(cols) * 2;
        for (int p = 0; p < planes; ++p) {
            uint8_t* m = memory[p];
            std::memmove(m, m + row_bytes, row_bytes * (ROWS - 1));
            uint8_t* bottom = m + row_bytes * (ROWS - 1);
            for (int c = 0; c < cols; ++c) {
                bottom[2 * c] = static_cast<uint8_t>(BLANK);
                bottom[2 * c + 1] = static_cast<uint8_t>(BLANK >> 8);
            }
        }
        machine_detail::note_host_writes(visible_segment(), static_cast<uint64_t>(ROWS * cols));
    }
};

// The console's state as a machine boots: the one place the start values are
// written; reset_console puts a fresh record in place.
struct ConsoleState {
    // Set by the first write to a redirected standard output that failed: the
    // reader has gone or the disk is full, and later codes would fail as well.
    bool stdout_lost = false;
};

ConsoleState console;

// SIGPIPE is held for this write alone: a reader that has gone makes it fail
// with EPIPE instead of ending the program with its painting. A SIGPIPE that
// was pending before stays pending.
void write_stdout(const char* text, std::size_t length) {
    if (console.stdout_lost) return;
    std::fflush(stdout);
    sigset_t pipe_only;
    sigemptyset(&pipe_only);
    sigaddset(&pipe_only, SIGPIPE);
    sigset_t old;
    sigprocmask(SIG_BLOCK, &pipe_only, &old);
    sigset_t pending;
    const bool was_pending = sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE);
    while (length > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, text, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            console.stdout_lost = true;
            break;
        }
        text += n;
        length -= static_cast<std::size_t>(n);
    }
    if (console.stdout_lost && !was_pending) {
        const struct timespec now {};
        (void)sigtimedwait(&pipe_only, nullptr, &now);
    }
    sigprocmask(SIG_SETMASK, &old, nullptr);
}

void teletype(const char* text, std::size_t length) {
    const bool host = machine_config().shadow_host;
    Teletype t{{fixed_area(host ? SHADOW_SEGMENT : visible_segment()), fixed_area(visible_segment())},
               host ? 2 : 1, visible_columns()};
    const HardwareCursor start = hardware_cursor();
    int row = start.row;
    int col = start.col;

    auto next_row = [&] {
        if (++row >= ROWS) {
            t.scroll();
            row = ROWS - 1;
        }
    };
    for (std::size_t i = 0; i < length; ++i) {
        const auto byte = static_cast<uint8_t>(text[i]);
        switch (byte) {
            case '\a':
                break;
            case '\b':
                if (col > 0) --col;
                break;
            case '\r':
                col = 0;
                break;
            case '\n':
                next_row();
                break;
            default:
                // A cursor parked past the last column or below the screen
                // (the window layer does not clamp it) is brought back first.
                if (col >= t.cols) {
                    col = 0;
                    next_row();
                }
                if (row >= ROWS) {
                    t.scroll();
                    row = ROWS - 1;
                }
                t.put(row, col, byte);
                if (++col == t.cols) {
                    col = 0;
                    next_row();
                }
                break;
        }
    }
    machine_detail::set_hardware_cursor(row, col, start.page);
}

}  // namespace

bool stdout_is_console() {
    MachineFrontEnd* front_end = machine_detail::attached_front_end();
    return front_end != nullptr && front_end->stdout_is_console();
}

void console_write(const char* text, std::size_t length) {
    if (stdout_is_console()) {
        teletype(text, length);
        return;
    }
    write_stdout(text, length);
}

void machine_detail::reset_console() { console = ConsoleState{}; }

int console_printf(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    std::va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    if (length < 0) {
        va_end(again);
        return length;
    }
    std::vector<char> text(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(text.data(), text.size(), format, again);
    va_end(again);
    console_write(text.data(), static_cast<std::size_t>(length));
    return length;
}
