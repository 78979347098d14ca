#!/usr/bin/env python3
"""Names as they are written on Linux, in a real terminal: customer-form_v2.txt
and screens/menu.txt typed, saved with F9 and loaded with F8; Shift-F1 into
screens/ picks a name with its path; a long name scrolls in the field with
the hidden start marked; a name that cannot be used is refused with its
reason and kept in the field."""

import os
import sys

import harness
from harness import Session

FIELD = 26   # screen column of the name field's first cell


def wait_field(s: Session, text: str) -> None:
    s.wait_until(lambda: s.row(16)[FIELD:FIELD + 49] == text.ljust(49), f"{text!r} in the name field")


def wait_entries(s: Session, names) -> None:
    """The Shift-F1 list's first entries, from row 2."""
    s.wait_until(lambda: [s.row(2 + i)[2:14] for i in range(len(names))] == names, f"the entries {names}")


def save_new(s: Session, name: str) -> None:
    s.keys("F9")
    s.wait_row(16, "Enter File Name:")
    s.keys("BSpace")   # takes the offered name away whole
    s.type(name)
    s.keys("Enter")
    s.wait_row(17, "File not found.")
    s.type("1")
    s.wait_row(24, "Saved")


def main() -> int:
    with Session(harness.painter(), env={"LANG": "C.UTF-8"}) as s:
        work = s.workdir
        os.mkdir(os.path.join(work, "screens"))
        s.wait_started()

        s.type("CUSTOMER FORM")
        save_new(s, "customer-form_v2.txt")
        with open(os.path.join(work, "customer-form_v2.txt"), "rb") as f:
            assert f.read() == b"CUSTOMER FORM\r\n"

        s.keys("C-c")
        s.type("MAIN MENU")
        save_new(s, "screens/menu.txt")
        with open(os.path.join(work, "screens", "menu.txt"), "rb") as f:
            assert f.read() == b"MAIN MENU\r\n"

        # F8 typed: the first file back.
        s.keys("C-c")
        s.keys("F8")
        wait_field(s, "screens/menu.txt")
        s.keys("BSpace")
        s.type("customer-form_v2.txt")
        s.keys("Enter")
        s.wait_row(0, "CUSTOMER FORM")

        # Shift-F1 into screens/: the name comes with its path.
        s.keys("C-c")
        s.keys("F8")
        s.wait_row(16, "Enter File Name:")
        s.keys("S-F1")
        s.wait_for("Files of the current directory")
        # The entries come after the title in the list's frame.
        wait_entries(s, ["customer-fo►", "screens/    "])
        s.keys("Down", "Enter")
        s.wait_for("Files of screens/")
        wait_entries(s, ["../         ", "menu.txt    "])
        s.keys("Down", "Enter")
        wait_field(s, "screens/menu.txt")
        # The cursor is placed after the frame's cells.
        s.wait_until(lambda: s.cursor()[:2] == (16, FIELD + 16), "the cursor after the name")
        s.keys("Enter")
        s.wait_row(0, "MAIN MENU")

        # A long name scrolls: its start is hidden behind the mark.
        long_name = "screens/" + "n" * 60 + ".txt"
        s.keys("F8")
        s.wait_row(16, "Enter File Name:")
        s.keys("BSpace")
        s.type(long_name)
        s.wait_until(lambda: s.row(16)[FIELD - 1] == "◄"
                     and s.row(16)[FIELD:FIELD + 49] == long_name[-48:] + " ", "the end of the long name shown")
        s.wait_until(lambda: s.cursor()[:2] == (16, FIELD + 48), "the cursor at the field's end")
        s.keys("Home")
        s.wait_until(lambda: s.row(16)[FIELD + 49] == "►" and s.row(16)[FIELD - 1] == " ",
                     "the start shown, the end marked")

        # A name that cannot be used: the reason above the prompt, the name kept.
        s.keys("End")
        for _ in range(len(long_name)):
            s.keys("BSpace")
        s.type("/tmp/x.txt")
        s.keys("Enter")
        s.wait_row(15, "A name cannot start with /: it names a file here or below.")
        wait_field(s, "/tmp/x.txt")
        s.keys("Escape")
        s.wait_row(21, "Press Q to quit")
        s.type("q")
        s.wait_row(24, "F1 FOR HELP")

        s.leave()
        assert s.wait_exit() == 0
        s.assert_restored()
    return 0


if __name__ == "__main__":
    sys.exit(main())
