#!/usr/bin/env python3
"""The command line's FILE names the text file the painting is kept beside
until a dialog names another, also when it is an absolute path that the
file-name field does not take: a hang-up keeps the painting in FILE.save in
FILE's own directory, nothing lands in the current directory, and the next
start with FILE says that the .save is there. After an F9 under another
name, that name is the one."""

import os
import signal
import sys
import tempfile

import harness
from harness import Session

UTF8 = {"LANG": "C.UTF-8"}


def read(path):
    with open(path, "rb") as f:
        return f.read()


def main() -> int:
    with tempfile.TemporaryDirectory(prefix="sw-beside-") as base:
        forms = os.path.join(base, "forms")
        os.mkdir(forms)
        menu = os.path.join(forms, "menu.txt")
        with open(menu, "wb") as f:
            f.write(b"menu\r\n")

        # Hung up: the painting is kept beside the absolute FILE.
        with Session([*harness.painter(), menu], env=UTF8) as s:
            s.wait_row(0, "menu")
            s.wait_started()
            s.type("M")
            s.wait_row(24, "*MOD*")
            s.kill(signal.SIGHUP)
            assert s.wait_exit() == 128 + signal.SIGHUP
            s.assert_restored()
            assert os.listdir(s.workdir) == [], f"in the current directory: {os.listdir(s.workdir)}"
        assert read(menu + ".save") == b"Menu\r\n", read(menu + ".save")
        assert read(menu) == b"menu\r\n"

        # The next start with FILE says so; after F9 under another name the
        # painting is kept beside that one.
        with Session([*harness.painter(), menu], env=UTF8) as s:
            # The long path loses its start, not the words after it.
            s.wait_row(24, "/forms/menu.txt.save: a painting kept when the painter was ended")
            s.type("N")
            s.give_file_name("F9", "other.txt")
            s.wait_row(17, "File not found.")
            s.type("1")
            s.wait_row(24, "Saved 1 row to other.txt")
            s.type("o")
            s.wait_row(24, "*MOD*")
            s.kill(signal.SIGTERM)
            assert s.wait_exit() == 128 + signal.SIGTERM
            assert sorted(os.listdir(s.workdir)) == ["other.txt", "other.txt.save"], os.listdir(s.workdir)
            assert read(os.path.join(s.workdir, "other.txt.save")) == b"Nonu\r\n"
        assert sorted(os.listdir(forms)) == ["menu.txt", "menu.txt.save"], os.listdir(forms)
    return 0


if __name__ == "__main__":
    sys.exit(main())
