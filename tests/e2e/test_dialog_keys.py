#!/usr/bin/env python3
"""In the file dialogs of F8, F9, F7 and Shift-F7 and at the procedure name
the status line names the keys that act there, and the cursor waits right
after the prompt; once the dialog is gone the editor's status text is back."""

import sys

import harness
from harness import Session


def instruct(keys: str) -> str:
    return "INSTRUCT: " + keys.rjust(14)


def wait_prompt(s: Session, row: int, prompt: str, keys: str, col: int) -> None:
    s.wait_row(row, prompt)
    s.wait_until(lambda: instruct(keys) in s.row(24) and s.cursor()[:2] == (row, col),
                 f"{keys!r} on the status line and the cursor at ({row}, {col})")


def give_up(s: Session) -> None:
    s.keys("Escape")
    wait_prompt(s, 21, "Press Q to quit", "Q QUITS", 60)
    s.type("q")
    s.wait_row(24, "F1 FOR HELP")


def main() -> int:
    with Session(harness.painter()) as s:
        s.wait_started()
        for key in ("F8", "F9", "F7"):
            s.keys(key)
            wait_prompt(s, 16, "Enter File Name:", "ENTER ESC TAB", 26)
            give_up(s)

        s.keys("S-F7")
        s.wait_for("Export the screen as:")
        s.wait_until(lambda: "INSTRUCT: PRESS 1-" in s.row(24), "the menu's keys")
        s.type("1")
        wait_prompt(s, 16, "Enter File Name:", "ENTER ESC TAB", 26)
        give_up(s)

        # F7 through its choices to the procedure name.
        s.give_file_name("F7", "draw.c")
        wait_prompt(s, 21, "Press Number of Desired Choice", "PRESS 1-3, ESC", 40)
        s.type("1")
        wait_prompt(s, 22, "Enter Procedure Name:", "ENTER ESC", 32)
        # The status text is back once Esc has been taken, before F10 is sent.
        s.keys("Escape")
        s.wait_row(24, "F1 FOR HELP")
        s.leave()
        assert s.wait_exit() == 0
    return 0


if __name__ == "__main__":
    sys.exit(main())
