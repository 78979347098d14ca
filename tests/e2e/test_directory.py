#!/usr/bin/env python3
"""Shift-F1 in a real terminal: the editor lists exactly the files and
subdirectories of the current directory that the name field takes, sorted
by byte, with their sizes, long names cut with a mark, and gives the
painting back; in F8's file-name field the same list picks the name that is
then loaded."""

import os
import sys

import harness
from harness import Session


def entry(name, size):
    return "%-12s %11s" % (name, size)


def main() -> int:
    with Session(harness.painter()) as s:
        files = {
            "menu.txt": b"MAIN MENU\r\n  1. Start\r\n",
            "B": b"b",
            "_notes": b"",
            "twelve_chars": b"123456789",
            "thirteen_char": b"x",        # 13 characters: shown cut
            "has space": b"x",
            "dash-name": b"x",
        }
        for name, data in files.items():
            with open(os.path.join(s.workdir, name), "wb") as f:
                f.write(data)
        os.mkdir(os.path.join(s.workdir, "subdir"))
        os.symlink("menu.txt", os.path.join(s.workdir, "link"))

        s.wait_started()
        s.type("painted")
        s.wait_row(24, "COL:  7")
        before = s.screen()

        s.keys("S-F1")
        s.wait_for("Files of the current directory")
        # Its last row comes after the entries in the list's frame.
        s.wait_row(22, "Any key closes the list.")
        listed = [("B", 1), ("_notes", 0), ("dash-name", 1), ("link", 23), ("menu.txt", 23),
                  ("subdir/", ""), ("thirteen_ch►", 1), ("twelve_chars", 9)]
        screen = s.screen()
        for i, (name, size) in enumerate(listed):
            assert screen[2 + i][2:26] == entry(name, size), s.dump()
        assert screen[2 + len(listed)][2:26].strip() == "", s.dump()
        # The closing key does nothing else.
        s.type("x")
        # Shift-F1 has no character: CHAR: shows a blank; the painting still
        # has its unsaved changes.
        s.wait_until(lambda: s.screen() == before[:24] + [before[24][:72] + "  *MOD* "],
                     "the painting back after the list, the status line without a character")

        # In F8's name field: Down to the second name, Enter takes it,
        # Enter loads it.
        s.keys("F8")
        s.wait_for("Enter File Name:")
        s.keys("S-F1")
        s.wait_for("Arrows choose, Enter takes the name, Esc goes back.")
        assert s.style(2, 2) != s.style(3, 2), "the first name is highlighted"
        s.keys("Down", "Down", "Down", "Down")
        s.wait_until(lambda: s.style(6, 2) != s.style(5, 2) and s.style(2, 2) == s.style(5, 2),
                     "the highlight on menu.txt")
        s.keys("Enter")
        s.wait_until(lambda: s.row(16)[26:38] == "menu.txt    ", "menu.txt in the field")
        s.keys("Enter")
        s.wait_row(0, "MAIN MENU")
        s.wait_row(1, "  1. Start")
        s.leave()
        assert s.wait_exit() == 0
        s.assert_restored()
    return 0


if __name__ == "__main__":
    sys.exit(main())
