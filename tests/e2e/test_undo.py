#!/usr/bin/env python3
"""Undo and redo in a real terminal: typing, Del, every drawing, block and
row command, character draw, Shift-F12, F8 and Ctrl-C, painting in a coloured
pen, are each undone (C-z) to exactly
the cells, attributes and cursor they found and redone (C-y) to exactly those
they left; a thousand steps are undone one by one to the first; a new change
drops what could be redone; keys without a command leave the painting alone."""

import dataclasses
import os
import re
import sys
import time

import harness
from harness import Session

CTRL_Z = b"\x1a"
# Ctrl-A has no command: it ends a typing run where it stands. (A key sent as
# an escape sequence could be cut in two between two writes.)
CTRL_A = b"\x01"


def shown(cell):
    """A cell as it looks. The painter shows the PC's light grey on black in
    the terminal's default colours or in explicit ones, whichever is shorter
    to send, so the two count as one; the colour of a blank's glyph cannot be
    seen (the terminal may have erased it, leaving its own foreground there)."""
    ch, style = cell
    style = dataclasses.replace(style, fg=7 if style.fg is None else style.fg,
                                bg=0 if style.bg is None else style.bg)
    if ch == " " and not style.reverse and not style.underline:
        style = dataclasses.replace(style, fg=None, bold=False)
    return ch, style


def painting(s: Session):
    """Rows 0 to 23 as they look, and the cursor."""
    rows = [[shown(cell) for cell in row] for row in s.styled_screen()[:24]]
    row, col, _ = s.cursor()
    return rows, (row, col)


def status_at(s: Session, pos):
    return "ROW: %2d   COL: %2d" % pos in s.row(24)


def status_position(s: Session):
    m = re.search(r"ROW: ([ \d]\d)   COL: ([ \d]\d)", s.row(24))
    return (int(m.group(1)), int(m.group(2))) if m else None


def settled(s: Session, what: str):
    """The painting once it stops changing, with the editor back at its
    status line (no prompt open) and the cursor, which a frame places after
    its cells, where that line says."""
    s.wait_until(lambda: "MODE:   OVERTYPE  INSTRUCT:    F1 FOR HELP" in s.row(24)
                 and s.cursor()[:2] == status_position(s), what)
    last = painting(s)
    while True:
        time.sleep(harness.POLL * 3)
        now = painting(s)
        if now == last:
            return now
        last = now


def differences(expected, actual):
    """The first cells where two paintings differ, for a failure message."""
    found = []
    if expected[1] != actual[1]:
        found.append("cursor %s, expected %s" % (actual[1], expected[1]))
    for r, (want, got) in enumerate(zip(expected[0], actual[0])):
        for c, (a, b) in enumerate(zip(want, got)):
            if a != b and len(found) < 6:
                found.append("(%d, %d): expected %r, got %r" % (r, c, a, b))
    return "; ".join(found)


def wait_painting(s: Session, expected, what: str):
    try:
        s.wait_until(lambda: painting(s) == expected, what)
    except AssertionError as e:
        raise AssertionError("%s\n%s" % (e, differences(expected, painting(s)))) from None


def go_to(s: Session, pos):
    s.keys("PPage", "Home", *(["Down"] * pos[0]), *(["Right"] * pos[1]))
    s.wait_until(lambda: status_at(s, pos), "the cursor at %s" % (pos,))


def paint_something(s: Session):
    s.type("Main menu")
    s.keys("Enter")
    s.type("1. Start   2. Stop   3. Quit")
    go_to(s, (3, 0))
    s.type("alpha beta gamma")
    s.keys("Enter")
    s.type("delta epsilon zeta")
    s.keys("Enter", "M-1", "M-4", "M-4", "M-2")
    # From here on the pen is yellow on blue: what the steps paint is
    # coloured, and undo and redo must give the colours back too.
    go_to(s, (4, 13))
    s.keys("F12")
    s.wait_for("K blink  P cursor cell")   # the pen dialog's keys
    s.type("1E")
    s.keys("Enter")
    s.wait_until(lambda: not any("K blink" in row for row in s.screen()), "the pen dialog closed")
    s.type("blue")
    s.wait_until(lambda: s.style(4, 13) != s.style(4, 12), "the coloured cells")


def right(n):
    return ["Right"] * n


def down(n):
    return ["Down"] * n


# (name, start, tmux keys or text to type, cursor afterwards or None when only
# the cells tell that the step is done)
STEPS = [
    ("typing", (6, 5), ["x", "y", "z", "BSpace", "Q", "M-3"], (6, 9)),
    ("Del", (0, 2), ["DC"], None),
    ("F3 row insert", (1, 4), ["F3"], None),
    ("Shift-F3 row delete", (3, 0), ["S-F3"], None),
    ("F5 box draw", (8, 2), ["F5", "F5", *down(3), *right(10), "F5"], (9, 3)),
    ("Shift-F5 box erase", (8, 2), ["S-F5", "S-F5", *down(3), *right(10), "S-F5"], (9, 3)),
    ("Shift-F4 line draw", (12, 0), ["S-F4", "S-F4", *right(6), "S-F4", "M-4"], (12, 6)),
    ("F6 move", (0, 0), ["F6", "F6", *down(1), *right(8), "F6", *down(14), *right(20), "F6"], None),
    ("Shift-F6 copy", (3, 0), ["S-F6", "S-F6", *down(1), *right(12), "S-F6", *down(15), *right(40), "S-F6"], None),
    ("F4 character draw", (16, 5), ["F4", "*", *right(4), *down(2), "M-5", "F4"], (18, 9)),
    ("Shift-F12 colour block", (3, 0), ["S-F12", "S-F12", *down(1), *right(5), "S-F12"], None),
    ("F8 ASCII load", (2, 2), ["F8", "pic.txt", "Enter"], None),
    ("Ctrl-C", (9, 30), ["C-c"], (0, 0)),
]


def send(s: Session, keys):
    for k in keys:
        if len(k) == 1 or "." in k:
            s.type(k)
        else:
            s.keys(k)


def test_each_step_is_undone_and_redone_exactly():
    with Session(harness.painter()) as s:
        with open(os.path.join(s.workdir, "pic.txt"), "wb") as f:
            f.write(b"LOADED ROW ONE\r\n\xc9\xcd\xcd\xbb loaded\r\n")
        s.wait_started()
        paint_something(s)
        for name, start, keys, cursor in STEPS:
            go_to(s, start)
            before = settled(s, "the painting before " + name)
            send(s, keys)
            if cursor is not None:
                s.wait_until(lambda: status_at(s, cursor), name + " done")
            else:
                s.wait_until(lambda: painting(s)[0] != before[0], name + " done")
            after = settled(s, "the painting after " + name)
            assert after[0] != before[0], name + " changed nothing"
            s.keys("C-z")
            wait_painting(s, before, name + " undone")
            s.keys("C-y")
            wait_painting(s, after, name + " redone")
            s.keys("C-z", "C-y")
            wait_painting(s, after, name + " undone and redone again")
        s.leave()
        assert s.wait_exit() == 0
        s.assert_restored()


def cell_of(i):
    return i // 78, i % 78


def test_a_thousand_steps_are_undone_one_by_one_to_the_first():
    with Session(harness.painter()) as s:
        s.wait_started()
        data = b""
        for i in range(1000):
            data += bytes([ord("A") + i % 26]) + (b"\r" if i % 78 == 77 else CTRL_A)
        for start in range(0, len(data), 400):
            s.send_bytes(data[start:start + 400])
        s.wait_until(lambda: status_at(s, (12, 64)), "the thousand steps typed")
        for i in reversed(range(1000)):
            s.send_bytes(CTRL_Z)
            row, col = cell_of(i)
            s.wait_until(lambda: status_at(s, (row, col)), "step %d undone" % i)
            screen = s.screen()
            assert screen[row][col] == " ", "step %d: %r\n%s" % (i, screen[row], s.dump())
            if i > 0:
                prow, pcol = cell_of(i - 1)
                assert screen[prow][pcol] == chr(ord("A") + (i - 1) % 26), \
                    "step %d undid more than itself\n%s" % (i, s.dump())
        # Nothing is left to undo: another C-z changes nothing.
        s.send_bytes(CTRL_Z)
        s.keys("Right")
        s.wait_until(lambda: status_at(s, (0, 1)), "the cursor key after the last undo")
        assert all(line == " " * 80 for line in s.screen()[:24]), s.dump()
        s.leave()
        assert s.wait_exit() == 0


def test_a_new_change_drops_redo_and_keys_without_a_command_write_nothing():
    with Session(harness.painter()) as s:
        s.wait_started()
        s.type("a")
        s.keys("C-z")
        s.wait_until(lambda: status_at(s, (0, 0)), "a undone")
        s.type("b")
        s.keys("C-y", "Right")
        s.wait_until(lambda: status_at(s, (0, 2)), "the cursor key after C-y")
        assert s.row(0) == "b".ljust(80), s.dump()

        before = settled(s, "the painting before keys without a command")
        s.keys("M-a", "F11", "C-Right", "C-F5", "M-F3", "Right")
        s.wait_until(lambda: status_at(s, (0, 3)), "the cursor key after them")
        now = painting(s)
        assert now[0] == before[0], s.dump()
        s.leave()
        assert s.wait_exit() == 0


def main() -> int:
    test_each_step_is_undone_and_redone_exactly()
    test_a_thousand_steps_are_undone_one_by_one_to_the_first()
    test_a_new_change_drops_redo_and_keys_without_a_command_write_nothing()
    return 0


if __name__ == "__main__":
    sys.exit(main())
