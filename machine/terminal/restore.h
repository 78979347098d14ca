// Giving the terminal back: a stack of undo actions, one pushed for each
// mode the front-end switches on, and the signal handlers that make every
// way out run it.
#pragma once

using UndoAction = void (*)();

// `normal` reverses the mode on an ordinary exit; `emergency` does it from a
// crash handler and must be async-signal-safe (null: nothing to do there).
void push_undo(UndoAction normal, UndoAction emergency);

// Runs every normal action, newest first. Only the first call does anything.
void restore_terminal();
// The emergency actions, newest first, unless a restore already ran.
// Async-signal-safe.
void emergency_restore_terminal();

// Termination signals (TERM, HUP, QUIT, INT, PIPE) only record the signal
// and wake the key wait, which then restores and ends by that signal; should
// a second one come before the wait has acted, its handler restores and ends
// at once. Crash signals
// (SEGV, BUS, FPE, ILL, ABRT) restore at once, put the previous handler back
// and raise again. SIGWINCH and SIGCONT record a redraw request.
// Pre: the terminal's own undo actions are pushed.
void install_signal_handlers();

// A descriptor that becomes readable when a signal above arrived; poll it
// with the terminal and call drain_wakeups() after it fired.
int wakeup_fd();
void drain_wakeups();

// The termination signal waiting to be acted on, or 0.
int pending_termination();
// Whether the terminal needs its size read and a full redraw since the last call.
bool take_redraw_request();

// Restores the terminal, then ends the process by `sig` with its default action.
[[noreturn]] void end_by_signal(int sig);
