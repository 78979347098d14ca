#!/usr/bin/env python3
"""Data fields of the real binary: --export and --c-procedure take FILE's
sidecar, and a sidecar that is broken or does not fit the screen is named
on standard error while the screen goes out without fields. In the painter,
in tmux: fields marked with F2 show underlined and are named by the status
line, F9 keeps them beside the text, Ctrl-C clears them, F8 brings them back,
F3 above a field moves it down and Ctrl-Z moves it back; a bad sidecar at
the start or at F8 is named and none of its fields is taken. The c-curses
export of the form, compiled with a caller that writes into each field by
the generated constants, puts the text at the fields' cells."""

import os
import subprocess
import tempfile

import harness
from harness import Session
from test_c_outputs import STRICT, curses_flags, missing_tools

UTF8 = {"LANG": "C.UTF-8", "LC_ALL": "C.UTF-8"}
# The form the painter session types, and its fields: name, row, col, width.
FORM_ROWS = ["Name:  __________", "", "City:  __________", "", "Total: ________"]
FORM_FIELDS = [("name", 0, 7, 10), ("city", 2, 7, 10), ("total", 4, 7, 8)]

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


def underlined(s: Session) -> set:
    """The (row, col) of every underlined cell of the painted rows, from one capture."""
    return {(r, c) for r, row in enumerate(s.styled_screen()[:23]) for c, (_, st) in enumerate(row)
            if st.underline}


def cells_of(fields) -> set:
    return {(row, c) for _, row, col, width in fields for c in range(col, col + width)}


def instruct(name: str) -> str:
    return f"INSTRUCT: {name[:14]:>14}"


def go_to(s: Session, row: int, col: int) -> None:
    """Moves the cursor with the keys from the top left corner (the terminal's
    cursor can lag behind the frame's cells, so it does not say where the
    editor's cursor is)."""
    s.keys("PPage", "Home", *["Down"] * row, *["Right"] * col)
    s.wait_row(24, f"ROW: {row:2d}   COL: {col:2d}")


def expect_fields(s: Session, fields, what: str) -> None:
    """The fields show underlined, and the status line names each at its cell."""
    want = cells_of(fields)
    s.wait_until(lambda: underlined(s) == want, f"the fields underlined {what}")
    for name, row, col, width in fields:
        go_to(s, row, col + width - 1)
        s.wait_row(24, instruct(name))
    go_to(s, 1, 0)
    s.wait_row(24, instruct("F1 FOR HELP"))


def mark(s: Session, name: str, row: int, col: int, width: int) -> None:
    go_to(s, row, col)
    s.keys("F2")
    s.wait_row(24, "F2 MARK UL")
    s.keys("F2")
    s.wait_row(24, "F2 MARK LR")
    s.keys(*["Right"] * (width - 1))
    s.wait_row(24, f"COL: {col + width - 1:2d}")
    s.keys("F2")
    s.wait_for("Enter Field Name:")
    s.type(name)
    s.keys("Enter")
    s.wait_row(24, instruct(name))


def painter_round_trip(work: str) -> None:
    with Session(harness.painter(), env=UTF8, cwd=work) as s:
        s.wait_started()
        for text in FORM_ROWS:
            s.type(text)
            s.keys("Enter")
        s.wait_row(24, f"ROW: {len(FORM_ROWS):2d}")
        painted = s.screen()[:23]
        for field in FORM_FIELDS:
            mark(s, *field)
        expect_fields(s, FORM_FIELDS, "once marked")
        assert s.screen()[:23] == painted, ("marking changes no painted cell", s.dump())

        s.give_file_name("F9", "form.txt")
        s.wait_row(17, "File not found.")
        s.type("1")
        s.wait_editor()
        with open(os.path.join(work, "form.txt"), "rb") as f:
            assert f.read() == "".join(row + "\r\n" for row in FORM_ROWS).encode(), "the text alone"
        assert os.path.exists(os.path.join(work, "form.txt.fields"))

        s.keys("C-c")
        s.wait_until(lambda: all(r.strip() == "" for r in s.screen()[:23]) and not underlined(s),
                     "the painting and its fields cleared")
        s.keys("F8")
        s.wait_row(16, "Enter File Name:   form.txt")
        s.keys("Enter")
        s.wait_editor()
        s.wait_until(lambda: s.screen()[:23] == painted, "the form laid back")
        expect_fields(s, FORM_FIELDS, "after F8")

        # F3 on row 1, above city and total: they go one row down; the undo
        # brings them back.
        s.keys("F3")
        moved = [FORM_FIELDS[0]] + [(n, r + 1, c, w) for n, r, c, w in FORM_FIELDS[1:]]
        s.wait_until(lambda: underlined(s) == cells_of(moved), "the fields below row 1 moved down")
        expect_fields(s, moved, "after F3")
        s.keys("C-z")
        s.wait_until(lambda: s.screen()[:23] == painted, "the insert undone")
        expect_fields(s, FORM_FIELDS, "after the undo")
        s.leave()
        assert s.wait_exit() == 0


CALLER = """#include <locale.h>
#include "form.c"
int main(void)
{
    setlocale(LC_ALL, "");
    initscr();
    form(stdscr, 2, 0);
    mvaddstr(2 + form_FIELD_name_ROW, form_FIELD_name_COL, "Ada");
    mvaddstr(2 + form_FIELD_city_ROW, form_FIELD_city_COL, "Paris");
    mvaddstr(2 + form_FIELD_total_ROW, form_FIELD_total_COL, "42.00");
    move(24, 0);
    refresh();
    getch();
    endwin();
    return 0;
}
"""


def c_curses_caller(work: str) -> None:
    """Pre: painter_round_trip left form.txt and its sidecar in `work`."""
    missing = missing_tools()
    assert not missing, f"needed to compile the C output: {missing}"
    r = run("--export", "c-curses", "--name", "form", "form.txt", cwd=work)
    assert (r.returncode, r.stderr) == (0, b""), r
    write(os.path.join(work, "form.c"), r.stdout)
    write(os.path.join(work, "main.c"), CALLER.encode())
    cflags, libs = curses_flags("c-curses")
    build = subprocess.run(["gcc", "-std=c99", *STRICT, *cflags, "main.c", "-o", "caller", *libs], cwd=work,
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    assert build.returncode == 0, build.stdout.decode(errors="replace")
    filled = {"name": "Ada", "city": "Paris", "total": "42.00"}
    want = [""] * 24
    for i, text in enumerate(FORM_ROWS):
        want[2 + i] = text
    for name, row, col, _ in FORM_FIELDS:
        line = want[2 + row]
        want[2 + row] = line[:col] + filled[name] + line[col + len(filled[name]):]
    want = [line.ljust(80) for line in want]
    with Session([os.path.join(work, "caller")], env=UTF8, cwd=work) as s:
        s.wait_until(lambda: s.screen()[:24] == want, "the text in each field")
        s.keys("Enter")
        assert s.wait_exit() == 0


GOOD_SIDECAR = (b'{"version": 1, "fields": ['
                b'{"name": "customer", "row": 0, "col": 10, "width": 10, "height": 1},'
                b'{"name": "total", "row": 2, "col": 7, "width": 8, "height": 1}]}')
GOOD_FIELDS = [("customer", 0, 10, 10), ("total", 2, 7, 8)]
# Each way of loading a form with each kind of sidecar; the locale also
# takes both ways the screen goes out to the terminal.
SIDECAR_CASES = [
    # (what, sidecar, how, environment, fields taken, message)
    ("a good sidecar at the start", GOOD_SIDECAR, "start", {"LANG": "C", "LC_ALL": "C"}, GOOD_FIELDS, None),
    ("a good sidecar at F8", GOOD_SIDECAR, "F8", UTF8, GOOD_FIELDS, None),
    ("a good sidecar beside FILE in a directory", GOOD_SIDECAR, "start in sub", UTF8, GOOD_FIELDS, None),
    ("a broken sidecar at the start", b'{"version": 1, "fields": [', "start", UTF8, [],
     "form.txt.fields ignored: it is not JSON"),
    ("a broken sidecar at F8", b'{"version": 1, "fields": [', "F8", {"LANG": "C", "LC_ALL": "C"}, [],
     "form.txt.fields ignored: it is not JSON"),
    ("an out-of-range sidecar at the start", GOOD_SIDECAR[:-2] +
     b',{"name": "low", "row": 30, "col": 0, "width": 5, "height": 1}]}', "start", UTF8, [],
     "form.txt.fields ignored: low lies outside the screen"),
    ("an out-of-range sidecar at F8", GOOD_SIDECAR[:-2] +
     b',{"name": "low", "row": 30, "col": 0, "width": 5, "height": 1}]}', "F8", UTF8, [],
     "form.txt.fields ignored: low lies outside the screen"),
]


def sidecars_in_the_painter(work: str) -> None:
    os.mkdir(os.path.join(work, "sub"))
    text = [row.decode() for row in FORM.split(b"\r\n")[:3]]
    for what, sidecar, how, env, fields, message in SIDECAR_CASES:
        form = os.path.join("sub", "form.txt") if how == "start in sub" else "form.txt"
        write(os.path.join(work, form), FORM)
        write(os.path.join(work, form + ".fields"), sidecar)
        argv = harness.painter() + ([form] if how.startswith("start") else [])
        with Session(argv, env=env, cwd=work) as s:
            if how == "F8":
                s.wait_started()
                s.give_file_name("F8", "form.txt")
            s.wait_until(lambda: [r.rstrip() for r in s.screen()[:3]] == text, f"{what}: the text loaded")
            if message is not None:
                s.wait_row(24, message)
            try:
                expect_fields(s, fields, what)
                if not fields:
                    # Not half-applied: the good field of the bad sidecar has no name either.
                    go_to(s, 0, 12)
                    s.wait_row(24, instruct("F1 FOR HELP"))
            except AssertionError as e:
                raise AssertionError(f"{what}: {e}") from None
            s.leave()
            assert s.wait_exit() == 0, what


def main() -> None:
    with tempfile.TemporaryDirectory(prefix="sw-fields-") as work:
        export_takes_the_sidecar(work)
    with tempfile.TemporaryDirectory(prefix="sw-fields-") as work:
        sidecars_in_the_painter(work)
    with tempfile.TemporaryDirectory(prefix="sw-fields-") as work:
        painter_round_trip(work)
        c_curses_caller(work)
    print("fields: ok")


if __name__ == "__main__":
    main()
