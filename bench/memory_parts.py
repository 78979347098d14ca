#!/usr/bin/env python3
"""What the painter's resident memory is made of, after the typing session.

Starts the painter in a pty as run_bench.py does, reads /proc/PID/smaps once
its first frame is complete and again after the typing session, and prints
the resident KiB of each part: the binary's own pages, ncurses and terminfo's
libraries, the C library and the dynamic linker, the heap (where the terminfo
entry, ncurses' screens and the undo history live), the other anonymous
memory and the stack. The heap's growth over the session is what typing added
(the undo history among it).

    bench/memory_parts.py build-bench/screenwright
"""

import os
import re
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import run_bench   # noqa: E402
import sessions    # noqa: E402
from ptyrun import PtyProgram   # noqa: E402

MAPPING = re.compile(r"^[0-9a-f]+-[0-9a-f]+ \S+ \S+ \S+ \S+\s*(.*)$")


def part_of(path, binary):
    if path == binary:
        return "binary"
    name = os.path.basename(path)
    if name.startswith(("libncurses", "libtinfo")):
        return "ncurses, tinfo"
    if "/terminfo/" in path:
        return "terminfo file"
    if name.startswith(("libc.so", "libc-")):
        return "C library"
    if name.startswith("ld-linux"):
        return "dynamic linker"
    if path == "[heap]":
        return "heap"
    if path == "[stack]":
        return "stack"
    if path == "":
        return "other anonymous"
    if path.startswith("["):
        return "kernel ([vdso], [vvar])"
    return "other files (" + name + ")"


def parts(pid, binary):
    found = {}
    part = None
    with open("/proc/%d/smaps" % pid) as f:
        for line in f:
            m = MAPPING.match(line)
            if m:
                part = part_of(m.group(1).strip(), binary)
                continue
            if line.startswith("Rss:"):
                found[part] = found.get(part, 0) + int(line.split()[1])
    return found


def status(pid, field):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    return None


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: memory_parts.py PAINTER_BINARY")
    binary = os.path.realpath(sys.argv[1])
    scratch = tempfile.mkdtemp(prefix="screenwright-memory-")
    p = PtyProgram([binary], run_bench.environment(scratch), tempfile.mkdtemp(dir=scratch))
    p.wait_for(sessions.PAINTER_READY, 10)
    p.settle(0.1)
    at_start = parts(p.pid, binary)
    for key in sessions.typing():
        p.send_key(key.data, 0.03, 0.5)
    after = parts(p.pid, binary)
    hwm = status(p.pid, "VmHWM")
    rss = status(p.pid, "VmRSS")
    # F10, and Y to its question about the unsaved painting.
    p.send(sessions.F10.data)
    time.sleep(0.5)
    p.send(b"y")
    p.finish()
    print("%-28s %10s %10s" % ("part", "start KiB", "typed KiB"))
    for name in sorted(set(at_start) | set(after), key=lambda n: -after.get(n, 0)):
        print("%-28s %10d %10d" % (name, at_start.get(name, 0), after.get(name, 0)))
    print("%-28s %10d %10d" % ("total", sum(at_start.values()), sum(after.values())))
    print("VmRSS %d KiB, VmHWM %d KiB after the session" % (rss, hwm))


if __name__ == "__main__":
    main()
