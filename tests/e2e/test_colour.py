#!/usr/bin/env python3
"""Colour in a real terminal, read back with `capture-pane -e`: F12 1 E Enter
makes the pen yellow on blue, and typing and a box show in it exactly where
they were painted; undo and redo take the colours back and forth; a mark
given up with Esc leaves coloured cells as they were; Shift-F6 copies the
colours with the characters. Eight colours show the bright foreground as
bold; NO_COLOR shows the painting without any colour."""

import sys

import harness
from harness import Session

HELLO = (2, 5, "Hello")
BOX_UL, BOX_LR = (5, 10), (8, 20)
COPY_TO = (12, 30)


def go(s: Session, row: int, col: int) -> None:
    s.keys("PPage", "Home", *["Down"] * row, *["Right"] * col)
    s.wait_row(24, f"ROW: {row:2d}   COL: {col:2d}")


def box_cells():
    (top, left), (bottom, right) = BOX_UL, BOX_LR
    cells = set()
    for c in range(left, right + 1):
        cells |= {(top, c), (bottom, c)}
    for r in range(top + 1, bottom):
        cells |= {(r, left), (r, right)}
    return cells


def text_cells(row, col, text):
    return {(row, col + i) for i in range(len(text))}


def painted(s: Session, looks_painted):
    """The cells of rows 0 to 23 whose style `looks_painted` accepts."""
    screen = s.styled_screen()
    return {(r, c) for r in range(24) for c, (_, style) in enumerate(screen[r]) if looks_painted(style)}


def choose_pen(s: Session, digits: str) -> None:
    s.keys("F12")
    s.wait_for("K blink  P cursor cell")   # the pen dialog's keys
    s.type(digits)
    s.keys("Enter")
    s.wait_until(lambda: not any("K blink" in row for row in s.screen()), "the pen dialog closed")
    s.wait_row(24, "F1 FOR HELP")


def paint_hello_and_box(s: Session) -> None:
    s.wait_started()
    choose_pen(s, "1E")
    go(s, HELLO[0], HELLO[1])
    s.type(HELLO[2])
    go(s, *BOX_UL)
    s.keys("F5", "F5")
    s.wait_row(24, "F5 MARK LR")
    go(s, *BOX_LR)
    s.keys("F5")
    s.wait_row(24, "OVERTYPE")


def wait_painted(s: Session, looks_painted, expected, what: str) -> None:
    try:
        s.wait_until(lambda: painted(s, looks_painted) == expected, what)
    except AssertionError as e:
        got = painted(s, looks_painted)
        raise AssertionError("%s\nmissing %s\nextra %s" % (e, sorted(expected - got)[:8],
                                                           sorted(got - expected)[:8])) from None


def test_sixteen_colours() -> None:
    def yellow_on_blue(style):
        return style.fg == 11 and style.bg == 4 and not style.bold

    def blue_background(style):
        return style.bg == 4

    with Session(harness.painter()) as s:
        paint_hello_and_box(s)
        hello = text_cells(*HELLO)
        expected = hello | box_cells()
        wait_painted(s, yellow_on_blue, expected, "Hello and the box in yellow on blue")
        # Nothing else has a blue background: the pen painted only those cells.
        assert painted(s, blue_background) == expected, s.dump()
        # The status line shows the pen: its character after CHAR: is yellow on blue.
        char_col = s.row(24).index("CHAR:") + 6
        assert yellow_on_blue(s.style(24, char_col)), s.styled_row(24)[char_col]

        s.keys("C-z")
        wait_painted(s, yellow_on_blue, hello, "the box undone")
        s.keys("C-y")
        wait_painted(s, yellow_on_blue, expected, "the box redone")

        # A mark on a coloured cell, given up with Esc.
        before = s.styled_screen()[:24]
        go(s, HELLO[0], HELLO[1])
        s.keys("F6", "F6")
        s.wait_row(24, "F6 MARK LR")
        s.wait_until(lambda: not yellow_on_blue(s.style(HELLO[0], HELLO[1])), "the highlighted mark")
        s.keys("Escape")
        s.wait_row(24, "OVERTYPE")
        s.wait_until(lambda: s.styled_screen()[:24] == before, "the cells as they were")

        # Shift-F6 copies Hello with its colours.
        go(s, HELLO[0], HELLO[1])
        s.keys("S-F6", "S-F6")
        s.wait_row(24, "SF6 MARK LR")
        go(s, HELLO[0], HELLO[1] + len(HELLO[2]) - 1)
        s.keys("S-F6")
        s.wait_row(24, "COPY TO")
        go(s, *COPY_TO)
        s.keys("S-F6")
        s.wait_row(24, "OVERTYPE")
        copied = text_cells(COPY_TO[0], COPY_TO[1], HELLO[2])
        wait_painted(s, yellow_on_blue, expected | copied, "the copy in yellow on blue")
        assert s.row(COPY_TO[0])[COPY_TO[1]:COPY_TO[1] + 5] == HELLO[2], s.dump()

        s.leave()
        assert s.wait_exit() == 0


def test_eight_colours_show_bright_as_bold() -> None:
    def yellow_bold_on_blue(style):
        return style.fg == 3 and style.bold and style.bg == 4

    with Session(harness.painter(), term="xterm") as s:
        paint_hello_and_box(s)
        wait_painted(s, yellow_bold_on_blue, text_cells(*HELLO) | box_cells(), "bold yellow on blue")
        s.leave()
        assert s.wait_exit() == 0


def test_no_color_shows_no_colour() -> None:
    def bright(style):
        return style.bold

    with Session(harness.painter(), env={"NO_COLOR": "1"}) as s:
        paint_hello_and_box(s)
        # Yellow is a bright foreground: bold, and no colour at all.
        wait_painted(s, bright, text_cells(*HELLO) | box_cells(), "bright text where the pen painted")
        for row in s.styled_screen():
            for _, style in row:
                assert style.fg is None and style.bg is None, s.styled_screen()
        # The status line is reverse, as on the monochrome display.
        assert s.style(24, 2).reverse, s.styled_row(24)[2]
        s.leave()
        assert s.wait_exit() == 0


def main() -> int:
    test_sixteen_colours()
    test_eight_colours_show_bright_as_bold()
    test_no_color_shows_no_colour()
    return 0


if __name__ == "__main__":
    sys.exit(main())
