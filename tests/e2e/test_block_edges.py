#!/usr/bin/env python3
"""A block copied or moved near the bottom right is cut at column 79 and at
row 23: the status line's row keeps the status line, and one Ctrl-Z gives
back exactly the painting there was."""

import sys

import harness
from harness import Session

UTF8 = {"LANG": "C.UTF-8"}
CTRL_Z = b"\x1a"
OVERTYPE = "MODE:   OVERTYPE  INSTRUCT:    F1 FOR HELP"


def painting(s: Session):
    return [harness.looks(row) for row in s.styled_screen()[:24]]


def main() -> int:
    with Session(harness.painter(), env=UTF8) as s:
        s.wait_started()
        for text in ("abcdefgh", "ijklmnop", "qrstuvwx"):
            s.type(text)
            s.keys("Enter")
        s.keys("PPage")
        s.wait_row(24, "ROW:  0   COL:  0")
        before = painting(s)

        # Three rows of eight to (22, 74): two rows fit, six columns each.
        s.keys("S-F6", "S-F6", "Down", "Down", *["Right"] * 7, "S-F6")
        s.wait_row(24, "COPY TO")
        s.keys("NPage", "Home", *["Right"] * 74, "S-F6")
        s.wait_row(24, OVERTYPE)
        s.wait_row(22, " " * 74 + "abcdef")
        # Row 23 comes after row 22 in the frame.
        s.wait_row(23, " " * 74 + "ijklmn")
        assert s.row(24).startswith(" " + OVERTYPE), s.dump()
        assert "qrst" not in s.row(24), s.dump()

        s.send_bytes(CTRL_Z)
        s.wait_until(lambda: s.row(22).strip() == "", "the copy undone")
        s.wait_until(lambda: painting(s) == before, "the painting as it was")
        assert s.row(24).startswith(" " + OVERTYPE), s.dump()

        s.leave()
        assert s.wait_exit() == 0
    return 0


if __name__ == "__main__":
    sys.exit(main())
