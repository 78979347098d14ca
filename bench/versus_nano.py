#!/usr/bin/env python3
"""The painter, nano and the floor program side by side, key by key.

Each program runs in a fresh 80 x 25 pty (TERM=xterm-256color, C.UTF-8), pinned
with taskset to one CPU while this script runs pinned to another, so that the
rest of a busy machine mostly cancels out. Every round starts all of them and
sends each of the same typed keys (the first --keys of the typing session:
text and Enter) to each program in turn, the one that goes first rotating
from key to key, so that a slow spell of the machine falls on all alike. Per key it records the
time from the write of the key to the first byte of the answer and to its last
byte (the frame done: the last byte before --quiet-ms of silence), and per run
the CPU time the program used (/proc/PID/schedstat) and its peak resident
memory (VmHWM, with the address space laid out the same every time by
`setarch -R`).

The floor program (bench/floor_key.c, built here with cc) reads a key and
writes 37 bytes in one write: its first byte is the least a key can cost
through this pty and this harness.

    bench/versus_nano.py --binary build-bench/screenwright --callgrind --json out.json

With --callgrind it also counts instructions per key under valgrind (the
difference of a run of N2 keys and one of N1, which cancels start-up and the
ending), with --syscalls the system calls per key the same way under strace.
A second painter build is compared in the same rounds with --also LABEL=BINARY.

This is a benchmark, not a test: nothing here passes or fails on speed.
"""

import argparse
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import sessions  # noqa: E402
from ptyrun import PtyProgram  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)
CTRL_X = b"\x18"


class Program:
    def __init__(self, name, argv, ready, quit_keys, painter=False):
        self.name = name
        self.argv = argv
        self.ready = ready            # bytes that show the first frame is complete
        self.quit_keys = quit_keys    # sent one after another, with a pause between
        self.painter = painter


def environment(home):
    return {
        "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
        "HOME": home,
        "TERM": "xterm-256color",
        "LANG": "C.UTF-8",
        "LC_ALL": "C.UTF-8",
    }


def typed_keys(count):
    """The first `count` keys of the typing session that are text or Enter."""
    keys = [k for k in sessions.typing() if k.typed or k.name == "Enter"]
    while len(keys) < count:
        keys += keys
    return keys[:count]


def painting_keys():
    """Typing into a painting with colours and data fields: the pen set to
    yellow on blue (F12, 1E, Enter), a field marked with F2 over the first
    row, then text typed across it and below."""
    f2 = sessions.Key("F2", b"\x1bOQ")
    f12 = sessions.Key("F12", b"\x1b[24~")
    keys = [f12] + sessions.text("1E", typed=False) + [sessions.ENTER]
    keys += [f2, f2] + sessions.times(sessions.RIGHT, 30) + [f2]
    keys += sessions.text("total", typed=False) + [sessions.ENTER]
    keys += [sessions.HOME]
    for line in sessions.FORM[:4]:
        keys += sessions.text(line) + [sessions.ENTER]
    return keys


# --- The machine's load ------------------------------------------------------

def cpu_times():
    """{cpu number: (busy jiffies, total jiffies)} from /proc/stat."""
    found = {}
    with open("/proc/stat") as f:
        for line in f:
            m = re.match(r"cpu(\d+) (.*)", line)
            if m:
                v = [int(x) for x in m.group(2).split()]
                idle = v[3] + (v[4] if len(v) > 4 else 0)
                found[int(m.group(1))] = (sum(v[:8]) - idle, sum(v[:8]))
    return found


def busy_between(a, b):
    """Busy share of each CPU between two cpu_times() readings."""
    return {c: (b[c][0] - a[c][0]) / max(1, b[c][1] - a[c][1]) for c in a if c in b}


def least_busy_cpus(seconds=2.0):
    allowed = os.sched_getaffinity(0)
    a = cpu_times()
    time.sleep(seconds)
    busy = busy_between(a, cpu_times())
    ranked = sorted((share, c) for c, share in busy.items() if c in allowed)
    return [c for _, c in ranked[:2]], busy


def load_average():
    with open("/proc/loadavg") as f:
        return f.read().split()[0]


# --- One run of one program ---------------------------------------------------

def schedstat_ns(pid):
    """Time the process has run on a CPU, in ns (all its threads: the
    painter and nano have one)."""
    with open("/proc/%d/schedstat" % pid) as f:
        return int(f.read().split()[0])


def vm_hwm_kib(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return None


class Run:
    def __init__(self):
        self.first = []      # seconds, one per key that answered
        self.done = []
        self.silent = 0
        self.bytes = 0
        self.keys = 0
        self.cpu_ns = 0
        self.rss_kib = None


def launch(program, cpu, scratch, args, prefix=()):
    cwd = tempfile.mkdtemp(dir=scratch)
    # The counting tools go inside the pinning, so that they see the program
    # itself and not taskset.
    argv = ["taskset", "-c", str(cpu)] + (["setarch", "-R"] if args.fixed_layout else [])
    p = PtyProgram(argv + list(prefix) + program.argv, environment(scratch), cwd)
    p.wait_for(program.ready, args.start_timeout)
    p.settle(0.1)
    return p


def leave(program, p):
    for i, data in enumerate(program.quit_keys):
        if i:
            time.sleep(0.2)
        try:
            p.send(data)
        except OSError:
            if i == 0:
                raise
    status = p.finish(30)
    if status != 0:
        raise RuntimeError("%s exited with status %s" % (program.name, status))


def record(run, answer):
    run.keys += 1
    run.bytes += len(answer.data)
    if answer.latency is None:
        run.silent += 1
        return
    run.first.append(answer.latency)
    run.done.append(answer.done)


def run_side_by_side(programs, keys, cpu, scratch, args, turn):
    """One round: every program started, then each key sent to each of them
    in turn (the first one rotating from key to key), so that a slow spell
    of the machine falls on all of them alike."""
    started = [(prog, launch(prog, cpu, scratch, args)) for prog in programs]
    runs = {prog.name: Run() for prog in programs}
    quiet = args.quiet_ms / 1000.0
    before = {prog.name: schedstat_ns(p.pid) for prog, p in started}
    for i, key in enumerate(keys):
        k = (turn + i) % len(started)
        for prog, p in started[k:] + started[:k]:
            record(runs[prog.name], p.send_key(key.data, quiet, args.first_timeout_ms / 1000.0))
    for prog, p in started:
        run = runs[prog.name]
        run.cpu_ns = schedstat_ns(p.pid) - before[prog.name]
        run.rss_kib = vm_hwm_kib(p.pid)
        leave(prog, p)
    return runs


# --- Counting under valgrind and strace -----------------------------------------

def counted_run(program, keys, cpu, scratch, args, prefix):
    p = launch(program, cpu, scratch, args, prefix)
    for key in keys:
        p.send_key(key.data, 0.02, 5.0)
    leave(program, p)


def callgrind_total(path):
    with open(path) as f:
        for line in f:
            if line.startswith(("summary:", "totals:")):
                return int(line.split()[1])
    raise RuntimeError("no totals in " + path)


def per_key(program, cpu, scratch, args, tool):
    n1, n2 = args.count_keys
    totals = []
    for n in (n1, n2):
        out = os.path.join(scratch, "%s-%s-%d.out" % (program.name, tool, n))
        if tool == "callgrind":
            prefix = ["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out]
        else:
            prefix = ["strace", "-f", "-c", "-o", out]
        counted_run(program, typed_keys(n), cpu, scratch, args, prefix)
        if tool == "callgrind":
            totals.append(callgrind_total(out))
        else:
            totals.append(strace_calls(out, program))
    return (totals[1] - totals[0]) / (n2 - n1)


def strace_calls(path, program):
    """All the system calls strace counted; start-up and the ending are the
    same in both runs and cancel."""
    with open(path) as f:
        for line in f:
            fields = line.split()
            if fields and fields[-1] == "total":
                return int(fields[3])
    raise RuntimeError("no total in " + path)


# --- Figures ---------------------------------------------------------------------

def us(seconds):
    return None if seconds is None else seconds * 1e6


def median(values):
    return statistics.median(values) if values else None


def fmt(v, digits=0):
    if v is None:
        return "-"
    return "{:,.{d}f}".format(v, d=digits)


def summary(runs):
    first = [x for r in runs for x in r.first]
    done = [x for r in runs for x in r.done]
    keys = sum(r.keys for r in runs)
    answered = sum(len(r.first) for r in runs)
    rss = [r.rss_kib for r in runs if r.rss_kib is not None]
    return {
        "keys": keys,
        "silent": sum(r.silent for r in runs),
        "bytes_per_key": sum(r.bytes for r in runs) / keys,
        "first_us": us(median(first)),
        "done_us": us(median(done)),
        "cpu_us_per_key": sum(r.cpu_ns for r in runs) / 1000.0 / max(1, answered),
        "rss_kib": median(rss),
        "rss_min": min(rss) if rss else None,
        "rss_max": max(rss) if rss else None,
        "rounds": [{"first_us": us(median(r.first)), "done_us": us(median(r.done)),
                    "cpu_us_per_key": r.cpu_ns / 1000.0 / max(1, len(r.first)),
                    "rss_kib": r.rss_kib} for r in runs],
    }


def ratio_with_spread(ours, theirs, key):
    """The pooled figures' ratio and the lowest and highest of the rounds' ratios."""
    pooled = ours[key] / theirs[key] if ours[key] and theirs[key] else None
    per_round = [a[key] / b[key] for a, b in zip(ours["rounds"], theirs["rounds"]) if a[key] and b[key]]
    return pooled, (min(per_round) if per_round else None), (max(per_round) if per_round else None)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--binary", default=os.path.join(REPO, "build", "screenwright"))
    parser.add_argument("--also", action="append", default=[], metavar="LABEL=BINARY",
                        help="another painter build, replayed in the same rounds")
    parser.add_argument("--rounds", type=int, default=10)
    parser.add_argument("--keys", type=int, default=300, help="typed keys per run")
    parser.add_argument("--quiet-ms", type=float, default=10.0,
                        help="output silence that ends one key's answer")
    parser.add_argument("--first-timeout-ms", type=float, default=500.0)
    parser.add_argument("--start-timeout", type=float, default=10.0)
    parser.add_argument("--cpus", metavar="PROGRAM,HARNESS",
                        help="the CPUs to pin to (default: the two least busy ones)")
    parser.add_argument("--no-fixed-layout", dest="fixed_layout", action="store_false",
                        help="leave address space randomisation on")
    parser.add_argument("--whole-runs", action="store_true",
                        help="each program's run of a round on its own, not key by key in turn")
    parser.add_argument("--no-painting", dest="painting", action="store_false",
                        help="skip the session that types into colours and fields")
    parser.add_argument("--callgrind", action="store_true", help="count instructions per key")
    parser.add_argument("--syscalls", action="store_true", help="count system calls per key")
    parser.add_argument("--count-keys", default="100,400",
                        help="the two key counts that --callgrind and --syscalls difference")
    parser.add_argument("--json", metavar="FILE")
    args = parser.parse_args()
    args.count_keys = [int(x) for x in args.count_keys.split(",")]

    floor_source = os.path.join(HERE, "floor_key.c")
    scratch = tempfile.mkdtemp(prefix="screenwright-versus-")
    floor_binary = os.path.join(scratch, "floor_key")
    subprocess.run(["cc", "-O2", "-o", floor_binary, floor_source], check=True)

    programs = [Program("screenwright", [os.path.abspath(args.binary)], sessions.PAINTER_READY,
                        [sessions.F10.data, b"y"], painter=True)]
    for extra in args.also:
        label, _, path = extra.partition("=")
        if not path or not os.access(path, os.X_OK):
            sys.exit("versus_nano: --also wants LABEL=BINARY, got %r" % extra)
        programs.append(Program(label, [os.path.abspath(path)], sessions.PAINTER_READY,
                                [sessions.F10.data, b"y"], painter=True))
    if shutil.which("nano"):
        programs.append(Program("nano", ["nano", "--constantshow", "--ignorercfiles", "typed.txt"],
                                b"Go To Line", [CTRL_X, b"n"]))
    else:
        print("versus_nano: nano is not installed; the ratios against it are left out")
    programs.append(Program("floor", [floor_binary], b"floor ready", [CTRL_X]))

    if args.cpus:
        cpu, harness = (int(x) for x in args.cpus.split(","))
        busy_before = None
    else:
        (cpu, harness), busy_before = least_busy_cpus()
    os.sched_setaffinity(0, {harness})
    load_before = load_average()
    times_before = cpu_times()
    started = time.monotonic()

    keys = typed_keys(args.keys)
    runs = {p.name: [] for p in programs}
    painting_runs = {p.name: [] for p in programs if p.painter}
    try:
        for r in range(args.rounds):
            if args.whole_runs:
                # Each program's run on its own, the order rotated from round
                # to round: the program runs warm, and a slow spell of the
                # machine may fall on one program's run only.
                for prog in programs[r % len(programs):] + programs[:r % len(programs)]:
                    runs[prog.name].append(run_side_by_side([prog], keys, cpu, scratch, args, 0)[prog.name])
            else:
                for name, run in run_side_by_side(programs, keys, cpu, scratch, args, r).items():
                    runs[name].append(run)
            if args.painting:
                painters = [p for p in programs if p.painter]
                for name, run in run_side_by_side(painters, painting_keys(), cpu, scratch, args, r).items():
                    painting_runs[name].append(run)
            print("round %d of %d done" % (r + 1, args.rounds), file=sys.stderr)
        busy = busy_between(times_before, cpu_times())
        load_after = load_average()
        elapsed = time.monotonic() - started
        counts = {}
        for tool, wanted in (("callgrind", args.callgrind), ("strace", args.syscalls)):
            if not wanted:
                continue
            for prog in programs:
                if prog.name != "floor":
                    counts.setdefault(prog.name, {})[tool] = per_key(prog, cpu, scratch, args, tool)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)

    results = {name: summary(rs) for name, rs in runs.items()}
    machine_busy = statistics.mean(busy.values())
    print("CPUs: programs on %d, harness on %d; busy during the run: %d %.0f %%, %d %.0f %%, "
          "all %d CPUs %.0f %% on average; load average %s before, %s after; %.0f s"
          % (cpu, harness, cpu, 100 * busy[cpu], harness, 100 * busy[harness], len(busy),
             100 * machine_busy, load_before, load_after, elapsed))
    if busy_before:
        print("busy before the choice: " + " ".join("%d:%.0f%%" % (c, 100 * s)
                                                   for c, s in sorted(busy_before.items())))
    print("%d rounds of %d typed keys, %s, quiet %.0f ms, %s layout"
          % (args.rounds, args.keys, "each program's run on its own" if args.whole_runs else "key by key in turn",
             args.quiet_ms, "fixed" if args.fixed_layout else "random"))
    print()
    header = "%-13s %10s %10s %10s %10s %10s %16s %8s" % (
        "program", "done µs", "first µs", "CPU µs/key", "B/key", "silent", "peak RSS KiB", "Ir/key")
    print(header)
    print("-" * len(header))
    for name, s in results.items():
        spread = "%s (%s-%s)" % (fmt(s["rss_kib"]), fmt(s["rss_min"]), fmt(s["rss_max"]))
        print("%-13s %10s %10s %10s %10s %10d %16s %8s" % (
            name, fmt(s["done_us"]), fmt(s["first_us"]), fmt(s["cpu_us_per_key"]),
            fmt(s["bytes_per_key"], 1), s["silent"], spread,
            fmt(counts.get(name, {}).get("callgrind"))))
    if args.syscalls:
        print("system calls per key: " + ", ".join(
            "%s %.1f" % (n, c["strace"]) for n, c in counts.items() if "strace" in c))

    ratios = {}
    nano_s = results.get("nano")
    floor_s = results["floor"]
    for prog in programs:
        if not prog.painter:
            continue
        ours = results[prog.name]
        mine = ratios.setdefault(prog.name, {})
        print("\n%s (below 1: %s is cheaper)" % (prog.name, prog.name))
        if nano_s:
            for label, key in (("frame done", "done_us"), ("first byte", "first_us"),
                               ("CPU per key", "cpu_us_per_key"), ("peak RSS", "rss_kib")):
                pooled, low, high = ratio_with_spread(ours, nano_s, key)
                mine[key] = {"ratio": pooled, "low": low, "high": high}
                print("  %-12s %5s x nano's (rounds %s-%s)" % (label, fmt(pooled, 3), fmt(low, 3), fmt(high, 3)))
            ir, nano_ir = counts.get(prog.name, {}).get("callgrind"), counts.get("nano", {}).get("callgrind")
            if ir and nano_ir:
                mine["instructions"] = ir / nano_ir
                print("  %-12s %5s x nano's (%s against %s)" % ("instructions", fmt(ir / nano_ir, 3),
                                                               fmt(ir), fmt(nano_ir)))
        pooled, low, high = ratio_with_spread(ours, floor_s, "first_us")
        mine["first_vs_floor"] = {"ratio": pooled, "low": low, "high": high,
                                  "distance_us": ours["first_us"] - floor_s["first_us"]}
        print("  %-12s %5s x the floor's (rounds %s-%s), %s µs above it" % (
            "first byte", fmt(pooled, 3), fmt(low, 3), fmt(high, 3),
            fmt(ours["first_us"] - floor_s["first_us"], 1)))
    if nano_s:
        pooled, low, high = ratio_with_spread(nano_s, floor_s, "first_us")
        print("  nano's first byte %s x the floor's (rounds %s-%s), %s µs above it" % (
            fmt(pooled, 3), fmt(low, 3), fmt(high, 3), fmt(nano_s["first_us"] - floor_s["first_us"], 1)))

    painting = {name: summary(rs) for name, rs in painting_runs.items() if rs}
    if painting:
        print("\ntyping into colours and a data field (%d keys a run):" % painting_runs[programs[0].name][0].keys)
        for name, s in painting.items():
            print("  %-13s done %s µs, first %s µs, CPU %s µs/key, %s B/key, %d silent" % (
                name, fmt(s["done_us"]), fmt(s["first_us"]), fmt(s["cpu_us_per_key"]),
                fmt(s["bytes_per_key"], 1), s["silent"]))

    if args.json:
        with open(args.json, "w") as f:
            json.dump({"cpus": {"program": cpu, "harness": harness, "busy": busy,
                                "load_before": load_before, "load_after": load_after},
                       "results": results, "painting": painting, "counts": counts,
                       "ratios": ratios,
                       "settings": {"rounds": args.rounds, "keys": args.keys, "quiet_ms": args.quiet_ms,
                                    "fixed_layout": args.fixed_layout}}, f, indent=2)


if __name__ == "__main__":
    main()
