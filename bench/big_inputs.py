#!/usr/bin/env python3
"""What a big folder and a big file cost the painter.

- Shift-F1 in a directory of --files files: the time from the key to the
  list's last byte and the painter's peak RSS after it (VmHWM), beside the
  peak before the key.
- A file of --lines lines given at the start: the time from the fork to the
  first frame's last byte, beside the start without a file; the same file
  loaded with F8 (the time from the Enter that takes its name to the last
  byte of the frame that shows it); and
  `screenwright --export text FILE` as a whole process (wall time and the
  child's CPU time), beside `cat FILE`.

Each figure is the median of --runs runs, pinned with taskset to --cpu when
given. This is a benchmark, not a test.

    bench/big_inputs.py --binary build-bench/screenwright
"""

import argparse
import os
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import run_bench  # noqa: E402
import sessions  # noqa: E402
from ptyrun import PtyProgram  # noqa: E402

SHIFT_F1 = b"\x1b[1;2P"
LINE = "CUSTOMER ACCOUNT MAINTENANCE  Screen 1 of 3  the quick brown fox %07d\n"


def vm_hwm(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return None


def pinned(args, argv):
    return (["taskset", "-c", str(args.cpu)] if args.cpu is not None else []) + argv


def leave(p):
    p.send(sessions.F10.data)
    time.sleep(0.3)
    try:
        p.send(b"y")
    except OSError:
        pass
    p.finish(10)


def directory_run(args, folder, home):
    p = PtyProgram(pinned(args, [args.binary]), run_bench.environment(home), folder)
    p.wait_for(sessions.PAINTER_READY, 30)
    p.settle(0.1)
    before = vm_hwm(p.pid)
    answer = p.send_key(SHIFT_F1, 0.05, 10.0)
    after = vm_hwm(p.pid)
    p.send(b"\x1b")   # closes the list
    p.settle(0.05)
    leave(p)
    return answer.done, before, after


def start_run(args, folder, home, extra):
    p = PtyProgram(pinned(args, [args.binary] + extra), run_bench.environment(home), folder)
    p._read_some(30)
    done = p.settle(0.05) - p.started
    leave(p)
    return done


def f8_run(args, folder, home, name):
    p = PtyProgram(pinned(args, [args.binary]), run_bench.environment(home), folder)
    p.wait_for(sessions.PAINTER_READY, 30)
    p.settle(0.1)
    for key in [b"\x1b[19~"] + [bytes([c]) for c in name.encode()]:
        p.send_key(key, 0.05, 5.0)
    answer = p.send_key(b"\r", 0.05, 10.0)
    leave(p)
    return answer.done


def process_run(args, argv):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.monotonic()
    subprocess.run(pinned(args, argv), stdout=subprocess.DEVNULL, check=True)
    wall = time.monotonic() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return wall, cpu


def ms(s):
    return "%.2f ms" % (s * 1000)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--binary", default="build/screenwright")
    parser.add_argument("--files", type=int, default=100000)
    parser.add_argument("--lines", type=int, default=100000)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--cpu", type=int, help="pin the programs to this CPU")
    args = parser.parse_args()
    args.binary = os.path.abspath(args.binary)

    scratch = tempfile.mkdtemp(prefix="screenwright-big-")
    try:
        home = os.path.join(scratch, "home")
        os.mkdir(home)
        folder = os.path.join(scratch, "folder")
        os.mkdir(folder)
        for i in range(args.files):
            open(os.path.join(folder, "f%07d.txt" % i), "w").close()
        runs = [directory_run(args, folder, home) for _ in range(args.runs)]
        print("Shift-F1 on %d files: list done %s (runs %s); peak RSS %d KiB before the key, "
              "%d KiB after it (runs %s)" % (
                  args.files, ms(statistics.median(r[0] for r in runs)),
                  " ".join(ms(r[0]) for r in runs), statistics.median(r[1] for r in runs),
                  statistics.median(r[2] for r in runs), " ".join(str(r[2]) for r in runs)))

        plain = os.path.join(scratch, "plain")
        os.mkdir(plain)
        big = os.path.join(plain, "big.txt")
        with open(big, "w") as f:
            for i in range(args.lines):
                f.write(LINE % i)
        empty = [start_run(args, plain, home, []) for _ in range(args.runs)]
        loaded = [start_run(args, plain, home, ["big.txt"]) for _ in range(args.runs)]
        print("start to the first frame: %s without a file, %s with %d lines (%d bytes); runs %s"
              % (ms(statistics.median(empty)), ms(statistics.median(loaded)), args.lines,
                 os.path.getsize(big), " ".join(ms(x) for x in loaded)))
        f8 = [f8_run(args, plain, home, "big.txt") for _ in range(args.runs)]
        print("F8 of the same file, Enter to the frame's last byte: %s; runs %s"
              % (ms(statistics.median(f8)), " ".join(ms(x) for x in f8)))
        for label, argv in (("cat", ["cat", big]),
                            ("--export text", [args.binary, "--export", "text", big])):
            got = [process_run(args, argv) for _ in range(args.runs)]
            print("%-14s wall %s, CPU %s" % (label, ms(statistics.median(g[0] for g in got)),
                                             ms(statistics.median(g[1] for g in got))))
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
