"""Saves that something outside the painter holds up give it back: a file on
which another program holds a lease is refused at once with "try again",
and Esc stops the long copy of the old contents before an append. Either
way the old file stays whole, nothing is left beside it, and the painter
goes on."""

import errno
import fcntl
import hashlib
import os
import signal
import time
import unittest

import harness
from harness import Session

UTF8 = {"LANG": "C.UTF-8"}
OLD = b"old line\r\n"
LEASED = "Another program holds this file (a lease); try again."


def read(path):
    with open(path, "rb") as f:
        return f.read()


def digest(path):
    h = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            h.update(block)
    return h.hexdigest()


def back_in_editor(s):
    s.wait_until(lambda: "F1 FOR HELP" in s.row(24) and "File" not in s.row(17)
                 and "Cannot open" not in s.row(17), "the editor after the message")


class Lease(unittest.TestCase):
    def setUp(self):
        # The holder of a lease hears of the painter's open by SIGIO, whose
        # default action would end this test.
        old = signal.signal(signal.SIGIO, signal.SIG_IGN)
        self.addCleanup(signal.signal, signal.SIGIO, old)

    def test_a_leased_file_is_refused_at_once_and_the_painter_goes_on(self):
        # A read lease stops an open for writing (a hard-linked file is
        # written in place); a write lease stops any open (an append reads
        # the old contents first).
        cases = [
            ("hard link, replace", "f.txt", "2", fcntl.F_RDLCK, os.O_RDONLY, b"painted\r\n"),
            ("append", "a.txt", "1", fcntl.F_WRLCK, os.O_RDWR, OLD + b"painted\r\n"),
        ]
        for name, target, choice, lease, flags, saved in cases:
            with self.subTest(name), Session(harness.painter(), env=UTF8) as s:
                path = os.path.join(s.workdir, target)
                with open(path, "wb") as f:
                    f.write(OLD)
                if choice == "2":
                    os.link(path, os.path.join(s.workdir, "other.txt"))
                listing = sorted(os.listdir(s.workdir))
                holder = os.open(path, flags)
                try:
                    try:
                        fcntl.fcntl(holder, fcntl.F_SETLEASE, lease)
                    except OSError as e:
                        if e.errno in (errno.EINVAL, errno.ENOLCK):
                            self.skipTest(f"no leases on this file system: {e}")
                        raise
                    s.wait_started()
                    s.type("painted")
                    s.wait_row(24, "COL:  7")
                    s.give_file_name("F9", target)
                    s.wait_row(17, "File exists.")
                    start = time.monotonic()
                    s.type(choice)
                    s.wait_row(18, LEASED)
                    print(f"{name}: refused after {time.monotonic() - start:.2f} s")
                    self.assertIn(f'Cannot open "{target}".', s.row(17))
                    # Read through the holder: an open of our own would wait
                    # for the break of our lease that the painter started.
                    self.assertEqual(os.pread(holder, 1024, 0), OLD)
                    self.assertEqual(sorted(os.listdir(s.workdir)), listing)
                    s.type("x")
                    back_in_editor(s)
                finally:
                    fcntl.fcntl(holder, fcntl.F_SETLEASE, fcntl.F_UNLCK)
                    os.close(holder)
                # Once the lease is given up the same save goes through.
                s.give_file_name("F9", target)
                s.wait_row(17, "File exists.")
                s.type(choice)
                s.wait_until(lambda: read(path) == saved, "the save once the lease is gone")
                s.wait_editor()
                s.leave()
                self.assertEqual(s.wait_exit(), 0)
                s.assert_restored()


class LongCopy(unittest.TestCase):
    def test_esc_stops_the_copy_before_an_append(self):
        # 128 MiB of dense text, copied in 16 pieces that the shim slows
        # down as a slow disk would: the copy takes some 4 s.
        env = {**UTF8, "LD_PRELOAD": os.environ["SCREENWRIGHT_KILL_SHIM"],
               "SW_SHIM_PROGRAM": os.path.basename(harness.painter()[0]), "SW_SHIM_COPY_MS": "250"}
        with Session(harness.painter(), env=env) as s:
            path = os.path.join(s.workdir, "big.txt")
            line = b"0123456789" * 7 + b"abcdefgh\r\n"
            with open(path, "wb") as f:
                for _ in range(128):
                    f.write(line * (1024 * 1024 // len(line)) + b"-" * (1024 * 1024 % len(line)))
            before = digest(path)
            s.wait_started()
            s.type("painted")
            s.wait_row(24, "COL:  7")
            s.give_file_name("F9", "big.txt")
            s.wait_row(17, "File exists.")
            s.type("1")
            s.wait_until(lambda: "Copying the old contents:" in s.row(24) and "Esc stops." in s.row(24),
                         "the copy's progress on the status line")
            start = time.monotonic()
            s.keys("Escape")
            # Only Esc gives this message (a copy let run appends), so the
            # wait needs no limit of its own on a loaded machine.
            s.wait_row(18, "Stopped on Esc; nothing was written.")
            print(f"copy stopped: message {time.monotonic() - start:.2f} s after Esc")
            self.assertIn('Cannot open "big.txt".', s.row(17))
            self.assertEqual(digest(path), before)
            self.assertEqual(sorted(os.listdir(s.workdir)), ["big.txt"])
            s.type("x")
            back_in_editor(s)
            self.assertEqual(s.row(0)[:7], "painted")
            s.leave()
            self.assertEqual(s.wait_exit(), 0)
            s.assert_restored()


if __name__ == "__main__":
    unittest.main()
