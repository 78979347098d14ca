// The undo stack that gives the terminal back, and the signal handlers.
#include "machine/terminal/restore.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

struct Undo {
    UndoAction normal;
    UndoAction emergency;
};

constexpr int MAX_UNDO = 16;
Undo undo_stack[MAX_UNDO];
volatile sig_atomic_t undo_count = 0;
volatile sig_atomic_t restored = 0;

constexpr int termination_signals[] = {SIGTERM, SIGHUP, SIGQUIT, SIGINT, SIGPIPE};
constexpr int crash_signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int redraw_signals[] = {SIGWINCH, SIGCONT};

struct sigaction previous[NSIG];
volatile sig_atomic_t termination = 0;
volatile sig_atomic_t redraw = 0;
int wake_pipe[2] = {-1, -1};

void wake() {
    if (wake_pipe[1] < 0) return;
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
    if (termination != 0) {
        // Asked twice while the program did not come back to the key wait:
        // do not wait for it any longer.
        emergency_restore_terminal();
        default_and_raise(sig);
        _exit(128 + sig);
    }
    termination = sig;
    wake();
}

void on_crash(int sig) {
    emergency_restore_terminal();
    // The previous handler (or the default action) gets the signal: a fault
    // repeats when this handler returns, a raised signal is delivered then.
    sigaction(sig, &previous[sig], nullptr);
    raise(sig);
}

void on_redraw(int) {
    redraw = 1;
    wake();
}

void install(int sig, void (*handler)(int), int flags) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = flags;
    sigaction(sig, &sa, &previous[sig]);
}

}  // namespace

void push_undo(UndoAction normal, UndoAction emergency) {
    if (undo_count >= MAX_UNDO) std::abort();
    undo_stack[undo_count] = {normal, emergency};
    undo_count = undo_count + 1;
}

void restore_terminal() {
    if (restored) return;
    restored = 1;
    for (int i = undo_count - 1; i >= 0; --i) {
        if (undo_stack[i].normal) undo_stack[i].normal();
    }
}

void emergency_restore_terminal() {
    if (restored) return;
    restored = 1;
    for (int i = undo_count - 1; i >= 0; --i) {
        if (undo_stack[i].emergency) undo_stack[i].emergency();
    }
}

void install_signal_handlers() {
    if (wake_pipe[0] < 0 && pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        wake_pipe[0] = wake_pipe[1] = -1;
    }
    for (int sig : termination_signals) install(sig, on_termination, SA_RESTART);
    for (int sig : crash_signals) install(sig, on_crash, 0);
    for (int sig : redraw_signals) install(sig, on_redraw, SA_RESTART);
    push_undo(
        [] {
            for (int sig : termination_signals) sigaction(sig, &previous[sig], nullptr);
            for (int sig : redraw_signals) sigaction(sig, &previous[sig], nullptr);
        },
        nullptr);
}

int wakeup_fd() { return wake_pipe[0]; }

void drain_wakeups() {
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

void end_by_signal(int sig) {
    restore_terminal();
    default_and_raise(sig);
    _exit(128 + sig);
}
