// The restore stack that gives the terminal back, and the signal handlers.
#include "terminal/restore.h"

#include "machine/frontend.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

struct RestoreStep {
    RestoreAction normal;
    RestoreAction emergency;
};

constexpr int MAX_RESTORE_STEPS = 16;
RestoreStep restore_stack[MAX_RESTORE_STEPS];
volatile sig_atomic_t restore_count = 0;
volatile sig_atomic_t restored = 0;

// The signals whose default action ends the process, crash signals apart
// (signal(7)); the real-time signals are added where they are installed.
constexpr int termination_signals[] = {
    SIGTERM, SIGHUP,  SIGQUIT, SIGINT,  SIGPIPE,  SIGALRM, SIGUSR1, SIGUSR2,
    SIGVTALRM, SIGPROF, SIGXCPU, SIGSYS, SIGTRAP, SIGPWR,  SIGIO,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};
constexpr int crash_signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

template <typename F>
void for_each_termination_signal(F f) {
    for (int sig : termination_signals) f(sig);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) f(sig);
}

struct sigaction previous[NSIG];
bool installed[NSIG];
volatile sig_atomic_t termination = 0;
volatile sig_atomic_t redraw = 0;
volatile sig_atomic_t resumed = 0;
volatile sig_atomic_t stop_asked = 0;
bool (*urgent)() = nullptr;
int wake_pipe[2] = {-1, -1};
// Set by a handler before it writes to the pipe: without it the pipe is
// empty and draining it would be a read for nothing on every key.
volatile sig_atomic_t wake_pending = 0;

void wake() {
    if (wake_pipe[1] < 0) return;
    wake_pending = 1;
    const int saved = errno;
    const char byte = 0;
    // A full pipe already holds a wake-up; the result does not matter.
    [[maybe_unused]] ssize_t n = write(wake_pipe[1], &byte, 1);
    errno = saved;
}

void default_and_raise(int sig) {
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(sig, &dfl, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(sig);
}

void on_termination(int sig) {
    if (termination != 0 || (urgent != nullptr && urgent())) {
        // Asked twice while the program did not come back to the key wait,
        // or in the middle of something that must be undone at once (the
        // emergency actions do that): do not wait for it any longer.
        emergency_restore_terminal();
        run_rescue_writer();
        tell_rescue();
        default_and_raise(sig);
        _exit(128 + sig);
    }
    termination = sig;
    wake();
}

volatile sig_atomic_t crashing = 0;

void on_crash(int sig) {
    // The work is kept while the program's screen is still up: what gives
    // the terminal back could fail too. A crash inside the rescue itself
    // comes back here (the signal is let through for the rescue's time) and
    // only gives the terminal back.
    if (!crashing) {
        crashing = 1;
        sigset_t own;
        sigemptyset(&own);
        sigaddset(&own, sig);
        sigset_t old;
        sigprocmask(SIG_UNBLOCK, &own, &old);
        run_rescue_writer();
        sigprocmask(SIG_SETMASK, &old, nullptr);
    }
    emergency_restore_terminal();
    tell_rescue();
    // The previous handler (or the default action) gets the signal: a fault
    // repeats when this handler returns, a raised signal is delivered then
    // (the signal is held while this handler runs), so that a previous
    // handler sees the program's own frame.
    sigaction(sig, &previous[sig], nullptr);
    raise(sig);
}

void on_redraw(int) {
    redraw = 1;
    wake();
}

void on_stop(int) {
    stop_asked = 1;
    wake();
}

void on_continue(int) {
    resumed = 1;
    redraw = 1;
    wake();
}

// `mask`: the signals held while the handler runs besides its own.
void install(int sig, void (*handler)(int), int flags, const sigset_t& mask) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sa.sa_mask = mask;
    sa.sa_flags = flags;
    if (sigaction(sig, &sa, &previous[sig]) == 0) installed[sig] = true;
}

void put_back_handlers() {
    for (int sig = 1; sig < NSIG; ++sig) {
        if (installed[sig]) sigaction(sig, &previous[sig], nullptr);
        installed[sig] = false;
    }
}

}  // namespace

void push_restore(RestoreAction normal, RestoreAction emergency) {
    if (restore_count >= MAX_RESTORE_STEPS) std::abort();
    restore_stack[restore_count] = {normal, emergency};
    restore_count = restore_count + 1;
}

namespace {

// Every signal but the crash signals waits while the terminal is restored:
// a second signal in the middle of the restore would otherwise end the
// process with the terminal half given back. `restored` is set only once
// the actions have run, so a crash inside them still gets the emergency ones.
void run_actions(bool emergency) {
    sigset_t hold;
    sigfillset(&hold);
    for (int sig : crash_signals) sigdelset(&hold, sig);
    sigset_t old;
    sigprocmask(SIG_BLOCK, &hold, &old);
    if (!restored) {
        for (int i = restore_count - 1; i >= 0; --i) {
            const RestoreAction action = emergency ? restore_stack[i].emergency : restore_stack[i].normal;
            if (action) action();
        }
        restored = 1;
    }
    sigprocmask(SIG_SETMASK, &old, nullptr);
}

}  // namespace

void restore_terminal() { run_actions(false); }

void emergency_restore_terminal() { run_actions(true); }

void install_signal_handlers(bool (*act_at_once)()) {
    urgent = act_at_once;
    if (wake_pipe[0] < 0 && pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        wake_pipe[0] = wake_pipe[1] = -1;
    }
    // A termination handler that acts at once must not be cut short by
    // another termination signal: they all wait until it is done.
    sigset_t hold;
    sigfillset(&hold);
    for (int sig : crash_signals) sigdelset(&hold, sig);
    sigset_t none;
    sigemptyset(&none);
    for_each_termination_signal([&](int sig) {
        struct sigaction old {};
        // Ignored by whoever started us (nohup, a background job): kept so.
        if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) return;
        install(sig, on_termination, SA_RESTART, hold);
    });
    for (int sig : crash_signals) {
        struct sigaction sa {};
        sa.sa_handler = on_crash;
        sigemptyset(&sa.sa_mask);
        // Not put back on exit: a crash during the ending must still restore.
        sigaction(sig, &sa, &previous[sig]);
    }
    install(SIGWINCH, on_redraw, SA_RESTART, none);
    install(SIGCONT, on_continue, SA_RESTART, none);
    // Ours, not the terminal library's: a stop gives the terminal back first,
    // and where no shell would ever continue us it is not taken at all.
    install(SIGTSTP, on_stop, SA_RESTART, none);
    // An over-limit write then fails with EFBIG, and the save says so.
    install(SIGXFSZ, SIG_IGN, 0, none);
    push_restore(put_back_handlers, nullptr);
}

int wakeup_fd() { return wake_pipe[0]; }

void drain_wakeups() {
    // A handler runs whole between two steps here: before the test its flags
    // are set by the time they are read, after the read its byte stays in
    // the pipe and ends the next wait.
    if (!wake_pending) return;
    wake_pending = 0;
    char buf[64];
    while (wake_pipe[0] >= 0 && read(wake_pipe[0], buf, sizeof buf) > 0) {
    }
}

int pending_termination() { return termination; }

bool take_redraw_request() {
    if (!redraw) return false;
    redraw = 0;
    return true;
}

bool take_stop_request() {
    if (!stop_asked) return false;
    stop_asked = 0;
    return true;
}

void stop_by_terminal_signal() {
    struct sigaction ours {};
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    if (sigaction(SIGTSTP, &dfl, &ours) != 0) return;
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTSTP);
    sigset_t old;
    sigprocmask(SIG_UNBLOCK, &set, &old);
    // The process stops here, within raise, until a SIGCONT.
    raise(SIGTSTP);
    sigprocmask(SIG_SETMASK, &old, nullptr);
    sigaction(SIGTSTP, &ours, nullptr);
}

bool take_resume_request() {
    if (!resumed) return false;
    resumed = 0;
    return true;
}

void end_by_signal(int sig) {
    emergency_restore_terminal();
    run_rescue_writer();
    tell_rescue();
    default_and_raise(sig);
    _exit(128 + sig);
}
