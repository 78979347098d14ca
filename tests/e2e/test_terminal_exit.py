"""Every way out gives the terminal back: modes, cursor, attributes and the
normal screen."""

import os
import signal
import subprocess
import unittest

import harness
from harness import Session

UTF8 = {"LANG": "C.UTF-8"}


class ExitPaths(unittest.TestCase):
    def start(self, **kw) -> Session:
        s = Session(harness.probe("screen"), env=kw.pop("env", UTF8), **kw)
        self.addCleanup(s.close)
        s.wait_for("probe screen")
        return s

    def test_keys_that_end_the_program(self):
        cases = [("F10", 0), ("x", 3), ("f", 1), ("a", 128 + signal.SIGABRT)]
        for key, status in cases:
            with self.subTest(key=key):
                s = self.start()
                s.keys(key)
                self.assertEqual(s.wait_exit(), status)
                s.assert_restored()

    def test_a_frame_cut_short_leaves_no_scroll_region(self):
        s = self.start()
        s.keys("r")
        self.assertEqual(s.wait_exit(), 128 + signal.SIGABRT)
        s.assert_restored()
        region = s._tmux("display-message", "-p", "-t", "e2e", "#{scroll_region_upper} #{scroll_region_lower}")
        self.assertEqual(region.split(), ["0", str(s.rows - 1)])

    def test_machine_fault_restores_before_its_diagnostic(self):
        s = self.start()
        s.keys("o")
        self.assertEqual(s.wait_exit(), 128 + signal.SIGABRT)
        s.assert_restored()
        # Printed after the restore, so it stands on the normal screen.
        s.wait_for("probe: a fault of the machine")

    def test_segmentation_fault(self):
        s = self.start()
        sanitized = "sanitized" in s.row(0)
        s.keys("s")
        # Under AddressSanitizer the fault ends in its report, then status 1
        # or, with abort_on_error, SIGABRT.
        if not sanitized:
            expected = 128 + signal.SIGSEGV
        elif "abort_on_error=1" in os.environ.get("ASAN_OPTIONS", ""):
            expected = 128 + signal.SIGABRT
        else:
            expected = 1
        self.assertEqual(s.wait_exit(), expected)
        s.assert_restored()

    def test_termination_signals(self):
        for sig in (signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT):
            with self.subTest(signal=sig.name):
                s = self.start()
                s.kill(sig)
                self.assertEqual(s.wait_exit(), 128 + sig)
                s.assert_restored()

    def test_redirected_output_bypasses_the_screen(self):
        s = Session(["sh", "-c", 'exec "$0" screen >out.txt', os.environ["SCREENWRIGHT_PROBE"]], env=UTF8)
        self.addCleanup(s.close)
        s.wait_for("probe screen")
        s.keys("p", "F10")
        self.assertEqual(s.wait_exit(), 0)
        with open(os.path.join(s.workdir, "out.txt")) as f:
            self.assertEqual(f.read(), "-83")
        s.assert_restored()

    def test_no_terminal_is_one_line_and_status_1(self):
        r = subprocess.run(harness.probe("keys"), stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                           stderr=subprocess.PIPE, start_new_session=True, timeout=30)
        self.assertEqual(r.returncode, 1)
        lines = r.stderr.decode().splitlines()
        self.assertEqual(len(lines), 1, lines)
        self.assertIn("needs a terminal", lines[0])
        self.assertEqual(r.stdout, b"")

    def test_unusable_terminal_type_is_one_line_and_status_1(self):
        # No terminfo entry; an entry that cannot move the cursor.
        for term in ("no-such-terminal", "dumb"):
            with self.subTest(term=term):
                s = Session(["sh", "-c", 'exec "$0" keys 2>err.txt', os.environ["SCREENWRIGHT_PROBE"]],
                            env={"TERM": term})
                self.addCleanup(s.close)
                self.assertEqual(s.wait_exit(), 1)
                with open(os.path.join(s.workdir, "err.txt")) as f:
                    lines = f.read().splitlines()
                self.assertEqual(len(lines), 1, lines)
                self.assertIn(f"TERM={term}", lines[0])
                s.assert_restored()


if __name__ == "__main__":
    unittest.main()
