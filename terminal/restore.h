// Giving the terminal back: a stack of restore actions, one pushed for each
// mode the front-end switches on, and the signal handlers that make every
// way out run it.
#pragma once

using RestoreAction = void (*)();

// `normal` reverses the mode on an ordinary exit; `emergency` does it from a
// crash handler and must be async-signal-safe (null: nothing to do there).
void push_restore(RestoreAction normal, RestoreAction emergency);

// Runs every normal action, newest first, with every signal but the crash
// signals held until they are done. Only the first call does anything.
void restore_terminal();
// The emergency actions, newest first, unless a restore already ran; held
// from signals as above. Async-signal-safe.
void emergency_restore_terminal();

// Termination signals (every signal whose default action ends the process
// other than the crash signals: HUP, INT, QUIT, TERM, PIPE, ALRM, USR1, USR2,
// VTALRM, PROF, XCPU, SYS, TRAP, PWR, IO, STKFLT and the real-time signals)
// only record the signal and wake the key wait, which then restores and ends
// by that signal. Their handler acts at once instead, through the emergency
// actions, when a second one comes before the wait has acted or while
// `act_at_once` says so (a save in progress). Crash signals (SEGV, BUS, FPE,
// ILL, ABRT) run the rescue writer (a crash inside it skips it), the
// emergency actions and the rescue's report, put the previous handler back
// and raise again. SIGWINCH records a redraw request, SIGCONT a resume request
// and a redraw, SIGTSTP a stop request. SIGXFSZ is ignored, so that writing past the file size
// limit fails with EFBIG. A termination signal ignored when the program
// started stays ignored.
// Pre: the terminal's own restore actions are pushed.
void install_signal_handlers(bool (*act_at_once)());

// A descriptor that becomes readable when a signal above arrived; poll it
// with the terminal and call drain_wakeups() after it fired.
int wakeup_fd();
void drain_wakeups();

// The termination signal waiting to be acted on, or 0.
int pending_termination();
// Whether the terminal needs its size read and a full redraw since the last call.
bool take_redraw_request();
// Whether the process was continued after a stop since the last call: the
// terminal modes may have been changed meanwhile.
bool take_resume_request();

// Whether SIGTSTP asked for a stop since the last call.
bool take_stop_request();
// Stops the process as SIGTSTP's default action does and returns once it is
// continued. Pre: the terminal is given back for the time of the stop.
void stop_by_terminal_signal();

// Restores the terminal through the emergency actions (a program ending by a
// signal sends nothing it still had to draw), then ends the process by `sig`
// with its default action.
[[noreturn]] void end_by_signal(int sig);
