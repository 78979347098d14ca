#!/usr/bin/env python3
"""F9 appending to a 2 GiB sparse file: the old contents are copied without
filling the file's holes, every old byte stays where it was and the new
lines follow them."""

import os
import sys
import time

import harness
from harness import Session

GiB = 1024 * 1024 * 1024
HEAD = b"first line\r\n"
TAIL = b"last line\r\n"


def main() -> int:
    with Session(harness.painter()) as s:
        name = os.path.join(s.workdir, "big.txt")
        with open(name, "wb") as f:
            f.write(HEAD)
            f.seek(2 * GiB - len(TAIL))
            f.write(TAIL)
        before = os.stat(name).st_blocks * 512
        s.wait_started()
        s.type("painted")
        s.wait_row(24, "COL:  7")
        s.give_file_name("F9", "big.txt")
        s.wait_row(17, "File exists.")
        start = time.monotonic()
        s.type("1")
        # The editor is back when the dialog has gone and the status line's
        # place shows the status text or the save's message.
        s.wait_until(lambda: ("F1 FOR HELP" in s.row(24) or "Appended" in s.row(24))
                     and "File exists." not in s.row(17),
                     "the editor after the append")
        print(f"append of the 2 GiB sparse file: editor back after {time.monotonic() - start:.2f} s")
        st = os.stat(name)
        assert st.st_size == 2 * GiB + len(b"painted\r\n"), st.st_size
        assert st.st_blocks * 512 <= before + 1024 * 1024, (before, st.st_blocks * 512)
        with open(name, "rb") as f:
            assert f.read(len(HEAD)) == HEAD
            f.seek(GiB)
            assert f.read(4096) == bytes(4096), "the hole reads as zeros"
            f.seek(2 * GiB - len(TAIL))
            assert f.read() == TAIL + b"painted\r\n"
        assert sorted(os.listdir(s.workdir)) == ["big.txt"], os.listdir(s.workdir)
        s.keys("F10")
        assert s.wait_exit() == 0
    return 0


if __name__ == "__main__":
    sys.exit(main())
