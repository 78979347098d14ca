#!/usr/bin/env python3
"""The terminal comes back whatever the timing: a burst of termination
signals during the ending, a terminal that has stopped reading the
painter's output, and a stop request (SIGTSTP) with and without a shell
that can continue the painter."""

import fcntl
import os
import shutil
import signal
import struct
import subprocess
import tempfile
import termios
import time
import unittest

import harness
from harness import Session

UTF8 = {"LANG": "C.UTF-8"}


def proc_state(pid: int) -> str:
    with open(f"/proc/{pid}/stat") as f:
        text = f.read()
    return text[text.rindex(")") + 2:].split()[0]


class Races(unittest.TestCase):
    def start(self, argv=None, **kw) -> Session:
        s = Session(argv or harness.painter(), env=kw.pop("env", UTF8), **kw)
        self.addCleanup(s.close)
        return s

    def test_a_signal_burst_during_the_ending_leaves_the_terminal_restored(self):
        # The race is narrow: one run in several used to lose it.
        for run in range(50):
            with self.subTest(run=run):
                s = self.start()
                s.wait_started()
                s.type("painted")
                s.wait_row(0, "painted")
                pid = s.pid
                for _ in range(40):
                    try:
                        os.kill(pid, signal.SIGTERM)
                    except ProcessLookupError:
                        break
                self.assertEqual(s.wait_exit(), 128 + signal.SIGTERM)
                s.assert_restored()
                s.close()

    def test_sigtstp_without_a_shell_to_continue_is_ignored(self):
        # The harness starts the painter from a shell without job control,
        # in a session of its own: nobody could continue a stopped painter.
        s = self.start()
        s.wait_started()
        s.type("kept")
        s.wait_row(0, "kept")
        before = s.screen()
        s.kill(signal.SIGTSTP)
        s.type("X")
        s.wait_row(0, "keptX")
        # Not stopped: asleep, waiting for keys, once it has sent the frame.
        s.wait_until(lambda: proc_state(s.pid) == "S", "the painter waiting for keys, not stopped")
        self.assertEqual(s.screen()[1:24], before[1:24])
        s.leave()
        self.assertEqual(s.wait_exit(), 0)
        s.assert_restored()

    def test_sigtstp_under_job_control_gives_the_terminal_back_until_continued(self):
        # A shell with job control runs the painter as a job of its own and
        # takes the terminal back when it stops.
        script = ('set -m; "$0"; echo "e2e: job stopped $?"; stty -g > stopped.stty; '
                  'while [ ! -e go ]; do sleep 0.05; done; fg')
        s = self.start(["bash", "--norc", "--noprofile", "-c", script, *harness.painter()])
        s.wait_started()
        s.type("painting")
        s.wait_row(0, "painting")
        # The session's process is the shell; the painter is its child.
        with open(f"/proc/{s.pid}/task/{s.pid}/children") as f:
            painter = int(f.read().split()[0])
        os.kill(painter, signal.SIGTSTP)
        s.wait_for("e2e: job stopped 148")
        self.assertEqual(proc_state(painter), "T")
        flags = s.pane_format("#{alternate_on} #{keypad_flag} #{keypad_cursor_flag}")
        self.assertEqual(flags, "0 0 0")
        stopped = os.path.join(s.workdir, "stopped.stty")
        s.wait_until(lambda: os.path.exists(stopped) and os.path.getsize(stopped) > 0, "the shell's stty")
        with open(os.path.join(s.dir, "stty.before")) as f, open(stopped) as g:
            self.assertEqual(f.read(), g.read())
        # fg continues it: the painting is back and keys act at once.
        open(os.path.join(s.workdir, "go"), "w").close()
        s.wait_row(0, "painting")
        s.wait_row(24, "F1 FOR HELP")
        s.type("!")
        s.wait_row(0, "painting!")
        s.leave()
        self.assertEqual(s.wait_exit(), 0)
        s.assert_restored()

    def test_sigterm_ends_a_painter_whose_terminal_does_not_read(self):
        master, slave = os.openpty()
        self.addCleanup(os.close, master)
        self.addCleanup(os.close, slave)
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        before = termios.tcgetattr(slave)
        env = {**os.environ, **UTF8, "TERM": "xterm-256color"}
        # Its typing is kept in a .save when the signal ends it: not in the
        # build tree.
        work = tempfile.mkdtemp(prefix="sw-stuck-")
        self.addCleanup(shutil.rmtree, work, True)
        p = subprocess.Popen(harness.painter(), stdin=slave, stdout=slave, stderr=slave, env=env,
                             cwd=work, start_new_session=True,
                             preexec_fn=lambda: fcntl.ioctl(0, termios.TIOCSCTTY, 0))

        def end():
            if p.poll() is None:
                p.kill()
                p.wait()
        self.addCleanup(end)

        def waits_in_a_write():
            with open(f"/proc/{p.pid}/wchan") as f:
                return "poll" not in f.read()
        # Nobody reads the terminal: every redraw (a resize) and every echo
        # of a typed key adds to its output queue until a write waits.
        for i in range(1000):
            fcntl.ioctl(master, termios.TIOCSWINSZ, struct.pack("HHHH", 25 + i % 2, 80, 0, 0))
            os.write(master, b"x")
            time.sleep(0.02)
            if waits_in_a_write():
                time.sleep(0.2)
                if waits_in_a_write():
                    break
        self.assertTrue(waits_in_a_write(), "the painter never waited in a write to its terminal")
        p.send_signal(signal.SIGTERM)
        try:
            status = p.wait(2)
        except subprocess.TimeoutExpired:
            self.fail("SIGTERM did not end the painter within 2 s")
        self.assertEqual(status, -signal.SIGTERM)
        self.assertEqual(termios.tcgetattr(slave), before)

if __name__ == "__main__":
    unittest.main()
