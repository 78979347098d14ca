#!/usr/bin/env python3
"""A huge file does not hold the painter: F8 of a 50 GB sparse file shows
how far the read came, Esc stops it with the painting as it was, a SIGTERM
ends the painter during the read of its FILE, and one SIGTERM ends an
--export of it."""

import os
import signal
import subprocess
import sys
import tempfile
import time

import harness
from harness import Session

GB = 1000 * 1000 * 1000


def make_huge(path: str) -> None:
    with open(path, "wb") as f:
        f.write(b"first line of the huge file\r\n")
        f.truncate(50 * GB)


def esc_stops_f8() -> None:
    with Session(harness.painter()) as s:
        make_huge(os.path.join(s.workdir, "huge.txt"))
        s.wait_started()
        s.type("kept")
        s.wait_row(24, "COL:  4")
        s.give_file_name("F8", "huge.txt")
        s.wait_row(24, "Reading huge.txt: ")
        assert "Esc stops." in s.row(24), s.row(24)
        start = time.monotonic()
        s.keys("Escape")
        s.wait_row(24, "Stopped reading huge.txt on Esc; nothing was loaded.")
        print(f"F8 of a 50 GB sparse file: stopped {time.monotonic() - start:.2f} s after Esc")
        assert s.row(0).rstrip() == "kept", s.row(0)
        # Still the editor: the next key types as usual.
        s.type("!")
        s.wait_until(lambda: s.row(0).rstrip() == "kept!", "typing after the stop")
        s.leave()
        assert s.wait_exit() == 0


def sigterm_ends_the_start_read() -> None:
    with Session(harness.painter() + ["huge.txt"]) as s:
        make_huge(os.path.join(s.workdir, "huge.txt"))
        s.wait_row(24, "Reading huge.txt: ")
        start = time.monotonic()
        s.kill(signal.SIGTERM)
        assert s.wait_exit() == 128 + signal.SIGTERM
        print(f"SIGTERM during the read of FILE: ended after {time.monotonic() - start:.2f} s")
        s.assert_restored()
        assert sorted(os.listdir(s.workdir)) == ["huge.txt"], os.listdir(s.workdir)


def sigterm_ends_an_export() -> None:
    with tempfile.TemporaryDirectory() as d:
        path = os.path.join(d, "huge.txt")
        make_huge(path)
        p = subprocess.Popen(harness.painter() + ["--export", "text", path],
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        time.sleep(0.3)
        assert p.poll() is None, "the export ended before the signal"
        start = time.monotonic()
        p.send_signal(signal.SIGTERM)
        p.wait(timeout=harness.TIMEOUT)
        print(f"SIGTERM during --export: ended after {time.monotonic() - start:.2f} s")
        assert p.returncode == -signal.SIGTERM, p.returncode


def main() -> int:
    esc_stops_f8()
    sigterm_ends_the_start_read()
    sigterm_ends_an_export()
    return 0


if __name__ == "__main__":
    sys.exit(main())
