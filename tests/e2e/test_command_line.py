#!/usr/bin/env python3
"""The command line of the real binary: --help, --version and usage errors
need no terminal; a FILE is laid over the screen at start and offered in the
dialogs; a FILE that cannot be read leaves the terminal untouched;
--c-procedure writes exactly the bytes that F7 writes for the same screen."""

import os
import pty
import re
import subprocess
import tempfile

import harness
from harness import Session

HERE = os.path.dirname(os.path.abspath(__file__))
HINT = "Try 'screenwright --help' for more information.\n"


def project_version() -> str:
    with open(os.path.join(HERE, "..", "..", "CMakeLists.txt")) as f:
        m = re.search(r"project\(screenwright VERSION ([0-9.]+)", f.read())
    assert m, "no project VERSION in CMakeLists.txt"
    return m.group(1)


def run(*args: str, cwd=None, env=None) -> subprocess.CompletedProcess:
    """The painter with no terminal at all: no controlling tty, no tty on any
    standard stream."""
    return subprocess.run([*harness.painter(), *args], stdin=subprocess.DEVNULL,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          start_new_session=True, cwd=cwd, env=env, timeout=30)


def options_without_terminal() -> None:
    for words in (["--help"], ["-h"], ["--he"], ["menu.txt", "-h"]):
        r = run(*words)
        out = r.stdout.decode()
        assert r.returncode == 0 and r.stderr == b"", (words, r)
        assert out.startswith("Usage: screenwright [OPTION]... [FILE]\n"), out
        for option in ("--c-procedure NAME FILE", "-h, --help", "-V, --version"):
            assert option in out, (option, out)

    for words in (["--version"], ["-V"]):
        r = run(*words)
        assert (r.returncode, r.stdout, r.stderr) == (0, f"screenwright {project_version()}\n".encode(), b""), r

    # A standard output that takes nothing: said on standard error, status 1.
    for words in (["--help"], ["--version"]):
        with open("/dev/full", "wb") as full:
            r = subprocess.run([*harness.painter(), *words], stdin=subprocess.DEVNULL, stdout=full,
                               stderr=subprocess.PIPE, start_new_session=True, timeout=30)
        assert (r.returncode, r.stderr) == (1, b"screenwright: standard output: No space left on device\n"), r

    usage_errors = {
        ("--bogus",): "unrecognized option '--bogus'",
        ("-q",): "invalid option -- 'q'",
        ("--c-procedure",): "option '--c-procedure' requires an argument",
        ("--c-procedure", "menu"): "option '--c-procedure' needs a FILE",
        ("--version=2",): "option '--version' doesn't allow an argument",
        ("a.txt", "b.txt"): "extra operand 'b.txt'",
    }
    for words, line in usage_errors.items():
        r = run(*words)
        assert r.returncode == 2 and r.stdout == b"", (words, r)
        assert r.stderr.decode() == f"screenwright: {line}\n{HINT}", (words, r.stderr)


def in_pty(work: str, *args: str) -> bytes:
    """Everything the terminal receives while a shell records the terminal's
    modes, runs the painter with `args` and records the modes again."""
    script = 'stty -g; "$@"; echo "status=$?"; stty -g'
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(work)
        os.execvp("sh", ["sh", "-c", script, "sh", *harness.painter(), *args])
    out = b""
    while True:
        try:
            chunk = os.read(fd, 4096)
        except OSError:
            break
        if not chunk:
            break
        out += chunk
    os.waitpid(pid, 0)
    os.close(fd)
    return out


def unreadable_file(work: str) -> None:
    os.mkdir(os.path.join(work, "folder"))
    cases = {"missing.txt": "No such file or directory", "folder": "Is a directory",
             "": "an empty name names no file", "/proc/self/mem": "Input/output error"}
    if os.geteuid() != 0:   # root reads any file
        locked = os.path.join(work, "locked.txt")
        with open(locked, "w") as f:
            f.write("x\n")
        os.chmod(locked, 0)
        cases["locked.txt"] = "Permission denied"
    for name, reason in cases.items():
        lines = in_pty(work, name).split(b"\r\n")
        assert len(lines) == 5 and lines[4] == b"", lines
        before, message, status, after = lines[:4]
        shown = name if name else "''"
        assert message == f"screenwright: {shown}: {reason}".encode(), lines
        assert status == b"status=1", lines
        assert before == after, f"terminal modes changed: {before} -> {after}"
    # Nothing but those lines reached the terminal: no mode switched, no screen
    # cleared, not one escape sequence.
    assert b"\x1b" not in in_pty(work, "missing.txt")


def wait_editor(s: Session) -> None:
    s.wait_editor()


def file_at_start(work: str) -> None:
    with open(os.path.join(work, "menu.txt"), "wb") as f:
        f.write("  MAIN MENU\r\n\r\n╔═╗ 1. Start\r\n".encode("cp437"))
    os.mkdir(os.path.join(work, "sub"))
    with open(os.path.join(work, "sub", "form.txt"), "wb") as f:
        f.write(b"FORM\r\n")

    with Session([*harness.painter(), "menu.txt"], cwd=work) as s:
        s.wait_started()
        assert s.screen()[:4] == ["  MAIN MENU".ljust(80), " " * 80, "╔═╗ 1. Start".ljust(80), " " * 80], s.dump()
        # F9 offers FILE; F7 its name with the C extension, never FILE itself.
        for key, offered, choices, give_up in (("F9", "menu.txt", "File exists.", "4"),
                                               ("F7", "menu.c", "File not found.", "3")):
            s.keys(key)
            s.wait_row(16, "Enter File Name:   " + offered)
            s.keys("Enter")
            s.wait_row(17, choices)
            s.type(give_up)
            wait_editor(s)
        s.leave()
        assert s.wait_exit() == 0
        s.assert_restored()

    # A file below the current directory is named with its path; one given
    # by an absolute name is loaded, but the dialogs cannot name it.
    for given, offered in (("sub/form.txt", "sub/form.txt"),
                           (os.path.join(work, "sub", "form.txt"), "")):
        with Session([*harness.painter(), given], cwd=work) as s:
            s.wait_started()
            s.wait_row(0, "FORM")
            s.keys("F9")
            s.wait_row(16, "Enter File Name:")
            assert s.row(16)[26:75] == offered.ljust(49), s.dump()
            s.keys("Escape")
            s.wait_row(21, "Press Q to quit")
            s.type("q")
            wait_editor(s)
            s.leave()
            assert s.wait_exit() == 0


# Every case of the load in one file: code page 437 bytes, quotes, backslash
# and percent, trailing blanks, empty lines, a tab, a lone CR, a line of 100
# characters that goes on in the next row, more lines than the 23 rows, and
# a Ctrl-Z after which nothing is read.
FORM = (b"\xc9\xcd\xcd\xcd\xbb  ORDER  \"100%\" \\n \r\n"
        b"\xba Name: ____ \xba   \r\n"
        b"\r\n"
        b"\ttab and a lone \r carriage return\r\n"
        + b"0123456789" * 10 + b"\r\n"
        + b"".join(b"line %d\n" % i for i in range(5, 26))
        + b"\x1a never read\r\n")


def c_procedure_as_f7(work: str) -> None:
    with open(os.path.join(work, "form.txt"), "wb") as f:
        f.write(FORM)

    with Session(harness.painter(), cwd=work) as s:
        s.wait_started()
        s.give_file_name("F8", "form.txt")
        # The lines after row 22 are counted (the 0x1A with text after it is
        # a character); the message stands until the next key, F7 here.
        s.wait_row(24, " 5 lines were not loaded")
        s.wait_row(22, "line 21")
        # The file-name field starts with F7's own name, form.c; a longer
        # name covers it.
        s.keys("F7")
        s.wait_row(16, "Enter File Name:   form.c")
        s.type("screen_c.c")
        s.keys("Enter")
        s.wait_row(17, "File not found.")
        s.type("1")
        s.wait_row(22, "Enter Procedure Name:")
        s.type("order_form")
        s.keys("Enter")
        wait_editor(s)
        s.leave()
        assert s.wait_exit() == 0

    with open(os.path.join(work, "screen_c.c"), "rb") as f:
        written_by_f7 = f.read()
    assert written_by_f7.startswith(b"void order_form ()\r\n{\r\ncprintf(\"\xc9\xcd\xcd\xcd\xbb"), written_by_f7
    assert written_by_f7.count(b"cprintf(") == 23, written_by_f7

    scratch = os.path.join(work, "tmp")
    os.mkdir(scratch)
    r = run("--c-procedure", "order_form", "form.txt", cwd=work, env={**os.environ, "TMPDIR": scratch})
    assert (r.returncode, r.stderr) == (0, b"screenwright: form.txt: 5 lines were not loaded\n"), r
    assert r.stdout == written_by_f7, (r.stdout, written_by_f7)
    assert sorted(os.listdir(work)) == ["form.txt", "screen_c.c", "tmp"], os.listdir(work)
    assert os.listdir(scratch) == [], "the batch run left its scratch files behind"

    for words, message in (
            (["--c-procedure", "2nd", "form.txt"], "screenwright: '2nd': A C name cannot start with a digit.\n"),
            (["--c-procedure", "int", "form.txt"], "screenwright: 'int': A C keyword cannot name the procedure.\n"),
            (["--c-procedure", "menu.c", "form.txt"], "screenwright: 'menu.c': A C name holds only letters, digits and _.\n"),
            (["--c-procedure", "menu", "gone.txt"], "screenwright: gone.txt: No such file or directory\n")):
        r = run(*words, cwd=work)
        assert (r.returncode, r.stdout, r.stderr.decode()) == (1, b"", message), (words, r)

    with open("/dev/full", "wb") as full:
        r = subprocess.run([*harness.painter(), "--c-procedure", "menu", "form.txt"], cwd=work,
                           stdout=full, stderr=subprocess.PIPE, stdin=subprocess.DEVNULL, timeout=30)
    assert r.returncode == 1 and r.stderr == (b"screenwright: form.txt: 5 lines were not loaded\n"
                                              b"screenwright: standard output: No space left on device\n"), r


def main() -> None:
    options_without_terminal()
    with tempfile.TemporaryDirectory(prefix="sw-cli-") as work:
        unreadable_file(work)
    with tempfile.TemporaryDirectory(prefix="sw-cli-") as work:
        file_at_start(work)
    with tempfile.TemporaryDirectory(prefix="sw-cli-") as work:
        c_procedure_as_f7(work)
    print("command line: ok")


if __name__ == "__main__":
    main()
