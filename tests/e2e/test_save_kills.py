#!/usr/bin/env python3
"""No abrupt end leaves a file half written. The painter saves with F9 in
five ways (create, replace, append, through a symbolic link, a hard-linked
file) while a preloaded shim counts its writes and fsyncs; then, for every
one of them in turn, a fresh painter makes the same save and is killed with
SIGKILL just before it, or held there and sent SIGTERM. Each time the
directory must hold the old contents or the complete new ones under the
name (after SIGKILL a hard-linked file may be caught half written, but then
its backup NAME~ holds the old contents), nothing half written anywhere,
and after SIGTERM neither a temporary file nor a backup, but the painting
kept whole as F9 writes it in screenwright.save (the save was rolled back:
no file was written, so none names the rescue). A hard-linked file
larger than the file size limit is refused before it is touched, and no end
of that attempt leaves anything but the old file."""

import os
import shutil
import signal
import stat
import sys
import tempfile
import time

import harness
from harness import Session

SHIM = os.environ["SCREENWRIGHT_KILL_SHIM"]
OLD = b"old line one\r\nold line two\r\n"
PAINTED = ["first painted row", "second", "third and last"]
LINES = "".join(row + "\r\n" for row in PAINTED).encode("cp437")
RESCUE = "screenwright.save"


class Way:
    def __init__(self, name, choice, make, typed, target, old, new, limit=None, refusal=None):
        self.name = name          # what the test case is called
        self.choice = choice      # the key chosen in the dialog
        self.make = make          # sets the directory up
        self.typed = typed        # the name typed in the dialog
        self.target = target      # the regular file that receives the contents
        self.old = old            # its contents before (None: no file)
        self.new = new            # its contents after
        self.limit = limit        # the file size limit (ulimit -f, 512-byte blocks) of the painter
        self.refusal = refusal    # the reason the save is refused with, before anything is written


def make_plain(work):
    with open(os.path.join(work, "f.txt"), "wb") as f:
        f.write(OLD)


def make_marked(work):
    with open(os.path.join(work, "f.txt"), "wb") as f:
        f.write(OLD + b"\x1a")


def make_symlink(work):
    with open(os.path.join(work, "target.txt"), "wb") as f:
        f.write(OLD)
    os.symlink("target.txt", os.path.join(work, "link.txt"))


def make_hard_link(work):
    make_plain(work)
    os.link(os.path.join(work, "f.txt"), os.path.join(work, "other.txt"))


def make_big_hard_link(work):
    with open(os.path.join(work, "f.txt"), "wb") as f:
        f.write(BIG_OLD)
    os.link(os.path.join(work, "f.txt"), os.path.join(work, "other.txt"))


# Larger than the 512 bytes of "ulimit -f 1": no backup can be made and the
# old contents could not be put back, so the save is refused.
BIG_OLD = b"old line\r\n" * 150

WAYS = [
    Way("create", "1", lambda work: None, "f.txt", "f.txt", None, LINES),
    Way("replace", "2", make_plain, "f.txt", "f.txt", OLD, LINES),
    Way("append", "1", make_marked, "f.txt", "f.txt", OLD + b"\x1a", OLD + LINES),
    Way("symbolic link", "2", make_symlink, "link.txt", "target.txt", OLD, LINES),
    Way("hard link", "2", make_hard_link, "f.txt", "f.txt", OLD, LINES),
    Way("hard link over the size limit", "2", make_big_hard_link, "f.txt", "f.txt", BIG_OLD, BIG_OLD,
        limit=1, refusal="The file is larger than the file-size limit; nothing was written."),
]


def read(path):
    with open(path, "rb") as f:
        return f.read()


def save(way, work, shim_env, expect_end, restored=True):
    """Runs one save in a fresh painter; returns the exit status. A painter
    killed with SIGKILL cannot give the terminal back: `restored` False."""
    env = {"LANG": "C.UTF-8", "LD_PRELOAD": SHIM,
           "SW_SHIM_PROGRAM": os.path.basename(harness.painter()[0]), **shim_env}
    argv = harness.painter()
    if way.limit is not None:
        argv = ["sh", "-c", f'ulimit -f {way.limit} && exec "$0"', *argv]
    with Session(argv, env=env, cwd=work) as s:
        s.wait_started()
        for i, row in enumerate(PAINTED):
            if i:
                s.keys("Enter")
            s.type(row)
        s.wait_row(24, "ROW:  2")
        s.give_file_name("F9", way.typed)
        s.wait_row(17, "File not found." if way.old is None else "File exists.")
        s.type(way.choice)
        if expect_end is not None:
            expect_end(s)
        elif way.refusal is not None:
            s.wait_row(18, way.refusal)
            s.type("x")
            s.wait_until(lambda: "F1 FOR HELP" in s.row(24) and "File" not in s.row(17),
                         "the editor after the refusal")
            s.leave()
        else:
            s.wait_editor()
            s.leave()
        status = s.wait_exit(timeout=30)
        if restored:
            s.assert_restored()
        return status


def check(way, work, when, after_sigterm):
    """The directory after an abrupt end of the save."""
    names = sorted(os.listdir(work))
    target = os.path.join(work, way.target)
    backup = target + "~"
    expected = {way.target}
    if way.name == "symbolic link":
        expected.add("link.txt")
        assert os.path.islink(os.path.join(work, "link.txt")), f"{when}: the link is gone"
    if way.name.startswith("hard link"):
        expected.add("other.txt")
    if way.old is None and not os.path.exists(target):
        expected.discard(way.target)
    for name in names:
        path = os.path.join(work, name)
        if os.path.islink(path):
            continue
        data = read(path)
        if name == way.target:
            whole = data in (way.old, way.new)
            if not whole:
                assert way.name == "hard link" and not after_sigterm, \
                    f"{when}: {name} is half written: {data!r}"
                assert os.path.exists(backup) and read(backup) == way.old, \
                    f"{when}: {name} is half written and no backup holds the old contents"
        elif name == way.target + "~":
            assert not after_sigterm, f"{when}: the backup {name} was left"
            assert data == way.old, f"{when}: the backup {name} is not the old file: {data!r}"
            expected.add(name)
        elif name == "other.txt":
            assert os.stat(path).st_ino == os.stat(target).st_ino, f"{when}: the hard link was broken"
        elif name == RESCUE and after_sigterm:
            # The painting was not saved: the termination kept it, after
            # the roll-back, as the text F9 writes.
            assert data == LINES, f"{when}: {name} holds {data!r}"
            expected.add(name)
        elif name.startswith("." + way.target + ".") and not after_sigterm:
            # Named between linkat and rename: complete, not half written.
            assert data == way.new, f"{when}: temporary file {name} is half written: {data!r}"
            expected.add(name)
        else:
            raise AssertionError(f"{when}: unexpected file {name}: {data!r}")
    assert set(names) == expected, f"{when}: files {names}, expected {sorted(expected)}"
    if after_sigterm:
        assert RESCUE in names, f"{when}: the painting was not kept"
        data = read(target) if os.path.exists(target) else None
        assert data in (way.old, way.new), f"{when}: after SIGTERM the file holds {data!r}"


def fresh(way):
    work = tempfile.mkdtemp(prefix="sw-kill-")
    way.make(work)
    return work


def count_calls(way):
    work = fresh(way)
    log = os.path.join(tempfile.mkdtemp(prefix="sw-kill-log-"), "calls")
    try:
        assert save(way, work, {"SW_SHIM_LOG": log}, None) == 0
        assert read(os.path.join(work, way.target)) == way.new, read(os.path.join(work, way.target))
        with open(log) as f:
            calls = f.read().splitlines()
    finally:
        shutil.rmtree(work, ignore_errors=True)
        shutil.rmtree(os.path.dirname(log), ignore_errors=True)
    kinds = {line.split()[1] for line in calls}
    # A refused save only tried to make its backup.
    assert kinds == ({"write"} if way.refusal else {"write", "fsync"}), calls
    return calls


def killed(s):
    pass


def main() -> int:
    for way in WAYS:
        calls = count_calls(way)
        print(f"{way.name}: {len(calls)} writes and fsyncs", file=sys.stderr)
        for n in range(1, len(calls) + 1):
            when = f"{way.name}, SIGKILL before call {n} ({calls[n - 1]})"
            work = fresh(way)
            try:
                status = save(way, work, {"SW_SHIM_KILL_AT": str(n)}, killed, restored=False)
                assert status == 128 + signal.SIGKILL, f"{when}: status {status}"
                check(way, work, when, after_sigterm=False)
            finally:
                shutil.rmtree(work, ignore_errors=True)

            when = f"{way.name}, SIGTERM while held at call {n} ({calls[n - 1]})"
            work = fresh(way)
            held = os.path.join(work, "..", os.path.basename(work) + ".held")

            def hold_then_terminate(s, held=held):
                s.wait_until(lambda: os.path.exists(held), "the painter held in its save")
                s.kill(signal.SIGTERM)
                try:
                    s.kill(signal.SIGHUP)   # a second signal during the roll-back
                except ProcessLookupError:
                    pass                    # the first one had ended it already

            try:
                env = {"SW_SHIM_HOLD_AT": str(n), "SW_SHIM_HELD": held}
                status = save(way, work, env, hold_then_terminate)
                assert status in (128 + signal.SIGTERM, 128 + signal.SIGHUP), f"{when}: status {status}"
                check(way, work, when, after_sigterm=True)
            finally:
                shutil.rmtree(work, ignore_errors=True)
                if os.path.exists(held):
                    os.unlink(held)
    return 0


if __name__ == "__main__":
    sys.exit(main())
