#!/usr/bin/env python3
"""The painting kept on SIGTERM is never left half written under its name:
a preloaded shim counts the writes and fsyncs of the NAME.save that a
SIGTERM makes, then for every one of them in turn a fresh painter is sent
SIGTERM and killed with SIGKILL just before it. Each time the directory
must hold the loaded file as it was and no NAME.save, or a whole one (the
file gets its name only once it is complete and on disk), and the terminal must be
as before: it was given back before the painting was written."""

import os
import shutil
import signal
import sys
import tempfile

import harness
from harness import Session

SHIM = os.environ["SCREENWRIGHT_KILL_SHIM"]
OLD = b"old line\r\n"
PAINTED = "kept when ended"


def run(work, shim_env):
    """Starts the painter on menu.txt in work, types over it, sends SIGTERM;
    returns the exit status."""
    env = {"LANG": "C.UTF-8", "LD_PRELOAD": SHIM,
           "SW_SHIM_PROGRAM": os.path.basename(harness.painter()[0]), **shim_env}
    with Session([*harness.painter(), "menu.txt"], env=env, cwd=work) as s:
        s.wait_row(0, "old line")
        s.wait_started()
        s.type(PAINTED)
        s.wait_row(24, "*MOD*")
        s.kill(signal.SIGTERM)
        status = s.wait_exit(timeout=30)
        s.assert_restored()
        return status


def fresh(base, name):
    work = os.path.join(base, name)
    os.mkdir(work)
    with open(os.path.join(work, "menu.txt"), "wb") as f:
        f.write(OLD)
    return work


def main() -> int:
    base = tempfile.mkdtemp(prefix="sw-rescue-kills-")
    try:
        # The calls of a whole rescue, counted.
        work = fresh(base, "count")
        log = os.path.join(base, "count.log")
        assert run(work, {"SW_SHIM_LOG": log}) == 128 + signal.SIGTERM
        with open(os.path.join(work, "menu.txt.save"), "rb") as f:
            assert f.read().startswith(PAINTED.encode() + b"\r\n"), "the painting was not kept"
        with open(log) as f:
            calls = [line.split() for line in f]
        assert calls and any(kind == "fsync" for _, kind, *_ in calls), calls
        # A kill at each of them leaves no named, half-written NAME.save.
        for n in range(1, len(calls) + 1):
            work = fresh(base, f"kill{n}")
            status = run(work, {"SW_SHIM_KILL_AT": str(n)})
            when = f"killed at call {n} of {len(calls)} ({' '.join(calls[n - 1][1:])})"
            assert status == 128 + signal.SIGKILL, f"{when}: exit status {status}"
            names = sorted(os.listdir(work))
            # Named only once complete: a kill after the name was given (at
            # the directory's sync) leaves the whole painting.
            if names == ["menu.txt", "menu.txt.save"]:
                with open(os.path.join(work, "menu.txt.save"), "rb") as f:
                    assert f.read().startswith(PAINTED.encode() + b"\r\n"), f"{when}: a half-written menu.txt.save"
            else:
                assert names == ["menu.txt"], f"{when}: {names}"
            with open(os.path.join(work, "menu.txt"), "rb") as f:
                assert f.read() == OLD, f"{when}: menu.txt changed"
    finally:
        shutil.rmtree(base)
    return 0


if __name__ == "__main__":
    sys.exit(main())
