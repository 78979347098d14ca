"""The painter on terminals of other entries, in a pty of its own (no tmux):
in a UTF-8 locale it starts from the terminfo entry alone, and what it
sends at the start and the end is the entry's strings without their
padding, never NULs nor a `$<5>` as text."""

import os
import pty
import select
import shutil
import subprocess
import tempfile
import time
import unittest

import harness

ENTRIES = ["vt100", "linux", "xterm-256color"]


def entry_string(term, cap):
    try:
        out = subprocess.run(["tput", "-T", term, cap], capture_output=True, timeout=10)
    except (OSError, subprocess.TimeoutExpired):
        return None
    return out.stdout if out.returncode == 0 and out.stdout else None


class Run:
    def __init__(self, term, home):
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": home, "TERM": term,
               "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8"}
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            try:
                os.chdir(home)
                os.execvpe(harness.painter()[0], harness.painter(), env)
            finally:
                os._exit(127)
        self.output = bytearray()

    def read_until(self, marker, timeout):
        deadline = time.monotonic() + timeout
        while marker not in self.output and time.monotonic() < deadline:
            ready, _, _ = select.select([self.fd], [], [], 0.1)
            if ready:
                try:
                    data = os.read(self.fd, 65536)
                except OSError:
                    return False
                if not data:
                    return False
                self.output += data
        return marker in self.output

    def finish(self, timeout):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid == self.pid:
                self.read_until(b"\0never\0", 0.2)
                os.close(self.fd)
                return os.waitstatus_to_exitcode(status)
            self.read_until(b"\0never\0", 0.1)
        os.kill(self.pid, 9)
        os.waitpid(self.pid, 0)
        os.close(self.fd)
        return None


@unittest.skipIf(shutil.which("tput") is None, "tput is not installed")
class TerminalEntries(unittest.TestCase):
    def test_start_and_end_send_no_padding(self):
        for term in ENTRIES:
            f10 = entry_string(term, "kf10")
            if f10 is None:
                continue
            with self.subTest(term=term):
                home = tempfile.mkdtemp(prefix="e2e-entries-")
                self.addCleanup(shutil.rmtree, home, True)
                run = Run(term, home)
                self.assertTrue(run.read_until(b"every command", 20), bytes(run.output[-200:]))
                os.write(run.fd, b"h")
                self.assertTrue(run.read_until(b"*MOD*", 20), bytes(run.output[-200:]))
                os.write(run.fd, f10)
                self.assertTrue(run.read_until(b"without saving", 20), bytes(run.output[-200:]))
                os.write(run.fd, b"y")
                self.assertEqual(run.finish(20), 0)
                out = bytes(run.output)
                self.assertNotIn(b"\0", out)
                self.assertNotIn(b"$<", out)
                # The entry's keypad mode is left at the end, where it has one.
                rmkx = entry_string(term, "rmkx")
                if rmkx is not None:
                    self.assertIn(rmkx.replace(b"\0", b""), out[-200:])


if __name__ == "__main__":
    unittest.main()
