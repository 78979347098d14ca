#!/usr/bin/env python3
"""Boxes in the four styles and lines that join where they meet, drawn
through the painter in a real terminal and checked on the rows tmux shows:
a double box, a single box over its corner, a line across both, a box
sharing an edge with the first and lines ending on its edges give the
junctions at every meeting cell; with joining off the same steps overwrite
cell by cell; styles 2 to 4 draw their characters; and undo after each
drawing gives back the cells before it (redo the cells after it)."""

import sys

import harness
from harness import Session

CTRL_Z = b"\x1a"
CTRL_Y = b"\x19"


def go(s: Session, row: int, col: int) -> None:
    s.keys("PPage", "Home", *["Down"] * row, *["Right"] * col)


def painting(s: Session):
    return s.screen()[:23]


def wait_overtype(s: Session) -> None:
    s.wait_row(24, "F1 FOR HELP")


def pen(s: Session, steps: int = 0, toggle_joining: bool = False) -> None:
    """F12, S pressed `steps` times, J once when asked, Enter."""
    s.keys("F12")
    s.wait_for("PEN")
    for _ in range(steps):
        s.keys("s")
    if toggle_joining:
        s.keys("j")
    s.keys("Enter")
    wait_overtype(s)


def box(s: Session, ul, lr) -> None:
    go(s, *ul)
    s.keys("F5", "F5")
    s.wait_row(24, "F5 MARK LR")
    go(s, *lr)
    s.keys("F5")
    wait_overtype(s)


def line(s: Session, start, end, character: str) -> None:
    """character: a tmux key name (M-4) or text typed as it is (─)."""
    go(s, *start)
    s.keys("S-F4", "S-F4")
    s.wait_row(24, "SF4 MARK END")
    go(s, *end)
    s.keys("S-F4")
    s.wait_keys_taken()   # at the character prompt
    if character.startswith("M-"):
        s.keys(character)
    else:
        s.type(character)
    wait_overtype(s)


def expect_rows(s: Session, rows, what: str) -> None:
    """Rows 0 to len(rows) - 1 start with the given text, blank after it;
    the rest of the painting is blank."""
    want = [r.ljust(80) for r in rows] + [" " * 80] * (23 - len(rows))
    s.wait_until(lambda: painting(s) == want, what)


def drawn_with_undo(s: Session, draw, rows, what: str) -> None:
    """Draws, checks the rows, then undo gives back the painting before the
    drawing and redo the one after it."""
    before = painting(s)
    draw()
    expect_rows(s, rows, what)
    s.send_bytes(CTRL_Z)
    s.wait_until(lambda: painting(s) == before, "undo of " + what)
    s.send_bytes(CTRL_Y)
    expect_rows(s, rows, "redo of " + what)


def the_form(s: Session, expected) -> None:
    """The six drawings of the form, each checked against `expected` (the
    rows after it) and undone and redone."""
    steps = [
        ("a double box", lambda: box(s, (1, 2), (5, 12))),
        ("a single box over its corner", lambda: (pen(s, steps=1), box(s, (3, 8), (7, 18)), pen(s, steps=3))),
        ("a double line across both", lambda: line(s, (4, 0), (4, 22), "M-4")),
        ("a box sharing the first one's bottom edge", lambda: box(s, (5, 2), (8, 6))),
        ("a single line from edge to edge", lambda: line(s, (2, 2), (2, 13), "─")),
        ("a single line from the top edge to the bottom edge", lambda: line(s, (1, 5), (6, 5), "│")),
    ]
    for (what, draw), rows in zip(steps, expected):
        drawn_with_undo(s, draw, rows, what)


JOINED = [
    ["",
     "  ╔═════════╗",
     "  ║         ║",
     "  ║         ║",
     "  ║         ║",
     "  ╚═════════╝"],
    ["",
     "  ╔═════════╗",
     "  ║         ║",
     "  ║     ┌───╫─────┐",
     "  ║     │   ║     │",
     "  ╚═════╪═══╝     │",
     "        │         │",
     "        └─────────┘"],
    ["",
     "  ╔═════════╗",
     "  ║         ║",
     "  ║     ┌───╫─────┐",
     "══╬═════╪═══╬═════╪═══",
     "  ╚═════╪═══╝     │",
     "        │         │",
     "        └─────────┘"],
    ["",
     "  ╔═════════╗",
     "  ║         ║",
     "  ║     ┌───╫─────┐",
     "══╬═════╪═══╬═════╪═══",
     "  ╠═══╦═╪═══╝     │",
     "  ║   ║ │         │",
     "  ║   ║ └─────────┘",
     "  ╚═══╝"],
    ["",
     "  ╔═════════╗",
     "  ╟─────────╢",
     "  ║     ┌───╫─────┐",
     "══╬═════╪═══╬═════╪═══",
     "  ╠═══╦═╪═══╝     │",
     "  ║   ║ │         │",
     "  ║   ║ └─────────┘",
     "  ╚═══╝"],
    ["",
     "  ╔══╤══════╗",
     "  ╟──┼──────╢",
     "  ║  │  ┌───╫─────┐",
     "══╬══╪══╪═══╬═════╪═══",
     "  ╠══╧╦═╪═══╝     │",
     "  ║   ║ │         │",
     "  ║   ║ └─────────┘",
     "  ╚═══╝"],
]

# With joining off every cell takes the character drawn last.
OVERWRITTEN = [
    JOINED[0],
    ["",
     "  ╔═════════╗",
     "  ║         ║",
     "  ║     ┌─────────┐",
     "  ║     │   ║     │",
     "  ╚═════│═══╝     │",
     "        │         │",
     "        └─────────┘"],
    ["",
     "  ╔═════════╗",
     "  ║         ║",
     "  ║     ┌─────────┐",
     "══════════════════════",
     "  ╚═════│═══╝     │",
     "        │         │",
     "        └─────────┘"],
    ["",
     "  ╔═════════╗",
     "  ║         ║",
     "  ║     ┌─────────┐",
     "══════════════════════",
     "  ╔═══╗═│═══╝     │",
     "  ║   ║ │         │",
     "  ║   ║ └─────────┘",
     "  ╚═══╝"],
    ["",
     "  ╔═════════╗",
     "  ───────────",
     "  ║     ┌─────────┐",
     "══════════════════════",
     "  ╔═══╗═│═══╝     │",
     "  ║   ║ │         │",
     "  ║   ║ └─────────┘",
     "  ╚═══╝"],
    ["",
     "  ╔══│══════╗",
     "  ───│───────",
     "  ║  │  ┌─────────┐",
     "═════│════════════════",
     "  ╔══│╗═│═══╝     │",
     "  ║   ║ │         │",
     "  ║   ║ └─────────┘",
     "  ╚═══╝"],
]

STYLES = ["",
          " ╔══╗  ┌──┐  ╒══╕  ╓──╖",
          " ║  ║  │  │  │  │  ║  ║",
          " ╚══╝  └──┘  ╘══╛  ╙──╜"]


def main() -> int:
    with Session(harness.painter()) as s:
        s.wait_started()
        the_form(s, JOINED)
        s.leave()
        assert s.wait_exit() == 0

    with Session(harness.painter()) as s:
        s.wait_started()
        pen(s, toggle_joining=True)
        the_form(s, OVERWRITTEN)
        s.leave()
        assert s.wait_exit() == 0

    with Session(harness.painter()) as s:
        s.wait_started()
        for style in range(4):
            if style:
                pen(s, steps=1)
            box(s, (1, 1 + 6 * style), (3, 4 + 6 * style))
            expect_rows(s, [row[:5 + 6 * style].rstrip() for row in STYLES], "the box of style %d" % (style + 1))
        s.leave()
        assert s.wait_exit() == 0
    return 0


if __name__ == "__main__":
    sys.exit(main())
