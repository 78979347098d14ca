#!/usr/bin/env python3
"""Data fields of the real binary: --export and --c-procedure take FILE's
sidecar, and a sidecar that is broken or does not fit the screen is named
on standard error while the screen goes out without fields."""

import os
import subprocess
import tempfile

import harness

FORM = b"Customer: __________\r\n\r\nTotal: ________\r\n"
SIDECAR = (b'{"version": 1, "fields": ['
           b'{"name": "customer", "row": 0, "col": 10, "width": 10, "height": 1},'
           b'{"name": "total", "row": 2, "col": 7, "width": 8, "height": 1}]}')


def run(*args: str, cwd: str) -> subprocess.CompletedProcess:
    return subprocess.run([*harness.painter(), *args], stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, start_new_session=True, cwd=cwd, timeout=30)


def write(path: str, data: bytes) -> None:
    with open(path, "wb") as f:
        f.write(data)


def export_takes_the_sidecar(work: str) -> None:
    write(os.path.join(work, "bare.txt"), FORM)
    write(os.path.join(work, "form.txt"), FORM)
    commands = (["--export", "c-curses", "--name", "form"], ["--export", "c-ansi", "--name", "form"],
                ["--export", "c-conio", "--name", "form"], ["--c-procedure", "form"], ["--export", "json"])
    bare = {}
    for words in commands:
        r = run(*words, "bare.txt", cwd=work)
        assert (r.returncode, r.stderr) == (0, b""), (words, r)
        assert b"customer" not in r.stdout, (words, r.stdout)
        bare[tuple(words)] = r.stdout

    write(os.path.join(work, "form.txt.fields"), SIDECAR)
    for words in commands:
        r = run(*words, "form.txt", cwd=work)
        assert (r.returncode, r.stderr) == (0, b""), (words, r)
        assert r.stdout.startswith(bare[tuple(words)]) or words == ["--export", "json"], (words, r.stdout)
        assert b"customer" in r.stdout and b"total" in r.stdout, (words, r.stdout)
    c_curses = run("--export", "c-curses", "--name", "form", "form.txt", cwd=work).stdout.decode()
    for line in ("form_FIELD_customer_ROW = 0", "form_FIELD_customer_COL = 10", "form_FIELD_total_ROW = 2",
                 "form_FIELD_total_WIDTH = 8", "form_FIELD_COUNT = 2"):
        assert line in c_curses, (line, c_curses)
    assert "\r" not in c_curses, "c-curses is LF text"

    broken = {
        b'{"version": 1, "fields": [': "it is not JSON",
        b'{"version": 1, "fields": [{"name": "customer", "row": 0, "col": 10, "width": 10, "height": 1},'
        b'{"name": "low", "row": 30, "col": 0, "width": 5, "height": 1}]}': "low lies outside the screen",
    }
    for sidecar, reason in broken.items():
        write(os.path.join(work, "form.txt.fields"), sidecar)
        for words in commands:
            r = run(*words, "form.txt", cwd=work)
            assert r.returncode == 0, (words, r)
            assert r.stderr.decode() == f"screenwright: form.txt.fields ignored: {reason}\n", (words, r.stderr)
            assert r.stdout == bare[tuple(words)], (words, "a bad sidecar adds no field")


def main() -> None:
    with tempfile.TemporaryDirectory(prefix="sw-fields-") as work:
        export_takes_the_sidecar(work)
    print("fields: ok")


if __name__ == "__main__":
    main()
