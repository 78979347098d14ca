#!/usr/bin/env python3
"""Esc leaves every marking prompt (F5, Shift-F5, F6, Shift-F6, Shift-F4, and
line draw's character prompt) with the painting, its colours and the cursor
as the command found them; the editor goes on, and Ctrl-Z still undoes what
was done before."""

import sys

import harness
from harness import Session

UTF8 = {"LANG": "C.UTF-8"}
CTRL_Z = b"\x1a"
OVERTYPE = "MODE:   OVERTYPE  INSTRUCT:    F1 FOR HELP"

# Each command with the keys of the marks taken before Esc: the first
# prompt, then later ones, so that a highlighted mark has to be given back.
CASES = [
    ("F5", []),
    ("F5", ["F5", "Down", "Right"]),
    ("S-F5", ["S-F5", "Right", "Right"]),
    ("F6", ["F6", "Down", "Right", "F6", "Down"]),
    ("S-F6", ["S-F6"]),
    ("S-F6", ["S-F6", "Right", "S-F6", "Down", "Down"]),
    ("S-F4", ["S-F4", "Right"]),
    ("S-F4", ["S-F4", "Right", "Right", "S-F4"]),   # Esc at the character prompt
]


def painting(s: Session):
    rows = [harness.looks(row) for row in s.styled_screen()[:24]]
    return rows, s.cursor()[:2]


def main() -> int:
    with Session(harness.painter(), env=UTF8) as s:
        s.wait_started()
        s.type("abcdef")
        s.keys("Enter")
        s.type("ghijkl")
        s.keys("Up", "Home", "Right")
        s.wait_row(24, "ROW:  0   COL:  1")
        # The cursor is placed after the frame's cells.
        s.wait_until(lambda: s.cursor()[:2] == (0, 1), "the cursor at 0, 1")
        before = painting(s)
        for key, marks in CASES:
            s.keys(key, *marks)
            s.wait_until(lambda: OVERTYPE not in s.row(24), f"{key}'s prompt")
            s.keys("Escape")
            s.wait_row(24, OVERTYPE)
            s.wait_row(24, "ROW:  0   COL:  1")
            s.wait_until(lambda: painting(s) == before, f"{key} {marks}: the painting and the cursor as they were")
        # Nothing was a step of the history: Ctrl-Z takes the typing back.
        s.send_bytes(CTRL_Z)
        s.wait_until(lambda: s.row(1).strip() == "", "the typing undone")
        s.leave()
        assert s.wait_exit() == 0
    return 0


if __name__ == "__main__":
    sys.exit(main())
