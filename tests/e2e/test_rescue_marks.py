#!/usr/bin/env python3
"""A hang-up at a marking prompt keeps the painting, not its highlight: with
the first corner of F5 highlighted over cells painted yellow on blue, and
with both corners of F6 highlighted at its destination prompt, `kill -HUP`
leaves screenwright.save and screenwright.save.colours equal to the bytes
F9 writes of the same painting (made by the same keys in a painter of its
own)."""

import os
import signal
import sys

import harness
from harness import Session
from test_colour import choose_pen, go

HELLO = (2, 5, "Hello")
# The keys from the first cell of HELLO to the prompt, and what the status
# line says there.
PROMPTS = [
    ("F5's second prompt", ["F5", "F5", "Right"], "F5 MARK LR"),
    ("F6's destination", ["F6", "F6", "Right", "Right", "F6", "Down"], "MOVE TO"),
]


def read(path: str) -> bytes:
    with open(path, "rb") as f:
        return f.read()


def paint(s: Session) -> None:
    s.wait_started()
    choose_pen(s, "1E")
    go(s, *HELLO[:2])
    s.type(HELLO[2])
    go(s, 4, 0)
    s.type("plain")


def saved_by_f9():
    """The bytes F9 writes of the painting: the text and its colours."""
    with Session(harness.painter()) as s:
        paint(s)
        s.give_file_name("F9", "form.txt")
        s.wait_row(17, "File not found.")
        s.type("1")
        s.wait_editor()
        saved = os.path.join(s.workdir, "form.txt")
        text, colours = read(saved), read(saved + ".colours")
        s.leave()
        assert s.wait_exit() == 0
    return text, colours


def rescued_at(name: str, keys, status: str):
    with Session(harness.painter()) as s:
        paint(s)
        go(s, *HELLO[:2])
        s.keys(*keys)
        s.wait_row(24, status)
        s.wait_until(lambda: s.style(2, 5) != s.style(2, 9), f"{name}: the mark highlighted")
        s.kill(signal.SIGHUP)
        assert s.wait_exit() == 128 + signal.SIGHUP, name
        s.assert_restored()
        s.wait_for("screenwright: the unsaved painting was kept in screenwright.save")
        kept = os.path.join(s.workdir, "screenwright.save")
        return read(kept), read(kept + ".colours")


def main() -> int:
    text, colours = saved_by_f9()
    assert b"Hello" in text and len(colours) > 0
    for name, keys, status in PROMPTS:
        kept_text, kept_colours = rescued_at(name, keys, status)
        assert kept_text == text, (name, kept_text, text)
        assert kept_colours == colours, (name, kept_colours, colours)
    print("rescue at marking prompts: ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
