// The terminal front-end: terminal_start, and the keys and signals served while the program waits.
#include "terminal/terminal.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <clocale>
#include <csignal>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/host.h"
#include "machine/frontend.h"
#include "terminal/frame_writer_caps.h"
#include "terminal/key_input.h"
#include "terminal/restore.h"
#include "terminal/screen_output.h"
#include "terminal/terminfo_keys.h"

namespace {

int tty_fd = -1;
struct termios saved_modes;
SCREEN* screen = nullptr;
FILE* tty_out = nullptr;
FILE* tty_in = nullptr;

// What the emergency restore writes: the terminal's own strings for leaving
// keypad mode, resetting attributes and colours, showing the cursor and
// leaving the alternate screen, prepared while it is safe to call terminfo.
char emergency_bytes[512];
std::size_t emergency_length = 0;
// What puts the program's screen modes back after a stop: the alternate
// screen and keypad mode. Together with program_modes.
std::string resume_bytes;
// A terminal without an alternate screen keeps the painting on its screen
// after the end: the terminal's clear, sent last, takes it away.
std::string exit_clear;
struct termios program_modes;
bool have_program_modes = false;
// Set while a frame is being written: a terminal that stops reading holds
// the program in that write, so a termination signal must act at once.
volatile sig_atomic_t writing_frame = 0;
// Set when the terminal did not take the ending's bytes within the bound:
// nothing may wait for it to drain any more.
volatile sig_atomic_t output_stuck = 0;

// How long the ending waits for a terminal that does not read its output.
constexpr int RESTORE_BOUND_MS = 500;

std::string* collecting = nullptr;

int collect_byte(int c) {
    if (collecting != nullptr) {
        *collecting += static_cast<char>(c);
    } else if (emergency_length < sizeof emergency_bytes) {
        emergency_bytes[emergency_length++] = static_cast<char>(c);
    }
    return c;
}

// The terminal's string for `cap`, or null when its entry lacks or cancels it.
const char* cap_string(const char* cap) {
    const char* s = tigetstr(cap);
    return s == reinterpret_cast<char*>(-1) ? nullptr : s;
}

void collect(std::initializer_list<const char*> caps) {
    for (const char* cap : caps)
        if (const char* s = cap_string(cap)) {
            // Without padding, as the frames go: a terminal on a pty needs
            // none, and the terminal library would pad with NULs where it
            // has no screen of its own.
            std::string bytes;
            append_unpadded(bytes, s);
            for (char c : bytes) collect_byte(static_cast<unsigned char>(c));
        }
}

bool has_capability(const char* cap) {
    const char* s = cap_string(cap);
    return s != nullptr && *s != '\0';
}

// A frame cut short may leave a scroll region set. An ANSI terminal's "CSI r"
// without numbers makes the whole screen the region whatever its size now;
// other terminals would need the size at the end, so they get nothing.
void collect_scroll_region_reset() {
    const char* csr = cap_string("csr");
    if (csr == nullptr || std::strncmp(csr, "\033[", 2) != 0) return;
    for (const char c : {'\033', '[', 'r'}) collect_byte(c);
}

// Mouse reports (button events, SGR form) and bracketed paste, for a
// terminal whose entry says it reports the mouse; paste also where the entry
// names its paste brackets. Empty for the others.
std::string input_modes_on;
std::string input_modes_off;

void prepare_input_modes() {
    const bool mouse = has_capability("kmous") || has_capability("XM");
    if (mouse) {
        input_modes_on = "\033[?1002h\033[?1006h";
        input_modes_off = "\033[?1006l\033[?1002l";
    }
    if (mouse || has_capability("BE")) {
        input_modes_on += "\033[?2004h";
        input_modes_off += "\033[?2004l";
    }
}

// Whether the terminal takes OSC 52 (a request to set the clipboard): its
// entry names the request (Ms), or it is a terminal known to (tmux passes it
// on, with set-clipboard on).
const char* clipboard_request = nullptr;
bool clipboard_known = false;

void prepare_clipboard() {
    clipboard_request = cap_string("Ms");
    const char* term = std::getenv("TERM");
    const std::string t = term != nullptr ? term : "";
    for (const char* known : {"xterm", "tmux", "foot", "alacritty", "kitty", "wezterm"})
        if (t.rfind(known, 0) == 0) clipboard_known = true;
    if (std::getenv("TMUX") != nullptr) clipboard_known = true;
    if (clipboard_request != nullptr && *clipboard_request != '\0') clipboard_known = true;
}

std::string base64(const std::string& bytes) {
    static constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        uint32_t v = 0;
        for (std::size_t k = 0; k < 3; ++k)
            v = v << 8 | (k < n ? static_cast<uint8_t>(bytes[i + k]) : 0u);
        for (std::size_t k = 0; k < 4; ++k) out += k <= n ? digits[(v >> (18 - 6 * k)) & 0x3F] : '=';
    }
    return out;
}

void prepare_emergency_bytes() {
    for (char c : input_modes_off) collect_byte(static_cast<unsigned char>(c));
    collect({"rmkx", "sgr0", "op", "cnorm"});
    collect_scroll_region_reset();
    collect({"rmcup"});
    collecting = &resume_bytes;
    collect({"smcup", "smkx"});
    resume_bytes += input_modes_on;
    if (!has_capability("rmcup")) {
        collecting = &exit_clear;
        collect({"clear"});
        collecting = nullptr;
        collect({"clear"});
    }
    collecting = nullptr;
}

int elapsed_ms(const struct timespec& since) {
    struct timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int>((now.tv_sec - since.tv_sec) * 1000 + (now.tv_nsec - since.tv_nsec) / 1000000);
}

// Async-signal-safe. Sends what the terminal takes within RESTORE_BOUND_MS
// and gives up on the rest.
void send_bounded(const char* data, std::size_t size) {
    const int flags = fcntl(tty_fd, F_GETFL);
    if (flags >= 0) fcntl(tty_fd, F_SETFL, flags | O_NONBLOCK);
    struct timespec start {};
    clock_gettime(CLOCK_MONOTONIC, &start);
    while (size > 0) {
        const ssize_t n = write(tty_fd, data, size);
        if (n > 0) {
            data += n;
            size -= static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) break;
        const int left = RESTORE_BOUND_MS - elapsed_ms(start);
        if (left <= 0) {
            output_stuck = 1;
            break;
        }
        pollfd p{tty_fd, POLLOUT, 0};
        if (poll(&p, 1, left) < 0 && errno != EINTR) break;
    }
    if (flags >= 0) fcntl(tty_fd, F_SETFL, flags);
}

// Async-signal-safe. What an ending by a signal sends: whatever the
// terminal has not read yet is dropped, so that the restoring bytes are the
// next it reads and no full output queue holds them back.
void emergency_leave() {
    tcflush(tty_fd, TCOFLUSH);
    send_bounded(emergency_bytes, emergency_length);
}

// Whether the terminal takes output within the bound: the terminal library
// writes its ending with blocking writes.
bool terminal_takes_output() {
    pollfd p{tty_fd, POLLOUT, 0};
    int n;
    do {
        n = poll(&p, 1, RESTORE_BOUND_MS);
    } while (n < 0 && errno == EINTR);
    return n > 0 && (p.revents & POLLOUT) != 0;
}

void put_back_saved_modes(int when) {
    tcsetattr(tty_fd, output_stuck ? TCSANOW : when, &saved_modes);
}

// A stop (SIGSTOP, or anything else) lets the shell take the terminal back
// into its own modes: put ours back, then redraw everything.
void resume_modes() {
    if (have_program_modes) tcsetattr(tty_fd, TCSADRAIN, &program_modes);
    [[maybe_unused]] ssize_t n = write(tty_fd, resume_bytes.data(), resume_bytes.size());
}

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "screenwright: %s\n", what);
    std::exit(1);
}

// Whether a job-control shell can continue us after a stop: some process
// of our group has a parent in another group of the same session. The walk
// follows our own ancestors within the group, which is where a shell that
// started us stands.
bool group_is_orphaned() {
    const pid_t group = getpgrp();
    const pid_t session = getsid(0);
    pid_t parent = getppid();
    for (int depth = 0; depth < 64 && parent > 1; ++depth) {
        const pid_t parent_group = getpgid(parent);
        if (parent_group < 0) return true;
        if (parent_group != group) return getsid(parent) != session;
        char path[40];
        std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(parent));
        FILE* f = std::fopen(path, "r");
        if (f == nullptr) return true;
        char line[512];
        const bool got = std::fgets(line, sizeof line, f) != nullptr;
        std::fclose(f);
        const char* close = got ? std::strrchr(line, ')') : nullptr;
        int grandparent = 0;
        if (close == nullptr || std::sscanf(close + 1, " %*c %d", &grandparent) != 1) return true;
        parent = grandparent;
    }
    return true;
}

// SIGTSTP: the terminal goes back to the shell for the time of the stop;
// SIGCONT then brings our modes back and redraws. Without a shell to
// continue us the request is ignored and the screen stays as it is.
void stop_for_shell() {
    if (group_is_orphaned()) return;
    emergency_leave();
    tcsetattr(tty_fd, TCSANOW, &saved_modes);
    stop_by_terminal_signal();
}

// Whether frames go out through the front-end's own writer (a UTF-8 locale
// and a terminal that addresses its cursor): then ncurses is never started
// and the terminfo entry alone serves.
bool direct = false;
int term_rows = 0;
int term_cols = 0;

void read_terminal_size() {
    struct winsize ws {};
    if (ioctl(tty_fd, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return;
    term_rows = ws.ws_row;
    term_cols = ws.ws_col;
    if (!direct) resizeterm(ws.ws_row, ws.ws_col);
}

// Acts on what signals asked for since the last key call.
void serve_signals() {
    if (int sig = pending_termination()) end_by_signal(sig);
    if (take_stop_request()) stop_for_shell();
    if (take_resume_request()) resume_modes();
    if (take_redraw_request()) {
        read_terminal_size();
        if (!direct) clearok(curscr, TRUE);
        screen_resize(term_rows, term_cols);
    }
}

// Keys typed, clicks and pastes made while the terminal is too small were
// made blind: only F10, which leaves, still counts. With a leave route F10
// leaves from here, whatever the program waits in, after the question when
// there is unsaved work; without one it reaches the program.
void drop_blind_keys() {
    constexpr uint16_t F10 = key_word(68, 0);
    while (screen_notice_showing() && event_available()) {
        const Event& event = event_front();
        const bool key = event.kind == InputKind::key;
        const auto character = static_cast<uint8_t>(event.word & 0xFF);
        if (screen_asking()) {
            const bool yes = key && (character == 'Y' || character == 'y');
            event_pop();
            screen_ask(nullptr);
            if (yes) leave_route().leave();
            continue;
        }
        if (!key || event.word != F10) {
            event_pop();
            continue;
        }
        const LeaveRoute& route = leave_route();
        if (route.leave == nullptr) return;
        event_pop();
        if (route.unsaved != nullptr && route.unsaved())
            screen_ask(route.question);
        else
            route.leave();
    }
}

void flush_frame() {
    writing_frame = 1;
    screen_flush();
    writing_frame = 0;
}

[[noreturn]] void terminal_gone() {
    // Nobody is left to read the screen: end as a hang-up does.
    end_by_signal(SIGHUP);
}

// Serves signals and reads the terminal until `ready` says the queue holds
// what the caller wants.
void wait_until(bool (*ready)()) {
    for (;;) {
        // Drained before the flags are looked at: a signal after this
        // point leaves a wake-up for the wait below.
        drain_wakeups();
        serve_signals();
        drop_blind_keys();
        if (ready()) return;
        if (!key_read_ready()) terminal_gone();
        drop_blind_keys();
        if (ready()) return;
        flush_frame();
        if (!key_wait(wakeup_fd())) terminal_gone();
    }
}

// Reads what the terminal has sent without waiting; whether `ready` then
// says the queue holds what the caller wants.
bool peek(bool (*ready)()) {
    serve_signals();
    drop_blind_keys();
    if (!ready() && !key_read_ready()) terminal_gone();
    drop_blind_keys();
    if (ready()) return true;
    flush_frame();
    return false;
}

class TerminalFrontEnd final : public FrontEnd {
public:
    uint16_t take_key() override {
        wait_until(key_available);
        const uint16_t word = key_front();
        key_pop();
        return word;
    }

    Event take_event() override {
        wait_until(event_available);
        Event event = event_front();
        event_pop();
        return event;
    }

    InputKind next_event_kind() override {
        wait_until(event_available);
        return event_front().kind;
    }

    bool peek_key(uint16_t* word) override {
        if (!peek(key_available)) return false;
        *word = key_front();
        return true;
    }

    bool event_waiting() override { return peek(event_available); }

    bool set_clipboard(const std::string& text) override {
        if (!clipboard_known) return false;
        const std::string data = base64(text);
        std::string request;
        if (clipboard_request != nullptr && *clipboard_request != '\0') {
            if (const char* s = tiparm(clipboard_request, "c", data.c_str())) request = s;
        }
        if (request.empty()) request = "\033]52;c;" + data + "\a";
        // Between frames, never inside one.
        flush_frame();
        send_bounded(request.data(), request.size());
        return !output_stuck;
    }

    bool stdout_is_console() override { return isatty(STDOUT_FILENO) == 1; }

    [[noreturn]] void exit_program(int status) override {
        restore_terminal();
        if (status != 0) {
            run_rescue_writer();
            tell_rescue();
        }
        std::exit(status);
    }

    void emergency_restore() override { restore_terminal(); }
};

TerminalFrontEnd front_end;

void open_terminal() {
    tty_fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (tty_fd < 0 || !isatty(tty_fd)) fail("needs a terminal: /dev/tty cannot be opened");
    if (tcgetattr(tty_fd, &saved_modes) != 0) fail("needs a terminal: /dev/tty cannot be opened");
    // Pushed first, so it runs last, after ncurses has had its say.
    push_restore([] { put_back_saved_modes(TCSADRAIN); }, [] { put_back_saved_modes(TCSANOW); });
}

// Loads the terminal's terminfo entry, or ends the program saying why.
void load_entry() {
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == '\0') fail("needs a terminal: TERM is not set");
    // The entry is tried on its own first: a failing newterm leaves memory
    // behind that nothing can release.
    int setup_error = 0;
    if (setupterm(nullptr, tty_fd, &setup_error) != OK) {
        std::fprintf(stderr, "screenwright: needs a terminal it knows: TERM=%s has no terminfo entry\n", term);
        std::exit(1);
    }
    if (cap_string("cup") == nullptr) {
        std::fprintf(stderr, "screenwright: needs a terminal that can move its cursor: TERM=%s cannot\n", term);
        std::exit(1);
    }
}

// The restore actions of the terminal's modes and the input modes switched
// on; `leave` gives the terminal back its own screen and keypad modes.
void push_mode_restores(RestoreAction leave) {
    prepare_input_modes();
    prepare_clipboard();
    prepare_emergency_bytes();
    // Runs after the ending, once the attributes are reset.
    push_restore(
        [] {
            if (!output_stuck) send_bounded(exit_clear.data(), exit_clear.size());
        },
        nullptr);
    push_restore(leave, emergency_leave);
    // Before the ending; the emergency bytes begin with the same.
    push_restore(
        [] {
            if (!output_stuck) send_bounded(input_modes_off.data(), input_modes_off.size());
        },
        nullptr);
    send_bounded(input_modes_on.data(), input_modes_on.size());
}

void start_curses() {
    const char* term = std::getenv("TERM");
    del_curterm(cur_term);
    // Close-on-exec like tty_fd: no program started later may hold the terminal.
    const int in_fd = fcntl(tty_fd, F_DUPFD_CLOEXEC, 0);
    tty_out = fdopen(tty_fd, "w");
    tty_in = in_fd >= 0 ? fdopen(in_fd, "r") : nullptr;
    if (tty_out == nullptr || tty_in == nullptr) fail("needs a terminal: /dev/tty cannot be opened");
    screen = newterm(nullptr, tty_out, tty_in);
    if (screen == nullptr) {
        std::fprintf(stderr, "screenwright: needs a terminal it knows: TERM=%s cannot be started\n", term);
        std::exit(1);
    }
    set_term(screen);
    push_mode_restores([] {
        // A terminal that does not read gets the emergency ending, which
        // gives up after a bound, instead of the library's blocking one.
        if (!terminal_takes_output()) {
            output_stuck = 1;
            emergency_leave();
            return;
        }
        endwin();
        std::fflush(tty_out);
    });
    // Raw: Ctrl-C, Ctrl-S, Ctrl-Q and Ctrl-Z are keys, not signals or flow control.
    raw();
    noecho();
    nonl();
    // Output is never held back for typeahead: the keys are read elsewhere.
    typeahead(-1);
    // Keypad mode makes the terminal send what its terminfo entry names.
    keypad(stdscr, TRUE);
    leaveok(stdscr, FALSE);
    scrollok(stdscr, FALSE);
    have_program_modes = tcgetattr(tty_fd, &program_modes) == 0;
    term_rows = LINES;
    term_cols = COLS;
}

void append_string(std::string& out, const char* cap) {
    if (const char* s = cap_string(cap)) append_unpadded(out, s);
}

// What the ending sends where ncurses never ran: the default colours, the
// cursor to the last row's start (where the shell goes on, when the
// terminal has no screen of its own to go back to), the terminal's own
// screen and keypad mode back.
void leave_terminfo_only() {
    if (!terminal_takes_output()) {
        output_stuck = 1;
        emergency_leave();
        return;
    }
    std::string ending;
    append_string(ending, "op");
    if (const char* cup = cap_string("cup"))
        if (const char* s = tiparm(cup, term_rows - 1, 0)) append_unpadded(ending, s);
    append_string(ending, "rmcup");
    append_string(ending, "rmkx");
    send_bounded(ending.data(), ending.size());
}

// The terminal's modes set as ncurses' raw(), noecho() and nonl() set
// them, and the start-up it sends (alternate screen, the whole screen as the
// scroll region, plain attributes, no insert mode, automatic margins,
// keypad mode, the default colours), from the terminfo entry alone.
void start_terminfo_only() {
    push_mode_restores(leave_terminfo_only);
    struct termios modes = saved_modes;
    // Raw: Ctrl-C, Ctrl-S, Ctrl-Q and Ctrl-Z are keys, not signals or flow control.
    modes.c_lflag &= static_cast<tcflag_t>(~(ICANON | ISIG | IEXTEN | ECHO | ECHONL));
    modes.c_iflag &= static_cast<tcflag_t>(~(IXON | BRKINT | PARMRK | ICRNL));
    modes.c_oflag &= static_cast<tcflag_t>(~ONLCR);
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    tcsetattr(tty_fd, TCSADRAIN, &modes);
    have_program_modes = tcgetattr(tty_fd, &program_modes) == 0;
    term_rows = tigetnum("lines") > 0 ? tigetnum("lines") : 24;
    term_cols = tigetnum("cols") > 0 ? tigetnum("cols") : 80;
    read_terminal_size();
    std::string start;
    append_string(start, "smcup");
    if (const char* csr = cap_string("csr"))
        if (const char* s = tiparm(csr, 0, term_rows - 1)) append_unpadded(start, s);
    for (const char* cap : {"sgr0", "rmir", "smam", "smkx", "op"}) append_string(start, cap);
    send_bounded(start.data(), start.size());
}

// The colours of the terminal as ncurses' has_colors() and start_color()
// find them, from the entry alone: false where it has none.
bool entry_colours(int* colours, int* pairs) {
    *colours = tigetnum("colors");
    *pairs = tigetnum("pairs");
    if (*colours < 0 || *pairs < 0) return false;
    const auto both = [](const char* a, const char* b) { return cap_string(a) != nullptr && cap_string(b) != nullptr; };
    return both("setaf", "setab") || both("setf", "setb") || cap_string("scp") != nullptr;
}

}  // namespace

void terminal_start() {
    std::setlocale(LC_ALL, "");
    const bool unicode = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    open_terminal();
    load_entry();
    direct = unicode;
    if (direct)
        start_terminfo_only();
    else
        start_curses();

    MachineConfig config;
    ColourDepth depth = ColourDepth::mono;
    // NO_COLOR keeps colour off altogether: start_color() is not called.
    const bool colour_wanted = !no_colour_asked(std::getenv("NO_COLOR"));
    int colours = 0;
    int pairs = 0;
    if (colour_wanted && direct && entry_colours(&colours, &pairs))
        depth = colour_depth(colours, pairs);
    else if (colour_wanted && !direct && has_colors() && start_color() == OK)
        depth = colour_depth(COLORS, COLOR_PAIRS);
    if (depth != ColourDepth::mono) {
        config.video_mode = 3;
        config.adapter = Adapter::ega_active;
    } else {
        config.video_mode = 7;
        config.adapter = Adapter::plain;
    }
    config.shadow_host = false;

    screen_start(depth, unicode, direct, tty_fd, term_rows, term_cols);
    key_input_start(tty_fd, terminfo_decoder_config());
    install_signal_handlers([] { return writing_frame != 0 || host_save_in_progress(); });
    // Newest first: a save cut short by a signal is rolled back before anything else.
    push_restore(host_emergency_roll_back, host_emergency_roll_back);
    std::atexit(restore_terminal);
    front_end_boot(config, &front_end);
}
