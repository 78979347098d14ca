#!/usr/bin/env python3
"""Characters typed as text are characters, whatever their code page 437
code: the arrows (codes 24 to 27), ◘ (8), ○ (9) and ♪ (13) land as cells in
the overtype editor and in character draw, undo and redo nothing, and are a
line character at line draw's prompt; the control keys of the same codes
(Ctrl-Z, Esc, Backspace, Tab, Enter) still act."""

import sys

import harness
from harness import Session

UTF8 = {"LANG": "C.UTF-8"}
GLYPHS = "→←↓◘○♪"
CTRL_Z = b"\x1a"


def main() -> int:
    with Session(harness.painter(), env=UTF8) as s:
        s.wait_started()

        # A box, then the glyphs typed after it: the box stays, the glyphs
        # are cells and the cursor walked over them.
        s.keys("F5", "F5", "Down", "Down", "Right", "Right", "F5")
        s.wait_row(2, "╚═╝")
        s.keys("PPage", "Home")
        s.type("Hi" + GLYPHS + "x")
        s.wait_row(0, "Hi" + GLYPHS + "x")
        s.wait_row(24, "ROW:  0   COL:  9")
        assert s.row(1).startswith("║ ║"), s.dump()

        # The typed glyphs are one typing run: one Ctrl-Z takes all of it
        # back and leaves the box, which a second Ctrl-Z then removes.
        s.send_bytes(CTRL_Z)
        s.wait_row(0, "╔═╗" + " " * 77)
        assert s.row(2).startswith("╚═╝"), s.dump()
        s.send_bytes(CTRL_Z)
        s.wait_until(lambda: s.row(2).startswith("   "), "the box undone")

        # The control keys of those codes still act: Enter goes to the next
        # row, Tab five columns on, Backspace blanks the cell before.
        s.keys("Home", "PPage")
        s.type("ab")
        s.keys("BSpace", "Enter", "Tab")
        s.type("♪")
        s.wait_row(1, "     ♪")
        assert s.row(0).startswith("a "), s.dump()

        # Character draw: a typed ↓ is the pen, not a key.
        s.keys("F4")
        s.wait_row(24, "MODE:  CHAR DRAW")
        s.keys("NPage", "Home")
        s.type("↓")
        s.keys("Right", "Right", "F4")
        s.wait_row(22, "↓↓↓")
        s.wait_row(24, "MODE:   OVERTYPE")

        # Line draw: a typed ← is the line's character; the Esc key gives up.
        s.keys("Home", "PPage", "Down", "Down", "Down")
        s.keys("S-F4", "S-F4", "Right", "Right", "Right", "Right", "S-F4")
        s.wait_row(24, "CHAR, UP: HELP")
        s.type("←")
        s.wait_row(3, "←←←←")
        s.wait_row(24, "MODE:   OVERTYPE")
        s.keys("Down", "Home", "S-F4", "S-F4", "Right", "Right", "S-F4")
        s.wait_row(24, "CHAR, UP: HELP")
        s.keys("Escape")
        s.wait_row(24, "MODE:   OVERTYPE")
        assert s.row(4).startswith(" " * 10), s.dump()

        s.leave()
        assert s.wait_exit() == 0
        s.assert_restored()
    return 0


if __name__ == "__main__":
    sys.exit(main())
