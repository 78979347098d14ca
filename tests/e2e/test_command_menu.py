#!/usr/bin/env python3
"""A painting made without a single function key, through the command menu
of Ctrl-P, Enter at the marking prompts and Tab at the file name, gives the
screen and the files the function keys give: a box, a title, a line, a block
copied, help shown and closed, a save through the file dialog with a
directory listed, an export through the export menu, and leaving with the
unsaved-work question answered."""

import os
import re
import sys

import harness
from harness import Session

UTF8 = {"LANG": "C.UTF-8", "LC_ALL": "C.UTF-8"}
FUNCTION_KEY = re.compile(r"^(S-)?F\d+$")
MENU_LINE = re.compile(r"║\s+(\d)\. (\S+)\s")


class Way:
    """Sends the keys of one way of working: `menu` replaces every function
    key by the command menu, Enter and Tab."""

    def __init__(self, s: Session, menu: bool):
        self.s = s
        self.menu = menu
        self.screens = []   # the screen after each step, for the comparison

    def keys(self, *names: str) -> None:
        if self.menu:
            assert not any(FUNCTION_KEY.match(n) for n in names), f"a function key sent: {names}"
        self.s.keys(*names)

    def command(self, key: str, find: str) -> None:
        """The command of `key`, or in the menu the one its name `find` picks first."""
        if not self.menu:
            self.keys(key)
            return
        self.keys("C-p")
        self.s.wait_for("Every command (Ctrl-P)")
        self.s.type(find)
        self.s.wait_row(2, "Type to find: " + find)
        self.keys("Enter")

    def mark(self, key: str) -> None:
        self.keys("Enter" if self.menu else key)

    def to(self, row: int, col: int) -> None:
        """From anywhere in the painting to (row, col) with the cursor keys."""
        self.keys("PPage", "Home", *["Down"] * row, *["Right"] * col)

    def step_done(self) -> None:
        self.s.wait_keys_taken()
        self.screens.append(self.s.screen())


def paint(way: Way) -> None:
    s = way.s
    os.mkdir(os.path.join(s.workdir, "forms"))
    with open(os.path.join(s.workdir, "forms", "old.txt"), "wb") as f:
        f.write(b"old\r\n")
    s.wait_started()

    # A box from (0, 10) to (6, 40), and a title in it.
    way.to(0, 10)
    way.command("F5", "box")
    s.wait_row(24, "F5 MARK UL")
    way.mark("F5")
    way.keys(*["Down"] * 6, *["Right"] * 30)
    s.wait_row(24, "F5 MARK LR")
    way.mark("F5")
    s.wait_row(6, "╚")
    s.type("Main menu")
    way.step_done()

    # A line across the box's row 2, from column 10 to the cell past 40.
    way.to(2, 10)
    way.command("S-F4", "line dr")
    s.wait_row(24, "SF4 MARK START")
    way.mark("S-F4")
    way.keys(*["Right"] * 31)
    s.wait_row(24, "SF4 MARK END")
    way.mark("S-F4")
    s.wait_row(24, "CHAR, UP: HELP")
    way.keys("M-4")
    way.step_done()

    # Rows 0 to 2 of the box copied to row 10.
    way.to(0, 10)
    way.command("S-F6", "copy")
    s.wait_row(24, "SF6 MARK UL")
    way.mark("S-F6")
    way.keys("Down", "Down", *["Right"] * 30)
    s.wait_row(24, "SF6 MARK LR")
    way.mark("S-F6")
    way.to(10, 10)
    s.wait_row(24, "COPY TO")
    way.mark("S-F6")
    s.wait_row(12, "╠")
    way.step_done()

    # Help shown, and closed by a key that does nothing else.
    way.command("F1", "help")
    s.wait_for("F1  HELP")
    way.keys("x")
    s.wait_row(24, "F1 FOR HELP")
    way.step_done()

    # Saved over forms/old.txt, picked in the list of the directory.
    way.command("F9", "ascii s")
    s.wait_row(16, "Enter File Name:")
    way.keys("Tab" if way.menu else "S-F1")
    s.wait_for("forms/")
    way.keys("Enter")   # lists forms/: ../ first, then old.txt
    s.wait_for("old.txt")
    way.keys("Down", "Enter", "Enter")
    s.wait_row(17, "File exists.")
    s.type("2")
    s.wait_for("Saved 13 rows to forms/old.txt")
    way.step_done()

    # Exported as HTML through the export menu.
    way.command("S-F7", "export")
    s.wait_until(lambda: "PRESS 1-" in s.row(24), "the export menu")
    numbers = {m.group(2): m.group(1) for row in s.screen() for m in [MENU_LINE.search(row)] if m}
    assert "html" in numbers, s.dump()
    s.type(numbers["html"])
    s.wait_row(16, "Enter File Name:")
    s.type("menu.html")
    way.keys("Enter")
    s.wait_row(17, "File not found.")
    s.type("1")
    s.wait_editor()
    way.step_done()

    # One more character makes unsaved work: leaving asks, and Y leaves.
    way.to(4, 12)
    s.type("1")
    way.command("F10", "exit")
    s.wait_row(24, "Leave without saving?")
    way.step_done()
    s.type("y")
    assert s.wait_exit() == 0, s.dump()
    s.assert_restored()


def files(workdir: str) -> dict:
    found = {}
    for top, _, names in os.walk(workdir):
        for name in names:
            path = os.path.join(top, name)
            with open(path, "rb") as f:
                found[os.path.relpath(path, workdir)] = f.read()
    return found


def main() -> int:
    results = []
    for menu in (False, True):
        with Session(harness.painter(), env=UTF8) as s:
            way = Way(s, menu)
            paint(way)
            results.append((way.screens, files(s.workdir)))
    (key_screens, key_files), (menu_screens, menu_files) = results
    assert len(key_screens) == len(menu_screens)
    for i, (by_key, by_menu) in enumerate(zip(key_screens, menu_screens)):
        assert by_key == by_menu, f"step {i}:\n" + "\n".join(
            f"{r:2}|{a}|\n  |{b}|" for r, (a, b) in enumerate(zip(by_key, by_menu)) if a != b)
    assert sorted(key_files) == ["forms/old.txt", "menu.html"], sorted(key_files)
    assert key_files == menu_files, [n for n in key_files if key_files[n] != menu_files.get(n)]
    assert key_files["forms/old.txt"].startswith(b"          \xc9\xcd"), key_files["forms/old.txt"][:40]
    return 0


if __name__ == "__main__":
    sys.exit(main())
