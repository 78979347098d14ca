#!/usr/bin/env python3
"""Colours kept in files, in a real terminal read back with `capture-pane
-e`: a painting in yellow on blue saved with F9 (its text and
form.txt.colours), cleared with Ctrl-C and loaded with F8 shows every cell
as it was; `--export` of that text file to xbin, bin and ansi carries the
colours, and each of those files loaded by F8 over a cleared screen shows
the painting again."""

import os
import subprocess
import sys

import harness
from harness import Session
from test_colour import paint_hello_and_box


def painting(s: Session):
    """Rows 0 to 22 as they look: (character, Style), a blank by its
    background."""
    return [harness.looks(row) for row in s.styled_screen()[:23]]


def cleared(s: Session) -> bool:
    """Rows 0 to 22 blank on black (the terminal's own or the PC's)."""
    return all(ch == " " and style.bg in (None, 0) for row in s.styled_screen()[:23] for ch, style in row)


def load(s: Session, name: str, want, what: str) -> None:
    s.keys("C-c")
    s.wait_until(lambda: cleared(s), f"the screen cleared before {what}")
    s.give_file_name("F8", name)
    s.wait_editor()
    try:
        s.wait_until(lambda: painting(s) == want, what)
    except AssertionError:
        got = painting(s)
        wrong = [(r, c, want[r][c], got[r][c]) for r in range(23) for c in range(80) if want[r][c] != got[r][c]]
        raise AssertionError(f"{what}: {len(wrong)} cells differ, first {wrong[:4]}") from None


def main() -> int:
    with Session(harness.painter()) as s:
        paint_hello_and_box(s)
        s.wait_until(lambda: s.style(2, 5).bg == 4, "Hello in colour")
        painted = painting(s)

        s.give_file_name("F9", "form.txt")
        s.wait_row(17, "File not found.")
        s.type("1")
        s.wait_editor()
        work = s.workdir
        assert os.path.exists(os.path.join(work, "form.txt.colours")), os.listdir(work)
        load(s, "form.txt", painted, "the text and its colours loaded")

        for fmt, extension in (("xbin", ".xb"), ("bin", ".bin"), ("ansi", ".ans")):
            r = subprocess.run([os.environ["SCREENWRIGHT"], "--export", fmt, "--output", "form" + extension,
                                "form.txt"], cwd=work, stderr=subprocess.PIPE)
            assert (r.returncode, r.stderr) == (0, b""), r
            load(s, "form" + extension, painted, f"form{extension} loaded")
        s.leave()
        assert s.wait_exit() == 0
    print("colour files: ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
