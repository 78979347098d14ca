#!/usr/bin/env python3
"""Where a key's time goes off the CPU: the scheduler's view of one key.

Runs the painter and nano (and the floor program) pinned as versus_nano.py
does, records the scheduler's events of the two CPUs with `perf sched record`
while --keys typed keys are answered, and prints for the program and for the
harness (this script, which writes the key and waits for the answer) the
median of each run slice's scheduling delay (woken to running), its run time,
and the run slices per key: what lies between the key and its last byte
besides the program's own instructions.

    bench/off_cpu.py --binary build-bench/screenwright --cpus 3,4

Needs perf (Debian's linux-perf) and the rights to record scheduler events
(root, or perf_event_paranoid at -1).
"""

import argparse
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import versus_nano  # noqa: E402
import sessions  # noqa: E402

ROW = re.compile(r"^\s*\d+\.\d+\s+\[(\d+)\]\s+(.+?)\[(\d+)(?:/(\d+))?\]\s+([\d.]+)\s+([\d.]+)\s+([\d.]+)")


def slices(data, pids):
    """{pid: [(sch delay ms, run ms)]} from perf sched timehist."""
    text = subprocess.run(["perf", "sched", "timehist", "-i", data], capture_output=True, text=True).stdout
    found = {p: [] for p in pids}
    for line in text.splitlines():
        m = ROW.match(line)
        if not m:
            continue
        tid = int(m.group(3))
        if tid in found:
            found[tid].append((float(m.group(6)), float(m.group(7))))
    return found


def record(program, keys, cpu, harness, scratch, args):
    p = versus_nano.launch(program, cpu, scratch, args)
    data = os.path.join(scratch, program.name + ".perf")
    perf = subprocess.Popen(["perf", "sched", "record", "-C", "%d,%d" % (cpu, harness), "-o", data],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1.0)   # perf is recording
    for key in keys:
        p.send_key(key.data, args.quiet_ms / 1000.0, 0.5)
    perf.send_signal(signal.SIGINT)
    perf.wait()
    versus_nano.leave(program, p)
    return data, p.pid


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--binary", default="build/screenwright")
    parser.add_argument("--keys", type=int, default=200)
    parser.add_argument("--cpus", metavar="PROGRAM,HARNESS")
    parser.add_argument("--quiet-ms", type=float, default=10.0)
    parser.add_argument("--start-timeout", type=float, default=10.0)
    args = parser.parse_args()
    args.fixed_layout = True
    if not shutil.which("perf"):
        sys.exit("off_cpu: perf is not installed (Debian: linux-perf)")
    if args.cpus:
        cpu, harness = (int(x) for x in args.cpus.split(","))
    else:
        (cpu, harness), _ = versus_nano.least_busy_cpus()
    os.sched_setaffinity(0, {harness})
    scratch = tempfile.mkdtemp(prefix="screenwright-offcpu-")
    try:
        floor = os.path.join(scratch, "floor_key")
        subprocess.run(["cc", "-O2", "-o", floor, os.path.join(os.path.dirname(__file__), "floor_key.c")],
                       check=True)
        programs = [versus_nano.Program("screenwright", [os.path.abspath(args.binary)],
                                        sessions.PAINTER_READY, [sessions.F10.data, b"y"]),
                    versus_nano.Program("floor", [floor], b"floor ready", [versus_nano.CTRL_X])]
        if shutil.which("nano"):
            programs.insert(1, versus_nano.Program(
                "nano", ["nano", "--constantshow", "--ignorercfiles", "typed.txt"], b"Go To Line",
                [versus_nano.CTRL_X, b"n"]))
        keys = versus_nano.typed_keys(args.keys)
        print("CPUs: programs on %d, harness on %d; %d keys each" % (cpu, harness, args.keys))
        print("%-13s %-8s %12s %12s %12s %14s" % ("program", "who", "slices/key", "sch delay", "run",
                                                  "run/key"))
        for prog in programs:
            data, pid = record(prog, keys, cpu, harness, scratch, args)
            got = slices(data, [pid, os.getpid()])
            for who, tid in (("program", pid), ("harness", os.getpid())):
                s = got[tid]
                if not s:
                    print("%-13s %-8s no slices recorded" % (prog.name, who))
                    continue
                print("%-13s %-8s %12.2f %9.1f µs %9.1f µs %11.1f µs" % (
                    prog.name, who, len(s) / args.keys, 1000 * statistics.median(x[0] for x in s),
                    1000 * statistics.median(x[1] for x in s), 1000 * sum(x[1] for x in s) / args.keys))
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
