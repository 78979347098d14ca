#!/usr/bin/env python3
"""Instructions per typed key of the headless painter, counted by callgrind.

Runs typing_driver with two key counts under valgrind --tool=callgrind and
divides the difference of the instruction totals by the difference of the
counts, which cancels start-up and shut-down.

    bench/callgrind_keys.py build-bench/bench/typing_driver 1000 3000
"""

import os
import re
import subprocess
import sys
import tempfile

COLLECTED = re.compile(r"^==\d+== Collected : (\d+)", re.MULTILINE)


def instructions(driver, keys):
    driver = os.path.abspath(driver)
    with tempfile.TemporaryDirectory(prefix="screenwright-callgrind-") as tmp:
        out = os.path.join(tmp, "callgrind.out")
        run = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out,
                              driver, str(keys)],
                             capture_output=True, text=True, cwd=tmp)
    if run.returncode != 0:
        raise RuntimeError("%s %d under callgrind failed (%d):\n%s"
                           % (driver, keys, run.returncode, run.stderr[-2000:]))
    found = COLLECTED.search(run.stderr)
    if not found:
        raise RuntimeError("no instruction total in callgrind's output:\n" + run.stderr[-2000:])
    return int(found.group(1))


def measure(driver, n1, n2):
    if n2 <= n1:
        raise ValueError("the second key count must be the larger")
    i1 = instructions(driver, n1)
    i2 = instructions(driver, n2)
    return {"keys": [n1, n2], "instructions": [i1, i2], "per_key": (i2 - i1) / (n2 - n1)}


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: callgrind_keys.py TYPING_DRIVER N1 N2")
    r = measure(sys.argv[1], int(sys.argv[2]), int(sys.argv[3]))
    print("I(%d) = %d, I(%d) = %d, per typed key %.0f"
          % (r["keys"][0], r["instructions"][0], r["keys"][1], r["instructions"][1], r["per_key"]))


if __name__ == "__main__":
    main()
