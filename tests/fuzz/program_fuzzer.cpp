// Whole-program fuzzer: the input's bytes become PC key words that drive the
// real program on the virtual PC, from start-up to F10, in a scratch
// directory holding a few text files.
//
// Byte 0 picks the machine: video mode, adapter, shadow host, whether standard
// output is the console, and whether a print spooler exists. Every further
// byte is one key (see key_for_byte). When the input's keys are used up, the
// front-end feeds `drain_keys` over and over: a cycle that leads out of every
// mode and finally reaches F10 in the editor. A run that needs more than
// `max_drain_keys` of them is stuck, and that is a finding.
//
// The fuzzer changes into its scratch directory on the first input: give it
// corpus and artifact paths that are absolute.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "machine/headless.h"
#include "machine/machine.h"

namespace {

constexpr std::size_t max_keys = 4000;
constexpr std::size_t max_drain_keys = 20000;

// Totals over the whole fuzzing session, printed at exit.
uint64_t total_runs = 0;
uint64_t total_keys = 0;

// The keys that do something somewhere in the program; bytes 0x40 and up
// type that character.
constexpr uint16_t special_keys[64] = {
    keys::f(1), keys::f(2), keys::f(3), keys::f(4), keys::f(5), keys::f(6), keys::f(7), keys::f(8),
    keys::f(9), keys::f(10), keys::shift_f(1), keys::shift_f(2), keys::shift_f(3), keys::shift_f(4),
    keys::shift_f(5), keys::shift_f(6), keys::shift_f(7), keys::shift_f(8), keys::shift_f(9),
    keys::shift_f(10), keys::home, keys::up, keys::pgup, keys::left, keys::right, keys::end,
    keys::down, keys::pgdn, keys::ins, keys::del, keys::alt_key(0), keys::alt_key(1),
    keys::alt_key(2), keys::alt_key(3), keys::alt_key(4), keys::alt_key(5), keys::alt_key(6),
    keys::alt_key(7), keys::alt_key(8), keys::alt_key(9), keys::alt_key(10), keys::alt_key(11),
    keys::enter, keys::esc, keys::backspace, keys::tab, keys::ctrl_break, keys::ctrl('k'),
    keys::ch('1'), keys::ch('2'), keys::ch('3'), keys::ch('4'), keys::ch('q'), keys::ch('Q'),
    keys::ch(' '), keys::ch('.'), keys::ch('_'), keys::ch('"'), keys::ch('\\'), keys::ch('%'),
    key_word(30, 0) /* Alt-A */, key_word(21, 0x19) /* Ctrl-Y */, keys::ch('\n'), key_word(44, 0x1A) /* Ctrl-Z */,
};

// Byte 0x7F is Ctrl-P, the command menu, rather than the glyph 127 typed.
uint16_t key_for_byte(uint8_t b) {
    if (b == 0x7F) return keys::ctrl('p');
    return b < 64 ? special_keys[b] : key_word(0, b);
}

// The keys that end every mode, each followed by F10 (Esc by the answer it
// asks for): a key that ends one mode and, pressed again, starts another (F4
// ends character draw and starts it) must not keep F10 off for ever.
const uint16_t drain_keys[] = {
    keys::esc,      keys::ch('q'),    keys::f(10),      keys::ch('y'),    keys::ch('4'),
    keys::f(10),    keys::ch('y'),    keys::ch('3'),    keys::f(10),      keys::ch('y'),
    keys::ch('2'),  keys::f(10),      keys::ch('y'),    keys::f(4),       keys::f(10),
    keys::ch('y'),  keys::f(5),       keys::f(10),      keys::ch('y'),    keys::shift_f(5),
    keys::f(10),    keys::ch('y'),    keys::shift_f(4), keys::f(10),      keys::ch('y'),
    keys::ch('x'),  keys::f(10),      keys::ch('y'),    keys::f(6),       keys::f(10),
    keys::ch('y'),  keys::shift_f(6), keys::f(10),      keys::ch('y'),
};
constexpr std::size_t drain_length = sizeof drain_keys / sizeof drain_keys[0];

class FuzzFrontEnd final : public FrontEnd {
public:
    std::vector<uint16_t> input;
    std::size_t next = 0;
    std::size_t drained = 0;
    bool console = true;

    uint16_t current() {
        if (next < input.size()) return input[next];
        if (drained >= max_drain_keys) {
            std::fprintf(stderr, "program_fuzzer: no way out after %zu drain keys\n", drained);
            std::abort();
        }
        return drain_keys[drained % drain_length];
    }
    uint16_t take_key() override {
        uint16_t word = current();
        if (next < input.size()) ++next; else ++drained;
        ++total_keys;
        return word;
    }
    bool peek_key(uint16_t* word) override {
        *word = current();
        return true;
    }
    // Keys alone: every event is the next key.
    Event take_event() override { return key_event(take_key()); }
    InputKind next_event_kind() override { return InputKind::key; }
    bool event_waiting() override { return true; }
    bool set_clipboard(const std::string&) override { return false; }
    bool stdout_is_console() override { return console; }
    [[noreturn]] void exit_program(int status) override { throw ProgramExit{status}; }
};

std::string scratch_dir;

void remove_all_files() {
    DIR* dir = opendir(".");
    if (!dir) std::abort();
    while (dirent* e = readdir(dir)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        unlink(e->d_name);
    }
    closedir(dir);
}

void write_file(const char* name, const std::string& bytes) {
    FILE* f = std::fopen(name, "wb");
    if (!f) std::abort();
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

void prepare_scratch(bool spooler) {
    remove_all_files();
    write_file("a", "menu\r\n  1. Start\r\n\r\n\xc9\xcd\xbb\r\n");
    write_file("b.txt", std::string(100, 'x') + "\rcr\r\n\x1a" + "after");
    write_file("c", "");
    std::string many;
    for (int i = 0; i < 30; ++i) many += "line " + std::to_string(i) + "\r\n";
    write_file("d.d", many);
    if (spooler) {
        write_file("lp", "#!/bin/sh\nexec /bin/cat >/dev/null\n");
        chmod("lp", 0755);
    }
}

void fuzz_init() {
    char templ[] = "/tmp/screenwright-fuzz-XXXXXX";
    if (!mkdtemp(templ)) std::abort();
    scratch_dir = templ;
    if (chdir(templ) != 0) std::abort();
    // Keep redirected console output and spooler chatter out of the fuzzer's log.
    int devnull = open("/dev/null", O_WRONLY);
    if (devnull < 0 || dup2(devnull, 1) < 0) std::abort();
    close(devnull);
    std::atexit([] {
        std::fprintf(stderr, "program_fuzzer: %llu runs, %llu keys read by the program\n",
                     static_cast<unsigned long long>(total_runs),
                     static_cast<unsigned long long>(total_keys));
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static bool started = false;
    if (!started) {
        fuzz_init();
        started = true;
    }
    if (size == 0) return 0;

    static const uint8_t modes[] = {7, 3, 2, 1, 0, 0x80};
    const uint8_t pick = data[0];
    MachineConfig config;
    config.video_mode = modes[pick % 6];
    config.adapter = static_cast<Adapter>((pick / 6) % 3);
    config.shadow_host = (pick / 18) % 2 != 0;
    const bool console = (pick / 36) % 2 == 0;
    const bool spooler = (pick / 72) % 2 == 0;

    prepare_scratch(spooler);
    setenv("PATH", spooler ? scratch_dir.c_str() : "/nonexistent", 1);

    static FuzzFrontEnd front_end;
    front_end.input.clear();
    front_end.next = 0;
    front_end.drained = 0;
    front_end.console = console;
    bool has_f10 = false;
    for (std::size_t i = 1; i < size && front_end.input.size() < max_keys; ++i) {
        uint16_t word = key_for_byte(data[i]);
        has_f10 = has_f10 || word == keys::f(10);
        front_end.input.push_back(word);
    }
    // Y answers F10's question when the painting has unsaved changes.
    if (!has_f10) front_end.input.insert(front_end.input.end(), {keys::f(10), keys::ch('y')});

    ++total_runs;
    program_reset();
    front_end_boot(config, &front_end);
    int status = -1;
    try {
        program_main();
    } catch (const ProgramExit& e) {
        status = e.status;
    }
    if (status != 0) {
        std::fprintf(stderr, "program_fuzzer: exit status %d\n", status);
        std::abort();
    }
    if (heap_in_use() != 0) {
        std::fprintf(stderr, "program_fuzzer: %zu bytes of program heap still held at exit "
                             "(a window left open)\n", heap_in_use());
        std::abort();
    }
    return 0;
}
