#!/usr/bin/env python3
"""Signals, limits and things that could hang, on the real painter: every
signal whose default action ends a process gives the terminal back and ends
the painter by that signal; a file size limit makes a save fail with its
message instead of killing the painter; a stop and a continue leave the
keys working at once; F8 of a FIFO and a print spooler that never ends give
the painter back."""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

import harness
from harness import Session

UTF8 = {"LANG": "C.UTF-8"}


def terminating_signals():
    names = ["SIGHUP", "SIGINT", "SIGQUIT", "SIGTERM", "SIGPIPE", "SIGALRM", "SIGUSR1", "SIGUSR2",
             "SIGVTALRM", "SIGPROF", "SIGXCPU", "SIGSYS", "SIGTRAP", "SIGPWR", "SIGIO", "SIGSTKFLT"]
    sigs = [getattr(signal, n) for n in names if hasattr(signal, n)]
    return sigs + [signal.SIGRTMIN, signal.SIGRTMIN + 1, signal.SIGRTMAX]


def wait_editor(s: Session) -> None:
    s.wait_editor()


def proc_stat(pid: int):
    with open(f"/proc/{pid}/stat") as f:
        text = f.read()
    # The fields after the command name, which may hold spaces.
    return text[text.rindex(")") + 2:].split()


class Signals(unittest.TestCase):
    def start(self, argv=None, **kw) -> Session:
        s = Session(argv or harness.painter(), env=kw.pop("env", UTF8), **kw)
        self.addCleanup(s.close)
        s.wait_started()
        return s

    def test_every_terminating_signal_restores_the_terminal(self):
        for sig in terminating_signals():
            with self.subTest(signal=int(sig)):
                s = self.start()
                s.type("painted")
                s.wait_row(0, "painted")
                s.kill(sig)
                self.assertEqual(s.wait_exit(), 128 + sig)
                s.assert_restored()

    def test_a_terminal_without_alternate_screen_is_cleared(self):
        # F10 clears the screen itself; a signal ends the painter with the
        # painting still shown.
        for sig in (signal.SIGTERM, signal.SIGUSR1):
            with self.subTest(signal=sig.name):
                s = self.start(env={**UTF8, "TERM": "vt100"})
                s.type("painted")
                s.wait_row(0, "painted")
                s.kill(sig)
                self.assertEqual(s.wait_exit(), 128 + sig)
                s.wait_for("e2e: after")
                with open(os.path.join(s.dir, "stty.before")) as f, open(os.path.join(s.dir, "stty.after")) as g:
                    self.assertEqual(f.read(), g.read())
                self.assertFalse(any("painted" in row or "INSTRUCT" in row for row in s.screen()), s.dump())

    def test_a_file_size_limit_fails_the_save_and_keeps_the_old_file(self):
        s = Session(["sh", "-c", 'ulimit -f 1 && exec "$0"', *harness.painter()], env=UTF8)
        self.addCleanup(s.close)
        work = s.workdir
        with open(os.path.join(work, "big.txt"), "wb") as f:
            for i in range(23):
                f.write(f"{i:02} ".encode() + b"x" * 70 + b"\r\n")
        old = b"the old file\r\n"
        with open(os.path.join(work, "old.txt"), "wb") as f:
            f.write(old)
        s.wait_started()
        s.give_file_name("F8", "big.txt")
        s.wait_row(22, "22 xxx")
        s.give_file_name("F9", "old.txt")
        s.wait_row(17, "File exists.")
        s.type("2")
        s.wait_row(17, 'Could not write "old.txt".')
        # Row 18 comes after row 17 in the dialog's frame.
        s.wait_row(18, "File too large")
        with open(os.path.join(work, "old.txt"), "rb") as f:
            self.assertEqual(f.read(), old)
        self.assertEqual(sorted(os.listdir(work)), ["big.txt", "old.txt"])
        s.type("x")
        wait_editor(s)
        s.leave()
        self.assertEqual(s.wait_exit(), 0)
        s.assert_restored()

    def test_a_standard_output_that_fails_keeps_the_painter_running(self):
        # The codes of keys without a command go to standard output.
        cases = {"a pipe whose reader has gone": 'set -o pipefail; "$0" | true',
                 "a full disk": 'exec "$0" >/dev/full'}
        for what, script in cases.items():
            with self.subTest(what):
                s = self.start(["bash", "-c", script, *harness.painter()])
                s.keys("F11", "M-q", "S-F11")
                s.type("still here")
                s.wait_row(0, "still here")
                s.leave()
                self.assertEqual(s.wait_exit(), 0)
                s.assert_restored()

    def test_keys_act_at_once_after_a_stop_and_continue(self):
        s = self.start()
        s.kill(signal.SIGSTOP)
        s.wait_until(lambda: proc_stat(s.pid)[0] == "T", "the painter stopped")
        # What a job-control shell does while the painter is stopped.
        tty = s.pane_format("#{pane_tty}")
        subprocess.run(["stty", "-F", tty, "sane"], check=True)
        s.kill(signal.SIGCONT)
        s.type("typed")
        s.wait_row(0, "typed")
        # Ctrl-C is a key again (it clears the screen), not a signal.
        s.keys("C-c")
        s.wait_until(lambda: "typed" not in s.row(0), "Ctrl-C clearing the screen")
        s.leave()
        self.assertEqual(s.wait_exit(), 0)
        s.assert_restored()

    def test_esc_ends_a_save_to_a_fifo_that_takes_nothing(self):
        # F9 writes with the status line open; F7 with it closed, so that
        # the wait opens one of its own and closes it again.
        for key, after_replace in [("F9", []), ("F7", ["t:draw", "Enter"])]:
            with self.subTest(key):
                s = self.start()
                harness.full_fifo(self, s.workdir)
                s.type("painted")
                s.give_file_name(key, "fifo")
                s.wait_row(17, "File exists.")
                s.type("2")
                for k in after_replace:
                    s.type(k[2:]) if k.startswith("t:") else s.keys(k)
                s.wait_row(24, "Waiting for the reader of fifo: Esc gives up.")
                s.keys("Escape")
                start = time.monotonic()
                # Only Esc ends the wait this way: without it the painter
                # gives up after 10 s, saying that it took nothing for 10 seconds.
                s.wait_row(18, "Stopped on Esc; the rest was not written.")
                print(f"{key}: the dialog back {time.monotonic() - start:.2f} s after Esc", file=sys.stderr)
                self.assertIn('Could not write "fifo".', s.row(17))
                s.type("x")
                wait_editor(s)
                s.wait_row(24, "F1 FOR HELP")
                self.assertEqual(s.row(0)[:7], "painted")
                s.leave()
                self.assertEqual(s.wait_exit(), 0)
                s.assert_restored()

    def test_loading_a_fifo_is_refused_at_once(self):
        s = self.start()
        os.mkfifo(os.path.join(s.workdir, "fifo"))
        s.give_file_name("F8", "fifo")
        s.wait_row(17, 'Cannot open "fifo".')
        s.wait_row(18, "It is a FIFO, not a regular file.")
        s.type("x")
        s.wait_row(16, "Enter File Name:")
        s.keys("Escape")
        s.wait_row(21, "Press Q to quit")
        s.type("q")
        wait_editor(s)
        s.leave()
        self.assertEqual(s.wait_exit(), 0)
        s.assert_restored()

    def test_a_spooler_that_never_ends_is_left_to_itself(self):
        bin_dir = os.path.join(tempfile.mkdtemp(prefix="sw-lp-"), "bin")
        os.mkdir(bin_dir)
        pids = os.path.join(bin_dir, "pids")
        with open(os.path.join(bin_dir, "lp"), "w") as f:
            f.write(f"#!/bin/sh\necho $$ >> {pids}\nexec sleep 100000\n")
        os.chmod(os.path.join(bin_dir, "lp"), 0o755)
        s = self.start(env={**UTF8, "PATH": f"{bin_dir}:/usr/bin:/bin"})

        def spoolers():
            if not os.path.exists(pids):
                return []
            with open(pids) as f:
                return [int(line) for line in f.read().split()]

        def end_spoolers():
            for pid in spoolers():
                try:
                    os.kill(pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
            shutil.rmtree(os.path.dirname(bin_dir), ignore_errors=True)
        self.addCleanup(end_spoolers)

        s.type("to print")
        s.keys("S-F2")
        s.wait_row(24, "Printing the screen: waiting for lp to take it. Esc stops waiting.")
        s.wait_until(lambda: len(spoolers()) == 1, "the spooler to start")
        spooler = spoolers()[0]
        fields = proc_stat(spooler)
        # Its own session, with no controlling terminal and no descriptor of it.
        self.assertEqual(int(fields[3]), spooler, "session")
        self.assertEqual(int(fields[4]), 0, "controlling terminal")
        tty = os.path.realpath(s.pane_format("#{pane_tty}"))
        for fd in os.listdir(f"/proc/{spooler}/fd"):
            self.assertNotEqual(os.path.realpath(f"/proc/{spooler}/fd/{fd}"), tty)

        s.keys("Escape")
        s.wait_row(17, "Stopped waiting for the printer.")
        s.wait_row(18, "lp has not finished; the job is left to it.")
        s.type("x")
        wait_editor(s)
        s.wait_row(0, "to print")

        # A termination signal while waiting ends the painter at once.
        s.keys("S-F2")
        s.wait_row(24, "Printing the screen")
        s.wait_until(lambda: len(spoolers()) == 2, "the second spooler to start")
        s.kill(signal.SIGTERM)
        # Under the 10 s the painter waits for a spooler at most: only the
        # signal can have ended the wait.
        self.assertEqual(s.wait_exit(timeout=8), 128 + signal.SIGTERM)
        s.assert_restored()

if __name__ == "__main__":
    unittest.main()
