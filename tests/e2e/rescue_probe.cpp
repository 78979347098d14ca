// Stands in for the painter in the end-to-end test of the writer that keeps
// the work when the program ends abruptly: registers one that appends
// "kept" to the file $RESCUE_PROBE_FILE names, shows "rescue probe", then
// reads key words:
//   f  window_fatal    x  exit status 3    F10  exit status 0
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

#include "machine/machine.h"
#include "terminal/terminal.h"
#include "window/window.h"

namespace {

constexpr uint16_t F10 = key_word(68, 0);

const char* kept_file = nullptr;

void keep() {
    const int fd = ::open(kept_file, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return;
    [[maybe_unused]] const ssize_t n = ::write(fd, "kept\n", 5);
    ::close(fd);
}

uint16_t read_word() {
    RegisterBlock r{};
    issue_interrupt(0x16, &r, &r);
    return r.ax;
}

}  // namespace

int main() {
    kept_file = std::getenv("RESCUE_PROBE_FILE");
    if (kept_file == nullptr) return 2;
    terminal_start();
    set_rescue_writer({keep, nullptr});
    const char* title = "rescue probe";
    for (int i = 0; title[i] != '\0'; ++i)
        poke_word({visible_segment(), static_cast<uint16_t>(i * 2)}, static_cast<uint16_t>(0x0700 | title[i]));
    for (;;) {
        switch (read_word()) {
        case F10: machine_exit(0);
        case key_word(33, 'f'): window_fatal("The window element wn.location must be 0", "");
        case key_word(45, 'x'): machine_exit(3);
        default: break;
        }
    }
}
