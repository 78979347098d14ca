#!/usr/bin/env python3
"""The overtype editor in a real terminal: typing, the Alt-key box
characters, the F1 help screen, character draw, Ctrl-C clearing the screen,
the mark of unsaved changes and F10's question about them."""

import sys

import harness
from harness import Session

BLANK_ROW = " " * 80


def painted_rows(s: Session):
    return s.screen()[:24]


def main() -> int:
    with Session(harness.painter()) as s:
        s.wait_started()
        assert s.row(24).strip() == harness.STARTED, s.dump()
        # The first key acts as usual, and the status text takes the line.
        s.keys("Home")
        s.wait_row(24, "F1 FOR HELP")
        assert s.row(24).startswith(" MODE:   OVERTYPE  INSTRUCT:    F1 FOR HELP   ROW:  0   COL:  0"), s.dump()

        s.type("hello world")
        s.keys("Enter", "M-1", "M-4", "M-2")
        s.wait_row(24, "ROW:  1   COL:  3   CHAR: ╗")
        before_help = painted_rows(s)
        assert before_help[0] == "hello world".ljust(80), s.dump()
        assert before_help[1] == "╔═╗".ljust(80), s.dump()
        assert all(row == BLANK_ROW for row in before_help[2:]), s.dump()
        status = s.row(24)

        # Help covers rows 1 to 23 and gives them back; the key that closes
        # it does nothing else.
        s.keys("F1")
        s.wait_row(3, "F1  HELP")
        # The help's last row comes after the rows checked here in its frame.
        s.wait_for("DRAWING FUNCTIONS: INITIATING KEY (OR ENTER) IS MARKING KEY")
        assert s.row(1) == "╔" + "═" * 78 + "╗", s.dump()
        assert s.row(3).rstrip().endswith("ALT 3  ║ ║"), s.dump()
        assert s.row(0) == before_help[0] and s.row(24) == status, s.dump()
        # The keys named as they are on this keyboard.
        assert "CTRL-C       CLEARS SCREEN" in s.row(11), s.dump()
        assert "S-F10 START AGAIN" in s.row(12), s.dump()
        assert s.row(19).startswith("║CTRL-P OPENS THE MENU OF EVERY COMMAND"), s.dump()
        assert s.row(16).startswith("║Type a character to get it: any of code page 437, arrows and ░▒▓ included."), s.dump()
        s.type("x")
        # F1 has no character: the status line now shows a blank after CHAR:;
        # columns 74 to 78 mark the unsaved changes.
        s.wait_until(lambda: painted_rows(s) == before_help and s.row(24) == status[:72] + "  *MOD* ",
                     "the screen back after help, the status line marking the changes")

        # Character draw: the typed character is the pen, arrows draw it.
        s.keys("F4")
        s.wait_row(24, "MODE:  CHAR DRAW  INSTRUCT: F4/ENTER: EXIT")
        s.keys("F1")
        s.wait_row(22, "Alt with keypad digits types digits; type the character itself.")
        s.keys("Escape")
        s.wait_until(lambda: "Alt 1" not in s.row(16), "the Alt table closed")
        s.type("*")
        s.keys("Right", "Right", "Right", "F4")
        s.wait_row(24, "MODE:   OVERTYPE")
        s.wait_row(1, "╔═╗****")
        # The cursor is placed after the frame's cells.
        s.wait_until(lambda: s.cursor()[:2] == (1, 6), "the cursor at 1, 6")

        # Ctrl-C is Ctrl-Break: the whole painted area is cleared.
        s.keys("C-c")
        s.wait_row(24, "ROW:  0   COL:  0")
        s.wait_until(lambda: all(r == BLANK_ROW for r in painted_rows(s)), "a cleared screen")

        # A painting typed and cleared again was still changed: F10 asks,
        # and any answer but Y stays, doing nothing else.
        s.keys("F10")
        s.wait_row(24, "Leave without saving? Y leaves, any other key stays")
        s.wait_until(lambda: s.cursor()[:2] == (24, 53), "the cursor after the question")
        s.type("n")
        s.wait_row(24, "MODE:   OVERTYPE")
        assert s.row(24).endswith("*MOD* "), s.dump()
        assert all(r == BLANK_ROW for r in painted_rows(s)), s.dump()
        s.keys("F10")
        s.wait_row(24, "Leave without saving?")
        s.type("Y")
        assert s.wait_exit() == 0
        s.assert_restored()

    # With nothing changed F10 leaves at once, asking nothing.
    with Session(harness.painter()) as s:
        s.wait_started()
        s.keys("Down", "Right")
        s.wait_row(24, "ROW:  1   COL:  1")
        assert s.row(24).endswith(" " * 8), s.dump()
        s.keys("F10")
        assert s.wait_exit() == 0
        s.assert_restored()
    return 0


if __name__ == "__main__":
    sys.exit(main())
