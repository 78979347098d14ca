#!/usr/bin/env python3
"""Bytes the painter sends for each whole-screen action, beside a floor.

Runs the painter in an 80 x 25 pty (TERM=xterm-256color, C.UTF-8), replays
its output on a model of the terminal (vt.py), and for each action compares
the bytes it sent with floor.py's reference for the same change of screen:
F8 loading a full screen of text, F1 opening help and Esc closing it, F3 and
Shift-F3 on row 0, and Ctrl-C (Ctrl-Break) clearing the screen. The target
is at most 1.2 times the floor for each.

    bench/actions.py --binary build/screenwright [--json FILE]

This is a benchmark, not a test: nothing here passes or fails on speed.
"""

import argparse
import json
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import floor  # noqa: E402
import sessions  # noqa: E402
import vt  # noqa: E402
from ptyrun import PtyProgram  # noqa: E402

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TARGET = 1.2

F1 = b"\x1bOP"
F3 = b"\x1bOR"
SHIFT_F3 = b"\x1b[1;2R"
F8 = b"\x1b[19~"
F10 = b"\x1b[21~"
ESC = b"\x1b"
CTRL_C = b"\x03"
ENTER = b"\r"
UP = b"\x1bOA"
HOME = b"\x1bOH"
PGUP = b"\x1b[5~"

# 23 lines of a form, as F8 loads them: the painting's rows 0..22.
FORM = [
    "CUSTOMER ACCOUNT MAINTENANCE                      Screen 1 of 3",
    "",
    "Account number  : ________        Opened  : __/__/____",
    "Name            : ______________________________",
    "Street          : ______________________________",
    "City, state, ZIP: ____________________  __  _____",
    "Telephone       : (___) ___-____  Credit limit: $______.__",
    "Balance due     : $______.__      Last payment: __/__/____",
    "",
    "Notes: the quick brown fox jumps over the lazy dog 0123456789",
    "       ____________________________________________________",
    "       ____________________________________________________",
    "",
    "Orders          Date        Amount      Status",
    "--------        ----------  ----------  ----------",
    "________        __/__/____  $_______.__ __________",
    "________        __/__/____  $_______.__ __________",
    "________        __/__/____  $_______.__ __________",
    "________        __/__/____  $_______.__ __________",
    "",
    "F2 Save   F3 Next screen   F4 Previous screen   F10 Leave",
    "",
    "Last changed by: ________   on __/__/____   at __:__",
]


def environment(home):
    return {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": home,
            "TERM": "xterm-256color", "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8"}


class Run:
    def __init__(self, binary, quiet, scratch):
        cwd = tempfile.mkdtemp(dir=scratch)
        with open(os.path.join(cwd, "form.txt"), "w", newline="") as f:
            f.write("".join(line + "\r\n" for line in FORM))
        self.p = PtyProgram([binary], environment(scratch), cwd)
        self.quiet = quiet
        self.p.wait_for(sessions.PAINTER_READY, 10.0)
        self.p.settle(quiet)
        self.screen = vt.Screen()
        self.screen.feed(bytes(self.p.output))

    def key(self, data):
        """Sends one key; returns the bytes sent back and the floor of the change."""
        before = self.screen.keys()
        p = self.screen.pen
        pen = (p.fg, p.bg, p.bold, p.blink, p.ul, p.rev)
        cur = (self.screen.row, self.screen.col)
        answer = self.p.send_key(data, self.quiet, 1.0)
        self.screen.feed(answer.data)
        cursor = (self.screen.row, self.screen.col)
        return len(answer.data), floor.floor(before, self.screen.keys(), pen, cur, cursor)

    def finish(self):
        self.p.send(F10)
        # Y answers F10's question about unsaved changes, if it asks.
        time.sleep(0.3)
        try:
            self.p.send(b"y")
        except OSError:
            pass
        return self.p.finish()


def measure(binary, quiet):
    scratch = tempfile.mkdtemp(prefix="screenwright-actions-")
    results = []
    try:
        run = Run(binary, quiet, scratch)
        run.key(F8)
        for ch in "form.txt":
            run.key(ch.encode())

        def action(name, data):
            sent, (reference, how) = run.key(data)
            results.append({"action": name, "bytes": sent, "floor": reference, "floor_by": how,
                            "ratio": sent / reference if reference else None})

        action("F8 load (23 rows)", ENTER)
        action("F1 help open", F1)
        action("help close", ESC)
        run.key(PGUP)
        run.key(HOME)
        action("F3 row insert (row 0)", F3)
        action("Shift-F3 row delete (row 0)", SHIFT_F3)
        action("Ctrl-Break clear", CTRL_C)
        status = run.finish()
        if status != 0:
            raise RuntimeError("the painter exited with status %s" % status)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    return results


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--binary", default=os.environ.get("SCREENWRIGHT",
                                                           os.path.join(REPO, "build", "screenwright")))
    parser.add_argument("--quiet-ms", type=float, default=60.0)
    parser.add_argument("--json", metavar="FILE")
    args = parser.parse_args()
    if not os.access(args.binary, os.X_OK):
        sys.exit("actions: no executable at %s (build it, or pass --binary)" % args.binary)
    results = measure(os.path.abspath(args.binary), args.quiet_ms / 1000.0)
    print("%-30s %8s %8s %-8s %7s" % ("action", "bytes", "floor", "by", "ratio"))
    for r in results:
        verdict = "met" if r["ratio"] is not None and r["ratio"] <= TARGET else "MISSED"
        print("%-30s %8d %8d %-8s %7.2f  %s" % (r["action"], r["bytes"], r["floor"], r["floor_by"],
                                                r["ratio"] or 0.0, verdict))
    if args.json:
        with open(args.json, "w") as f:
            json.dump({"target_ratio": TARGET, "actions": results}, f, indent=2)


if __name__ == "__main__":
    main()
