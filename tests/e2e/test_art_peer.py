#!/usr/bin/env python3
"""The xbin and ansi exports of a coloured painting (format_probe's: every
glyph in all 256 attributes) rendered by a peer renderer, Debian's
ansilove, give the same pixels, cell by cell. Left out: the cells that
blink (ansilove draws an XBin's bit 7 as a bright background, ANSI's blink
as nothing) and the cells ansi writes as '?' or a blank (bell, backspace,
tab, line feed, carriage return, end of file, escape, NUL). ansilove wraps
at column 80 at once, as DOS did, so a row of the ansi file that fills
column 79 and the CR LF after it make two rows there: the blank row that
follows is left out too, and checked to be blank."""

import os
import shutil
import subprocess
import sys
import tempfile

from png import read_png

CELL_W, CELL_H = 8, 16
CARRIED_OTHERWISE = {0x00, 0x07, 0x08, 0x09, 0x0A, 0x0D, 0x1A, 0x1B}


def probe(*args: str) -> bytes:
    return subprocess.run([os.environ["SCREENWRIGHT_FORMAT_PROBE"], *args], check=True,
                          stdout=subprocess.PIPE).stdout


def render(path: str) -> list:
    out = path + ".png"
    r = subprocess.run(["ansilove", "-q", "-o", out, path], stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    assert r.returncode == 0 and os.path.exists(out), r.stdout.decode(errors="replace")
    return read_png(out)


def main() -> int:
    assert shutil.which("ansilove"), "ansilove is not installed: install the Debian package ansilove"
    data = probe("cells")
    cells = [[(data[2 * (r * 80 + c)], data[2 * (r * 80 + c) + 1]) for c in range(80)] for r in range(23)]
    last = max(r for r in range(23) if any(cell != (0x20, 0x07) for cell in cells[r]))
    with tempfile.TemporaryDirectory(prefix="sw-peer-") as d:
        # ansilove reads the kind of file from its extension.
        for name, extension in (("xbin", ".xb"), ("ansi", ".ans")):
            with open(os.path.join(d, "form" + extension), "wb") as f:
                f.write(probe(name, "form"))
        xbin = render(os.path.join(d, "form.xb"))
        ansi = render(os.path.join(d, "form.ans"))
    assert len(xbin) == (last + 1) * CELL_H and len(xbin[0]) == 80 * CELL_W, (len(xbin), len(xbin[0]))

    # The ansi picture's row of each painted row.
    shown_at, at = [], 0
    for r in range(last + 1):
        shown_at.append(at)
        fills_79 = cells[r][79] != (0x20, 0x07)
        if fills_79:
            blank = ansi[(at + 1) * CELL_H:(at + 2) * CELL_H]
            assert all(p == (0, 0, 0) for line in blank for p in line), f"the row after row {r} is blank"
        at += 2 if fills_79 else 1

    compared, wrong = 0, []
    for r in range(last + 1):
        for c in range(80):
            character, attribute = cells[r][c]
            if attribute & 0x80 or character in CARRIED_OTHERWISE:
                continue
            compared += 1
            for y in range(CELL_H):
                a = xbin[r * CELL_H + y][c * CELL_W:(c + 1) * CELL_W]
                b = ansi[shown_at[r] * CELL_H + y][c * CELL_W:(c + 1) * CELL_W]
                if a != b:
                    wrong.append((r, c, hex(character), hex(attribute)))
                    break
    assert compared > 700, f"only {compared} cells compared"
    assert not wrong, f"{len(wrong)} cells differ (row, col, character, attribute): {wrong[:8]}"
    print(f"art peer: {compared} cells alike")
    return 0


if __name__ == "__main__":
    sys.exit(main())
