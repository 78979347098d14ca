#!/usr/bin/env python3
"""Writes the seed corpus of the whole-program fuzzer: one file per session.

Byte 0 picks the machine; each further byte is a key: 0x00-0x3F are the
program's command keys (the table in program_fuzzer.cpp), 0x40 and up type
that character."""
import os

F = {n: n - 1 for n in range(1, 11)}          # F1..F10
SF = {n: 9 + n for n in range(1, 11)}          # Shift-F1..F10
HOME, UP, PGUP, LEFT, RIGHT, END, DOWN, PGDN, INS, DEL = range(20, 30)
ALT = [30 + i for i in range(12)]
ENTER, ESC, BKSP, TAB, BREAK, CTRLK = 42, 43, 44, 45, 46, 47
ONE, TWO, THREE, FOUR, q, Q, SPACE = 48, 49, 50, 51, 52, 53, 54


def text(s):
    return [ord(c) for c in s]


sessions = {
    "typing": (1, text("Hello") + [ENTER] + text("World") + [RIGHT] * 3 + [DOWN, BKSP, TAB, END, PGDN, HOME, PGUP, DEL, F[2], F[10]]),
    "box": (2, [F[5]] + [RIGHT] * 5 + [DOWN] * 3 + [F[5]] + [SF[5], SF[5], F[10]]),
    "line": (3, [SF[4], SF[4]] + [RIGHT] * 4 + [SF[4], ALT[3], SF[4], SF[4], DOWN, DOWN, SF[4], F[1], ESC, ALT[0], F[10]]),
    "move_copy": (4, text("ABCDEF") + [HOME, F[6], F[6]] + [RIGHT] * 3 + [F[6]] + [DOWN] * 2 + [F[6], SF[6], SF[6], SF[6], F[10]]),
    "save_load": (5, text("Screen") + [F[9]] + text("ZZ") + [ENTER, ONE, BREAK, F[8]] + text("ZZ") + [ENTER, F[10]]),
    "load_seed_files": (6, [F[8]] + text("b.txt") + [ENTER, F[8]] + text("d.d") + [ENTER, F[8]] + text("nope") + [ENTER, ONE, ESC, q, F[10]]),
    "c_procedure": (7, text("MAIN MENU") + [F[7]] + text("out.c") + [ENTER, ONE] + text("menu") + [ENTER, F[7]] + text("out.c") + [ENTER, ONE, ENTER, F[10]]),
    "replace": (8, [F[9]] + text("a") + [ENTER, TWO, F[9]] + text("a") + [ENTER, FOUR, F[10]]),
    "char_draw": (9, [F[4], ALT[0]] + [RIGHT] * 3 + [DOWN, F[1], ESC, PGDN, UP, PGUP, F[4], F[10]]),
    "rows": (10, text("row") + [F[3], DOWN, SF[3], PGDN, F[3], SF[3], F[10]]),
    "print": (11, text("print me") + [SF[2], ESC, F[10]]),
    "help": (12, [F[1], F[1], SF[10], F[10]]),
    "mono": (0, text("mono") + [F[5], F[5], F[10]]),
    "shadow": (19, text("shadow") + [F[5], RIGHT, F[5], F[3], F[10]]),
    "forty_columns": (4 + 6 * 0, text("forty") + [END, F[9]] + text("f") + [ENTER, ONE, F[10]]),
}

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "program")
os.makedirs(here, exist_ok=True)
for name, (pick, keys) in sessions.items():
    with open(os.path.join(here, name), "wb") as f:
        f.write(bytes([pick] + keys))
