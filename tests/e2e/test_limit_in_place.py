#!/usr/bin/env python3
"""A replace written in place, in a directory the user cannot write (no
temporary file, no backup NAME~ can be made there), under a file-size limit
(ulimit -f 1: 512 bytes): a file whose old contents fit the limit is written
over in place; a larger one is refused before it is touched, so that a
failed write can never leave it cut short. Run as an ordinary user: as root
the painter is started as nobody, for whom a root-owned directory of mode
0755 is not writable. A copy of the painter is what nobody runs: the build
tree may lie in a directory only its owner can enter (a home of mode 0700,
a checkout under mktemp -d)."""

import os
import shutil
import stat
import sys
import tempfile

import harness
from harness import Session

REFUSAL = "The file is larger than the file-size limit; nothing was written."
NOBODY = 65534

CASES = [
    # name, old bytes, refused
    ("within the limit", b"old line\r\n" * 40, False),         # 400 bytes
    ("over the limit", b"a longer old line\r\n" * 80, True),   # 1,520 bytes
]


def as_user(argv):
    """argv under ulimit -f 1, as nobody when the test runs as root."""
    limited = ["sh", "-c", 'ulimit -f 1 && exec "$0" "$@"', *argv]
    if os.geteuid() != 0:
        return limited
    return ["setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups", *limited]


def reachable_painter(scratch):
    """The painter's command, as the user of as_user can run it: as root a
    copy in `scratch`, a directory every user can enter."""
    argv = harness.painter()
    if os.geteuid() != 0:
        return argv
    os.chmod(scratch, 0o755)
    copy = os.path.join(scratch, os.path.basename(argv[0]))
    shutil.copyfile(argv[0], copy)
    os.chmod(copy, 0o755)
    return [copy, *argv[1:]]


def run(painter, name, old, refused):
    work = tempfile.mkdtemp(prefix="sw-limit-")
    try:
        path = os.path.join(work, "f.txt")
        with open(path, "wb") as f:
            f.write(old)
        if os.geteuid() == 0:
            os.chown(path, NOBODY, NOBODY)
            os.chmod(work, 0o755)
        else:
            os.chmod(work, stat.S_IRUSR | stat.S_IXUSR)
        inode = os.stat(path).st_ino
        with Session(as_user(painter), env={"LANG": "C.UTF-8"}, cwd=work) as s:
            s.wait_started()
            s.type("new")
            s.give_file_name("F9", "f.txt")
            s.wait_row(17, "File exists.")
            s.type("2")
            if refused:
                s.wait_row(18, REFUSAL)
                s.type("x")
                s.wait_until(lambda: "F1 FOR HELP" in s.row(24) and "File" not in s.row(17),
                             "the editor after the refusal")
            else:
                s.wait_row(24, "Saved 1 row to f.txt")
            s.leave()
            assert s.wait_exit() == 0, f"{name}: exit status"
            s.assert_restored()
        with open(path, "rb") as f:
            now = f.read()
        want = old if refused else b"new\r\n"
        assert now == want, f"{name}: f.txt holds {now[:40]!r}... ({len(now)} bytes), not {len(want)} bytes"
        assert os.stat(path).st_ino == inode, f"{name}: f.txt was not written in place"
        assert sorted(os.listdir(work)) == ["f.txt"], f"{name}: {sorted(os.listdir(work))}"
    finally:
        os.chmod(work, 0o700)
        shutil.rmtree(work)


def main() -> int:
    scratch = tempfile.mkdtemp(prefix="sw-limit-painter-")
    try:
        painter = reachable_painter(scratch)
        for name, old, refused in CASES:
            run(painter, name, old, refused)
    finally:
        shutil.rmtree(scratch)
    return 0


if __name__ == "__main__":
    sys.exit(main())
