#!/usr/bin/env python3
"""Instructions per typed key of the real painter in a pty, by function.

Runs the painter under valgrind --tool=callgrind in a pty twice, typing N1
and then N2 keys (a 61-character line of text and Enter, repeated, each key
answered before the next is sent), and prints the instructions per key of
the whole run and of the functions that grow most per key, inclusive of
what they call. The difference of the two runs cancels start-up and the
ending.

    bench/callgrind_pty.py build-bench/screenwright 200 600
"""

import os
import re
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import run_bench   # noqa: E402
import sessions    # noqa: E402
from ptyrun import PtyProgram   # noqa: E402

LINE = b"The quick brown fox jumps over the lazy dog 0123456789 ABCDE\r"
ROW = re.compile(r"^\s*([\d,]+)\s+(?:\([^)]*\)\s+)?(\S.*)$")


def run(binary, keys, out):
    scratch = tempfile.mkdtemp(prefix="screenwright-callgrind-")
    p = PtyProgram(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out, binary],
                   run_bench.environment(scratch), tempfile.mkdtemp(dir=scratch))
    p.wait_for(sessions.PAINTER_READY, 60)
    p.settle(0.5)
    for i in range(keys):
        p.send_key(LINE[i % len(LINE):i % len(LINE) + 1], 0.02, 2.0)
    # F10, and Y to its question about the unsaved painting.
    p.send(sessions.F10.data)
    time.sleep(0.5)
    p.send(b"y")
    if p.finish(60) != 0:
        raise RuntimeError("the painter under callgrind did not end with status 0")


def functions(out, inclusive):
    text = subprocess.run(["callgrind_annotate", "--auto=no", "--threshold=100",
                           "--inclusive=" + ("yes" if inclusive else "no"), out],
                          capture_output=True, text=True, check=True).stdout
    found = {}
    for line in text.splitlines():
        m = ROW.match(line)
        if m:
            # One function may be listed with and without its object file and
            # with its source path absolute or relative: count it once.
            name = re.sub(r" \[[^\]]*\]$", "", m.group(2).strip())
            name = name.split(":", 1)[1] if ":" in name else name
            found[name] = max(found.get(name, 0), int(m.group(1).replace(",", "")))
    return found


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: callgrind_pty.py PAINTER_BINARY N1 N2")
    binary, n1, n2 = os.path.realpath(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3])
    with tempfile.TemporaryDirectory(prefix="screenwright-callgrind-") as tmp:
        outs = [os.path.join(tmp, "n1.out"), os.path.join(tmp, "n2.out")]
        run(binary, n1, outs[0])
        run(binary, n2, outs[1])
        for inclusive in (True, False):
            a, b = functions(outs[0], inclusive), functions(outs[1], inclusive)
            grown = sorted(((b.get(k, 0) - a.get(k, 0)) / (n2 - n1), k) for k in set(a) | set(b))
            print("instructions per key, %s:" % ("inclusive" if inclusive else "self"))
            for per, name in reversed(grown[-20:]):
                print("%9.0f  %s" % (per, name[:110]))
            print()


if __name__ == "__main__":
    main()
