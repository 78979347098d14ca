#!/usr/bin/env python3
"""The status line's ROW and COL are where the cursor is, and the cursor stays
where the user left it: at start with a FILE, after F7 finished and given up,
Shift-F10 (which homes it), F9 and Shift-F2; after an F8 of 30 lines the
cursor is on row 22, where what is typed is seen and saved."""

import os
import re
import sys
import tempfile

import harness
from harness import Session

UTF8 = {"LANG": "C.UTF-8"}


def status_position(s: Session):
    m = re.search(r"ROW: ([ \d]\d)   COL: ([ \d]\d)", s.row(24))
    return (int(m.group(1)), int(m.group(2))) if m else None


def settle(s: Session, where, shown="F1 FOR HELP"):
    """Once row 24 shows `shown` (the status text, or the message the
    command ends with), a key that moves nothing (Ins) takes away any message
    standing in the status line's place; then the status line and the
    cursor must both be at `where`."""
    s.wait_row(24, shown)
    s.keys("IC")
    s.wait_until(lambda: status_position(s) == where and s.cursor()[:2] == where,
                 f"status line and cursor at {where}")


def main() -> int:
    work = tempfile.mkdtemp(prefix="sw-cursor-")
    bin_dir = os.path.join(work, "bin")
    os.mkdir(bin_dir)
    with open(os.path.join(bin_dir, "lp"), "w") as f:
        f.write("#!/bin/sh\ncat > /dev/null\n")
    os.chmod(os.path.join(bin_dir, "lp"), 0o755)
    with open(os.path.join(work, "start.txt"), "wb") as f:
        f.write(b"".join(b"start %d\r\n" % i for i in range(23)))
    with open(os.path.join(work, "long.txt"), "wb") as f:
        f.write(b"".join(b"long %d\r\n" % i for i in range(30)))

    env = {**UTF8, "PATH": f"{bin_dir}:/usr/bin:/bin"}
    with Session([*harness.painter(), "start.txt"], env=env, cwd=work) as s:
        # A file of 23 lines at start: the cursor and the status line at 0, 0.
        s.wait_row(22, "start 22")
        # The cursor is placed after the cells of a frame: waited for. The
        # start's message stands in the status line's place until a key.
        s.wait_until(lambda: harness.STARTED in s.row(24) and s.cursor()[:2] == (0, 0),
                     "the start's message, and the cursor at 0, 0")
        s.keys("Home")
        s.wait_until(lambda: "F1 FOR HELP" in s.row(24) and s.cursor()[:2] == (0, 0),
                     "the status text, and the cursor at 0, 0")
        assert status_position(s) == (0, 0), s.dump()

        s.keys("Down", "Down", "Right", "Right", "Right")
        settle(s, (2, 3))

        # F7 given up at the name, then F7 written: the cursor stays.
        s.keys("F7")
        s.wait_row(16, "Enter File Name:")
        s.keys("Escape")
        s.wait_for("Press Q to quit")
        s.type("q")
        settle(s, (2, 3))
        s.give_file_name("F7", "out.c")
        s.wait_row(17, "File not found.")
        s.type("1")
        s.wait_for("Procedure Name")
        s.type("draw")
        s.keys("Enter")
        settle(s, (2, 3), "Saved 23 rows to out.c")
        assert os.path.exists(os.path.join(work, "out.c"))

        # F9 and Shift-F2 leave the cursor where it was.
        s.keys("Down")
        s.give_file_name("F9", "out.txt")
        s.wait_row(17, "File not found.")
        s.type("1")
        settle(s, (3, 3), "Saved 23 rows to out.txt")
        s.keys("S-F2")
        settle(s, (3, 3), "Sent 23 rows to the printer")

        # Shift-F10 starts again from the top left, and says so.
        s.keys("S-F10")
        settle(s, (0, 0))

        # F8 of 30 lines: the cursor goes to row 22, not below, and the
        # load says what it did not load.
        s.give_file_name("F8", "long.txt")
        s.wait_row(22, "long 22")
        settle(s, (22, 0), "7 lines were not loaded")
        s.type("T")
        s.wait_row(22, "Tong 22")

        s.keys("F10")
        s.wait_until(lambda: s.exited() or "Leave without saving" in s.row(24), "F10")
        if not s.exited():
            s.type("Y")
        assert s.wait_exit() == 0
    return 0


if __name__ == "__main__":
    sys.exit(main())
