#!/usr/bin/env python3
"""Screen files in a real terminal: F9 saves the painted screen as text,
Ctrl-C clears it and F8 lays the file back; Shift-F2 hands the same lines to
the print spooler; F7 writes a C procedure that a strict C89 compiler accepts."""

import os
import shutil
import subprocess
import sys
import tempfile

import harness
from harness import Session

BLANK_ROW = " " * 80


def painted_rows(s: Session):
    return s.screen()[:23]


def wait_editor(s: Session) -> None:
    """The dialogs are gone and the editor's status line is back."""
    s.wait_editor()


def file_bytes(path: str) -> bytes:
    with open(path, "rb") as f:
        return f.read()


def paint(s: Session) -> None:
    s.type("  MAIN MENU")
    s.keys("Enter", "Enter")
    s.type("1. Start")
    s.keys("Enter", "M-1", "M-4", "M-2")
    s.wait_row(24, "ROW:  3   COL:  3")


def save_load_print(work: str) -> None:
    bin_dir = os.path.join(work, "bin")
    os.mkdir(bin_dir)
    job = os.path.join(work, "job")
    with open(os.path.join(bin_dir, "lp"), "w") as f:
        f.write(f"#!/bin/sh\ncat > {job}\necho spooled\n")
    os.chmod(os.path.join(bin_dir, "lp"), 0o755)

    env = {"PATH": f"{bin_dir}:/usr/bin:/bin"}
    with Session(harness.painter(), env=env, cwd=work) as s:
        s.wait_started()
        paint(s)
        painted = painted_rows(s)
        assert painted[3] == "╔═╗".ljust(80), s.dump()

        s.keys("F9")
        s.wait_row(16, "Enter File Name:")
        assert s.row(14).startswith("╔" + "═" * 76 + "╗"), s.dump()
        s.type("screen.txt")
        s.keys("Enter")
        s.wait_row(17, "File not found.")
        s.type("1")
        wait_editor(s)
        s.wait_until(lambda: painted_rows(s) == painted, "the screen back after the dialog")
        want = "  MAIN MENU\r\n\r\n1. Start\r\n╔═╗\r\n".encode("cp437")
        assert file_bytes(os.path.join(work, "screen.txt")) == want, file_bytes(os.path.join(work, "screen.txt"))

        s.keys("S-F2")
        s.wait_until(lambda: os.path.exists(job) and file_bytes(job) == want, "the print job")
        # The spooler has ended once the painter says so.
        s.wait_row(24, "Sent 4 rows to the printer")
        assert painted_rows(s) == painted, s.dump()
        assert "spooled" not in "".join(s.screen()), s.dump()

        s.keys("C-c")
        s.wait_until(lambda: all(r == BLANK_ROW for r in painted_rows(s)), "a cleared screen")

        # The last name is offered again; Enter takes it.
        s.keys("F8")
        s.wait_row(16, "Enter File Name:   screen.txt")
        s.keys("Enter")
        wait_editor(s)
        s.wait_until(lambda: painted_rows(s) == painted, "the screen laid back from the file")

        s.leave()
        assert s.wait_exit() == 0
        s.assert_restored()


def c_procedure(work: str) -> None:
    with Session(harness.painter(), cwd=work) as s:
        s.wait_started()
        paint(s)
        painted = painted_rows(s)
        # The cursor is placed after the frame's cells.
        at = (3, 3)
        s.wait_until(lambda: s.cursor()[:2] == at, "the cursor at 3, 3")

        s.give_file_name("F7", "menu.c")
        s.wait_row(17, "File not found.")
        s.type("1")
        s.wait_row(22, "Enter Procedure Name:")
        assert s.row(20).startswith("╔" + "═" * 76 + "╗"), s.dump()
        s.type("main_menu")
        s.keys("Enter")
        wait_editor(s)
        s.wait_until(lambda: s.cursor()[:2] == at, "the editor's cursor where it was")
        assert painted_rows(s) == painted, s.dump()

        source = file_bytes(os.path.join(work, "menu.c"))
        want = ("void main_menu ()\r\n{\r\n"
                "cprintf(\"  MAIN MENU\\r\\n\");\r\n"
                "cprintf(\"\\r\\n\");\r\n"
                "cprintf(\"1. Start\\r\\n\");\r\n"
                "cprintf(\"╔═╗\\r\\n\");\r\n"
                "return;\r\n}\r\n\r\n\r\n").encode("cp437")
        assert source == want, source

        s.leave()
        assert s.wait_exit() == 0

    unit = os.path.join(work, "unit.c")
    with open(unit, "wb") as f:
        f.write(b"int cprintf(const char *, ...);\n" + source)
    cc = shutil.which("gcc")
    assert cc is not None, "no C compiler (gcc): install the Debian package gcc"
    result = subprocess.run([cc, "-std=c89", "-pedantic", "-Werror", "-c", unit, "-o", os.path.join(work, "unit.o")],
                            capture_output=True, text=True)
    assert result.returncode == 0, result.stderr


def main() -> int:
    for check in (save_load_print, c_procedure):
        work = tempfile.mkdtemp(prefix="sw-screenfile-")
        try:
            check(work)
        finally:
            shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
