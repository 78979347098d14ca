// Runs the painter on the headless machine with N typed keys and then F10
// and Y, so
// that an instruction counter sees start-up, N keys and shut-down. Two runs
// with different N give the cost of one key by difference.
//
// Usage: typing_driver N
// The keys cycle through a line of text and Enter, so the cursor walks the
// painting area as a user typing would, rather than sitting on one cell.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "editor/editor.h"
#include "machine/headless.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s KEYS\n", argv[0]);
        return 2;
    }
    char* end = nullptr;
    const long n = std::strtol(argv[1], &end, 10);
    if (*end != '\0' || n < 0) {
        std::fprintf(stderr, "%s: not a key count: %s\n", argv[0], argv[1]);
        return 2;
    }

    headless_boot();
    headless_set_stdout_console(false);
    const std::string line = "The quick brown fox jumps over the lazy dog 0123456789 <>[]{}";
    for (long i = 0; i < n; ++i) {
        const std::size_t k = static_cast<std::size_t>(i) % (line.size() + 1);
        headless_push_key(k == line.size() ? keys::enter : keys::ch(line[k]));
    }
    // F10 asks before leaving a painting with unsaved changes; Y leaves.
    headless_push_keys({keys::f(10), keys::ch('y')});

    int status = -1;
    try {
        program_main();
    } catch (const ProgramExit& e) {
        status = e.status;
    }
    // A run that stopped early would make the per-key figure meaningless.
    if (status != 0 || headless_keys_pending() != 0) {
        std::fprintf(stderr, "%s: exit status %d with %zu keys left\n", argv[0], status,
                     headless_keys_pending());
        return 1;
    }
    return 0;
}
