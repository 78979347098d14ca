#!/usr/bin/env python3
"""Boxes, lines, block copy and move, row insert and delete, driven through
the painter in a real terminal and checked on the screen tmux shows."""

import sys

import harness
from harness import Session

UL, UR, LL, LR, HORIZONTAL, VERTICAL = "╔╗╚╝═║"

BOX = [
    UL + HORIZONTAL * 6 + UR,
    VERTICAL + "hello " + VERTICAL,
    VERTICAL + " " * 6 + VERTICAL,
    LL + HORIZONTAL * 6 + LR,
]


def go(s: Session, row: int, col: int) -> None:
    """Moves the cursor from anywhere to (row, col) with the cursor keys."""
    s.keys("PPage", "Home", *["Down"] * row, *["Right"] * col)


def wait_position(s: Session, row: int, col: int) -> None:
    s.wait_row(24, f"ROW: {row:2d}   COL: {col:2d}")


def cells(s: Session, row: int, col: int, width: int) -> str:
    return s.row(row)[col:col + width]


def start_and_mark(s: Session, key: str, row: int, col: int) -> None:
    """Goes to (row, col); the command key starts the command and, pressed
    again, marks the first position."""
    go(s, row, col)
    s.keys(key, key)


def wait_block(s: Session, row: int, col: int, lines, what: str) -> None:
    s.wait_until(lambda: all(cells(s, row + i, col, len(line)) == line for i, line in enumerate(lines)),
                 what)


def main() -> int:
    with Session(harness.painter()) as s:
        s.wait_started()

        # Box from (2, 3) to (5, 10), then text inside it.
        start_and_mark(s, "F5", 2, 3)
        s.wait_row(24, "F5 MARK LR")
        go(s, 5, 10)
        s.keys("F5")
        go(s, 3, 4)
        s.type("hello")
        wait_block(s, 2, 3, BOX, "the box with its text")
        s.wait_row(24, "OVERTYPE")
        assert s.row(6).strip() == "", s.dump()

        # Line from (8, 0) to (8, 20) with Alt-4: the end cell stays blank.
        start_and_mark(s, "S-F4", 8, 0)
        go(s, 8, 20)
        s.keys("S-F4")
        s.wait_row(24, "CHAR, UP: HELP")
        s.keys("M-4")
        s.wait_until(lambda: cells(s, 8, 0, 21) == HORIZONTAL * 20 + " ", "the line on row 8")
        wait_position(s, 8, 20)

        # Copy the box to (10, 30): the source stays.
        start_and_mark(s, "S-F6", 2, 3)
        go(s, 5, 10)
        s.keys("S-F6")
        s.wait_row(24, "COPY TO")
        go(s, 10, 30)
        s.keys("S-F6")
        wait_block(s, 10, 30, BOX, "the copy at (10, 30)")
        wait_block(s, 2, 3, BOX, "the source of the copy")

        # Move the copy one row down and two columns right, overlapping itself.
        start_and_mark(s, "F6", 10, 30)
        go(s, 13, 37)
        s.keys("F6")
        s.wait_row(24, "MOVE TO")
        go(s, 11, 32)
        s.keys("F6")
        wait_block(s, 11, 32, BOX, "the moved block at (11, 32)")
        assert cells(s, 10, 30, 10).strip() == "", s.dump()
        for row in range(11, 15):
            assert cells(s, row, 30, 2) == "  ", s.dump()

        # Insert a row above the box, then delete it again.
        painted = s.screen()[:23]
        go(s, 1, 7)
        s.keys("F3")
        wait_block(s, 3, 3, BOX, "the box one row lower")
        assert s.row(1).strip() == "", s.dump()
        wait_position(s, 1, 7)
        s.keys("S-F3")
        s.wait_until(lambda: s.screen()[:23] == painted, "the screen as it was before the insert")
        wait_position(s, 1, 7)

        s.leave()
        assert s.wait_exit() == 0
    return 0


if __name__ == "__main__":
    sys.exit(main())
