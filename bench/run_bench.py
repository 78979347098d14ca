#!/usr/bin/env python3
"""Benchmark of the painter in a real pty, side by side with vim and nano.

Replays the key sessions of sessions.py against the screenwright binary in an
80 x 25 pty (TERM=xterm-256color, C.UTF-8) and reports per session: bytes
written to the terminal per key and per typed key, key-to-first-output latency
p50 and p99, start-up time to the first complete frame and peak RSS. The
session whose keys mean the same elsewhere is replayed against vim (Replace
mode, ruler on) and nano (--constantshow) as well, when they are installed,
with the painter's figures as ratios of theirs. With --callgrind it also counts
the instructions per typed key of the headless program.

Each key is sent on its own: the script waits for the first byte of output,
then for the output to stay quiet (--quiet-ms) before the next key, so the
bytes of one key are never mixed with the next one's.

    bench/run_bench.py --binary build-bench/screenwright \\
        --callgrind build-bench/bench/typing_driver --json bench-results.json

This is a benchmark, not a test: nothing here passes or fails on speed.
"""

import argparse
import json
import math
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import callgrind_keys  # noqa: E402
import sessions  # noqa: E402
from ptyrun import PtyProgram  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)


class Program:
    """How to start one program, see that its first frame is complete, and end it."""

    def __init__(self, name, argv, frame_marker, quit_keys, painter=False):
        self.name = name
        self.argv = argv
        self.frame_marker = frame_marker
        self.quit_keys = quit_keys   # byte strings, sent with a pause between
        self.painter = painter       # replays every session, not only the shared one


def painter(name, binary):
    # Y answers F10's question when the session left unsaved changes.
    return Program(name, [binary], sessions.PAINTER_READY, [sessions.F10.data, b"y"], painter=True)


def vim():
    # -n and -i NONE keep swap-file and viminfo writes out of the timings.
    return Program("vim", ["vim", "-u", "NONE", "-N", "-n", "-i", "NONE",
                           "-c", "set ruler", "-c", "startreplace", "typed.txt"],
                   b"-- REPLACE --", [b"\x1b", b":q!\r"])


def nano():
    return Program("nano", ["nano", "--constantshow", "--ignorercfiles", "typed.txt"],
                   b"Go To Line", [b"\x18", b"n"])


def environment(home):
    return {
        "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
        "HOME": home,
        "TERM": "xterm-256color",
        "LANG": "C.UTF-8",
        "LC_ALL": "C.UTF-8",
    }


def percentile(values, q):
    """Nearest-rank percentile; None for no values."""
    if not values:
        return None
    ordered = sorted(values)
    return ordered[max(0, math.ceil(q * len(ordered)) - 1)]


def launch(program, scratch, args):
    cwd = tempfile.mkdtemp(dir=scratch)
    p = PtyProgram(program.argv, environment(scratch), cwd)
    p.wait_for(program.frame_marker, args.start_timeout)
    ready = p.settle(args.quiet_ms / 1000.0)
    return p, ready - p.started


def quit_program(program, p):
    """Ends the program; returns its peak RSS, read just before the quit keys.

    getrusage() of the child is no use here: its ru_maxrss also counts the
    forked Python process before the exec."""
    rss = p.peak_rss_kib()
    for i, data in enumerate(program.quit_keys):
        if i:
            time.sleep(0.3)
        try:
            p.send(data)
        except OSError:
            # The program left before a later quit key was needed.
            if i == 0:
                raise
    status = p.finish()
    if status != 0:
        raise RuntimeError("%s exited with status %s" % (program.name, status))
    return rss


class Samples:
    """Everything measured for one program in one session, over all rounds."""

    def __init__(self):
        self.latencies = []
        self.typed_latencies = []
        self.keys = self.typed_keys = self.bytes = self.typed_bytes = self.silent = 0
        self.rss = []

    def summary(self, startups_ms):
        return {
            "keys": self.keys,
            "typed_keys": self.typed_keys,
            "bytes_per_key": self.bytes / self.keys,
            "bytes_per_typed_key": self.typed_bytes / self.typed_keys if self.typed_keys else None,
            "latency_p50_ms": ms(percentile(self.latencies, 0.50)),
            "latency_p99_ms": ms(percentile(self.latencies, 0.99)),
            "typed_latency_p50_ms": ms(percentile(self.typed_latencies, 0.50)),
            "typed_latency_p99_ms": ms(percentile(self.typed_latencies, 0.99)),
            "silent_keys": self.silent,
            "startup_ms": statistics.median(startups_ms) if startups_ms else None,
            "peak_rss_kib": max(self.rss) if self.rss else None,
        }


def run_session(program, keys, scratch, args, samples):
    p, _ = launch(program, scratch, args)
    quiet = args.quiet_ms / 1000.0
    for key in keys:
        answer = p.send_key(key.data, quiet, args.first_timeout_ms / 1000.0)
        samples.keys += 1
        samples.bytes += len(answer.data)
        if answer.latency is None:
            samples.silent += 1
        else:
            samples.latencies.append(answer.latency)
        if key.typed:
            samples.typed_keys += 1
            samples.typed_bytes += len(answer.data)
            if answer.latency is not None:
                samples.typed_latencies.append(answer.latency)
    samples.rss.append(quit_program(program, p))


def ms(seconds):
    return None if seconds is None else seconds * 1000.0


def version(argv):
    try:
        out = subprocess.run(argv, capture_output=True, text=True, timeout=10).stdout
    except OSError:
        return None
    return out.splitlines()[0] if out else None


def fmt(value, digits=1):
    if value is None:
        return "-"
    if isinstance(value, float):
        return "%.*f" % (digits, value)
    return str(value)


COLUMNS = [
    ("keys", "keys", 0),
    ("B/key", "bytes_per_key", 1),
    ("B/typed", "bytes_per_typed_key", 1),
    ("p50 ms", "latency_p50_ms", 3),
    ("p99 ms", "latency_p99_ms", 3),
    ("silent", "silent_keys", 0),
    ("start ms", "startup_ms", 1),
    ("VmHWM KiB", "peak_rss_kib", 0),
]


def print_table(title, rows):
    print("\n%s" % title)
    header = "%-13s" % "program" + "".join("%11s" % c[0] for c in COLUMNS)
    print(header)
    print("-" * len(header))
    for name, result in rows:
        print("%-13s" % name + "".join("%11s" % fmt(result.get(c[1]), c[2]) for c in COLUMNS))


def ratio(a, b):
    if a is None or b is None or b == 0:
        return None
    return a / b


RATIO_KEYS = ("bytes_per_typed_key", "latency_p50_ms", "latency_p99_ms", "startup_ms",
              "peak_rss_kib")


def print_ratios(results, painters):
    """Each painter build over vim and nano in the shared session."""
    ratios = {}
    for ours_name in painters:
        ours = results.get(ours_name, {}).get(sessions.SHARED_SESSION)
        for other in ("vim", "nano"):
            theirs = results.get(other, {}).get(sessions.SHARED_SESSION)
            if ours and theirs:
                ratios.setdefault(ours_name, {})[other] = {
                    key: ratio(ours[key], theirs[key]) for key in RATIO_KEYS}
    for ours_name, by_other in ratios.items():
        print("\n%s / other, session %s (below 1: %s is cheaper)"
              % (ours_name, sessions.SHARED_SESSION, ours_name))
        for other, r in by_other.items():
            print("  %-5s " % other + "  ".join("%s %s" % (k, fmt(v, 2)) for k, v in r.items()))
    return ratios


def print_targets(results, painters, instructions):
    nano_typing = results.get("nano", {}).get(sessions.SHARED_SESSION)

    def line(name, value, limit, unit):
        if value is None or limit is None:
            print("  %-32s %s (no figure to compare)" % (name, fmt(value)))
            return
        verdict = "met" if value <= limit else "MISSED"
        print("  %-32s %s %s against %s: %s" % (name, fmt(value, 1), unit, fmt(limit, 1), verdict))

    for ours_name in painters:
        typing = results.get(ours_name, {}).get(sessions.SHARED_SESSION)
        print("\ntargets, %s" % ours_name)
        if typing:
            line("bytes per typed key", typing["bytes_per_typed_key"], 40.0, "B")
            if nano_typing:
                line("latency p99 vs nano", typing["latency_p99_ms"],
                     nano_typing["latency_p99_ms"], "ms")
                line("start-up vs nano", typing["startup_ms"], nano_typing["startup_ms"], "ms")
                line("peak RSS vs nano", typing["peak_rss_kib"], nano_typing["peak_rss_kib"], "KiB")
        if instructions is not None and ours_name == "screenwright":
            line("instructions per typed key", instructions, 20000.0, "Ir")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--binary", default=os.environ.get("SCREENWRIGHT",
                                                           os.path.join(REPO, "build", "screenwright")))
    parser.add_argument("--sessions", default=",".join(sessions.SESSIONS),
                        help="comma-separated, from: %s" % ", ".join(sessions.SESSIONS))
    parser.add_argument("--quiet-ms", type=float, default=30.0,
                        help="output silence that ends one key's answer")
    parser.add_argument("--first-timeout-ms", type=float, default=500.0,
                        help="a key with no output within this is counted as silent")
    parser.add_argument("--start-timeout", type=float, default=10.0)
    parser.add_argument("--startups", type=int, default=5,
                        help="launches per round to time start-up on; the median is reported")
    parser.add_argument("--rounds", type=int, default=3,
                        help="times every session is replayed; the figures pool all rounds")
    parser.add_argument("--also", action="append", default=[], metavar="LABEL=BINARY",
                        help="another painter build to replay every session against")
    parser.add_argument("--no-compare", action="store_true", help="skip vim and nano")
    parser.add_argument("--callgrind", metavar="DRIVER",
                        help="typing_driver binary: count instructions per typed key with callgrind")
    parser.add_argument("--callgrind-keys", default="1000,3000",
                        help="the two key counts to difference")
    parser.add_argument("--json", metavar="FILE", help="write every figure to FILE")
    args = parser.parse_args()

    if not os.access(args.binary, os.X_OK):
        sys.exit("run_bench: no executable at %s (build it, or pass --binary)" % args.binary)
    wanted = [s for s in args.sessions.split(",") if s]
    for s in wanted:
        if s not in sessions.SESSIONS:
            sys.exit("run_bench: no session %r" % s)

    programs = [painter("screenwright", os.path.abspath(args.binary))]
    versions = {"screenwright": os.path.abspath(args.binary)}
    for extra in args.also:
        label, _, path = extra.partition("=")
        if not path or not os.access(path, os.X_OK):
            sys.exit("run_bench: --also wants LABEL=BINARY, got %r" % extra)
        programs.append(painter(label, os.path.abspath(path)))
        versions[label] = os.path.abspath(path)
    if not args.no_compare:
        for make, probe in ((vim, ["vim", "--version"]), (nano, ["nano", "--version"])):
            prog = make()
            if shutil.which(prog.argv[0]):
                programs.append(prog)
                versions[prog.name] = version(probe)
            else:
                print("run_bench: %s is not installed; skipping it" % prog.argv[0])

    scratch = tempfile.mkdtemp(prefix="screenwright-bench-")
    samples = {p.name: {} for p in programs}
    startups = {p.name: [] for p in programs}
    try:
        for r in range(args.rounds):
            # A different program goes first in each round, so a slow spell of
            # a shared machine does not always land on the same one.
            order = programs[r % len(programs):] + programs[:r % len(programs)]
            for prog in order:
                for _ in range(args.startups):
                    p, startup = launch(prog, scratch, args)
                    quit_program(prog, p)
                    startups[prog.name].append(ms(startup))
                for name in wanted:
                    if prog.painter or name == sessions.SHARED_SESSION:
                        run_session(prog, sessions.SESSIONS[name](), scratch, args,
                                    samples[prog.name].setdefault(name, Samples()))
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    results = {prog: {name: s.summary(startups[prog]) for name, s in by_session.items()}
               for prog, by_session in samples.items()}

    for name in wanted:
        rows = [(p, r[name]) for p, r in results.items() if name in r]
        print_table("session %s" % name, rows)
    print("\nstart-up launches (ms): " + "; ".join(
        "%s %s" % (k, " ".join(fmt(t, 1) for t in v)) for k, v in startups.items()))
    painters = [p.name for p in programs if p.painter]
    ratios = print_ratios(results, painters)

    instructions = None
    counts = None
    if args.callgrind:
        n1, n2 = (int(x) for x in args.callgrind_keys.split(","))
        counts = callgrind_keys.measure(args.callgrind, n1, n2)
        instructions = counts["per_key"]
        print("\ncallgrind: I(%d) = %d, I(%d) = %d, per typed key %.0f"
              % (n1, counts["instructions"][0], n2, counts["instructions"][1], instructions))
    print_targets(results, painters, instructions)

    if args.json:
        with open(args.json, "w") as f:
            json.dump({"versions": versions, "sessions": results, "startup_launches_ms": startups,
                       "ratios": ratios, "callgrind": counts,
                       "settings": {"quiet_ms": args.quiet_ms,
                                    "first_timeout_ms": args.first_timeout_ms,
                                    "rounds": args.rounds, "startups": args.startups}},
                      f, indent=2)


if __name__ == "__main__":
    main()
