#!/usr/bin/env python3
"""The linker's symbol ordering file, from the functions a session runs.

Runs the painter under callgrind in an 80 x 25 pty for each session of
sessions.py (typing first, then the others), and writes the mangled names of
every function of the binary that ran, the typing session's first, each
group hottest first. Given builds of more than one compiler, it traces each
and adds each session's names of the later ones after the first one's: a
linker passes over the names a binary lacks, so every build finds its own
functions of a session together. The build hands the file to a linker that takes
--symbol-ordering-file, with every function in a section of its own, so the
code a session runs lies together and the kernel's read-around makes fewer
pages of the binary resident.

    bench/symbol_order.py build-gcc/screenwright build-clang/screenwright > bench/symbol_order.txt

Run it again when the code has moved (a new command, renamed or rewritten
functions): names the file holds that no longer exist are passed over, and
functions it lacks are placed after the ordered ones.
"""

import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import run_bench  # noqa: E402
import sessions  # noqa: E402
from ptyrun import PtyProgram  # noqa: E402

ORDER = ["typing", "drawing", "move_copy", "save"]


def traced(binary, keys, out):
    scratch = tempfile.mkdtemp(prefix="screenwright-order-")
    argv = ["valgrind", "--tool=callgrind", "--demangle=no", "--compress-strings=no",
            "--compress-pos=no", "--callgrind-out-file=" + out, binary]
    p = PtyProgram(argv, run_bench.environment(scratch), tempfile.mkdtemp(dir=scratch))
    p.wait_for(sessions.PAINTER_READY, 60)
    p.settle(0.5)
    for key in keys:
        p.send_key(key.data, 0.05, 5.0)
    # F10, and Y to its question about the unsaved painting.
    p.send(sessions.F10.data)
    time.sleep(0.5)
    p.send(b"y")
    if p.finish(60) != 0:
        raise RuntimeError("the painter under callgrind did not end with status 0")


def self_costs(out, binary):
    """{mangled name: instructions} of the binary's own functions that ran."""
    costs = {}
    obj = None
    fn = None
    skip_next = False
    with open(out) as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("ob="):
                obj = line[3:]
            elif line.startswith("fn="):
                # Code without a symbol (the PLT) is named by its address: no
                # linker can order that.
                name = line[3:]
                fn = name if os.path.realpath(obj or "") == binary and not name.startswith("0x") else None
            elif line.startswith("calls="):
                skip_next = True   # the next cost line is the call's, not the function's own
            elif line and (line[0].isdigit() or line[0] in "+-*"):
                if skip_next:
                    skip_next = False
                    continue
                if fn is not None:
                    parts = line.split()
                    if len(parts) >= 2:
                        costs[fn] = costs.get(fn, 0) + int(parts[1])
    return costs


def main():
    if len(sys.argv) < 2:
        sys.exit("usage: symbol_order.py PAINTER_BINARY... > bench/symbol_order.txt")
    binaries = [os.path.realpath(b) for b in sys.argv[1:]]
    placed = set()
    with tempfile.TemporaryDirectory(prefix="screenwright-order-") as tmp:
        for name in ORDER:
            for i, binary in enumerate(binaries):
                out = os.path.join(tmp, "%s-%d.out" % (name, i))
                traced(binary, sessions.SESSIONS[name](), out)
                costs = self_costs(out, binary)
                group = sorted((n for n in costs if n not in placed), key=lambda n: (-costs[n], n))
                print("symbol_order: %s, %s: %d functions ran, %d new"
                      % (name, binary, len(costs), len(group)), file=sys.stderr)
                for n in group:
                    print(n)
                placed.update(group)


if __name__ == "__main__":
    main()
