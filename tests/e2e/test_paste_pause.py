#!/usr/bin/env python3
"""A paste is text to its closing bracket, however long it pauses: the
Ctrl-C and Ctrl-Z sent after a 0.7 s pause clear and undo nothing. A paste
whose end never comes is typed as text after 5 seconds of silence."""

import sys
import time

import harness
from harness import Session

UTF8 = {"LANG": "C.UTF-8"}


def main() -> int:
    with Session(harness.painter(), env=UTF8) as s:
        s.wait_started()
        s.keys("Down", "Down")
        s.type("painted")
        s.keys("PPage", "Home")
        s.wait_row(24, "ROW:  0   COL:  0")
        s.send_bytes(b"\x1b[200~first half ")
        time.sleep(0.7)
        s.send_bytes(b"second \x03half\x1a\x1b[201~")
        s.wait_row(0, "first half second half")
        assert s.row(0).rstrip() == "first half second half", s.row(0)
        assert s.row(2).rstrip() == "painted", "the pasted Ctrl-C or Ctrl-Z acted:\n" + s.dump()

        # No end: what came is typed once the terminal has been silent 5 s.
        s.keys("Down", "Home")
        s.wait_row(24, "ROW:  1   COL:  0")
        start = time.monotonic()
        s.send_bytes(b"\x1b[200~no end \x03")
        s.wait_row(1, "no end")
        print(f"a paste without its end typed after {time.monotonic() - start:.2f} s")
        assert time.monotonic() - start >= 4.5, "typed before 5 s of silence"
        assert s.row(2).rstrip() == "painted", s.dump()
        s.type("x")
        s.wait_row(1, "no end x")
        s.leave()
        assert s.wait_exit() == 0
        s.assert_restored()
    return 0


if __name__ == "__main__":
    sys.exit(main())
