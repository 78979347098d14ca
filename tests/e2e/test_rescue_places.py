#!/usr/bin/env python3
"""The rescue keeps the painting, not the screen: a hang-up with help, a
list, the Alt-key table or the F9 dialog (a refused name in its field) open,
or after a change of the fields alone, leaves beside FILE a NAME.save equal
to what F9 writes of the painting and NAME.save.fields; a SIGSEGV the same.
Where FILE's directory is read-only or full the rescue goes to the current
directory, and standard error says why and where; without /proc it is
still made beside FILE (these three need root for a mount namespace, and
say that they were skipped otherwise)."""

import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile

import harness
from harness import Session

UTF8 = {"LANG": "C.UTF-8"}
ROWS = ["Row zero", "row one"]
PAINTED = b"Row zero\r\nrow one\r\n"


def read(path):
    with open(path, "rb") as f:
        return f.read()


def paint(s):
    s.wait_row(0, "menu")
    s.wait_until(lambda: s.row(24).strip() != "", "the status line")
    s.keys("Home")
    s.type(ROWS[0])
    s.keys("Enter")
    s.type(ROWS[1])
    s.wait_row(1, ROWS[1])
    s.wait_row(24, "*MOD*")


def mark_field(s):
    """F2 at (3, 0) and (3, 9), named customer."""
    s.keys("Down", "Down", "Home", "F2", "F2")
    for _ in range(9):
        s.keys("Right")
    s.keys("F2")
    s.wait_for("Enter Field Name:")
    s.type("customer")
    s.keys("Enter")
    # Back in the editor, the cursor in the field, which the status line names.
    s.wait_row(24, "INSTRUCT:       customer")


def open_help(s):
    s.keys("F1")
    s.wait_until(lambda: "F10" in "".join(s.screen()[1:23]), "the help screen")


def open_file_list(s):
    s.keys("S-F1")
    s.wait_for("Files of the current directory")


def open_alt_table(s):
    s.keys("F4")
    s.wait_row(24, "CHAR DRAW")
    s.keys("F1")
    s.wait_until(lambda: "Alt" in "".join(s.screen()[14:25]) or "ALT" in "".join(s.screen()[14:25]), "the Alt-key table")


def refused_name(s):
    s.keys("F9")
    s.wait_row(16, "Enter File Name:")
    s.type("nodir/menu2.txt")
    s.keys("Enter")
    s.wait_row(15, "No directory nodir/ here.")


STATES = [("help", [open_help]), ("the Shift-F1 list", [open_file_list]),
          ("the Alt-key table", [open_alt_table]), ("a refused name in F9's dialog", [refused_name]),
          ("a field marked, then help", [mark_field, open_help])]


def forms_dir(base):
    forms = os.path.join(base, "forms")
    os.makedirs(forms, exist_ok=True)
    with open(os.path.join(forms, "menu.txt"), "wb") as f:
        f.write(b"menu\r\n")
    return forms


def crash_env() -> dict:
    """The painter's environment for the crash: AddressSanitizer, where it is
    built in, leaves SIGSEGV to the painter, whose ending is what is tried."""
    options = os.environ.get("ASAN_OPTIONS", "")
    return {**UTF8, "ASAN_OPTIONS": (options + ":" if options else "") + "handle_segv=0"}


def windows_and_crash():
    for name, steps in STATES + [("SIGSEGV with help", [open_help])]:
        sig = signal.SIGSEGV if name.startswith("SIGSEGV") else signal.SIGHUP
        env = crash_env() if sig == signal.SIGSEGV else UTF8
        with tempfile.TemporaryDirectory(prefix="sw-rescue-") as base:
            forms = forms_dir(base)
            with Session([*harness.painter(), "forms/menu.txt"], env=env, cwd=base) as s:
                paint(s)
                for step in steps:
                    step(s)
                s.kill(sig)
                assert s.wait_exit() == 128 + sig, name
                s.assert_restored()
                s.wait_for("screenwright: the unsaved painting was kept in forms/menu.txt.save")
            assert read(os.path.join(forms, "menu.txt.save")) == PAINTED, (name, read(os.path.join(forms, "menu.txt.save")))
            fields = os.path.join(forms, "menu.txt.save.fields")
            if mark_field in steps:
                kept = json.loads(read(fields))
                assert kept["fields"] == [{"name": "customer", "row": 3, "col": 0, "width": 10, "height": 1}], kept
            else:
                assert not os.path.exists(fields), name
            assert read(os.path.join(forms, "menu.txt")) == b"menu\r\n"


def field_only_change():
    with tempfile.TemporaryDirectory(prefix="sw-rescue-") as base:
        forms = forms_dir(base)
        with Session([*harness.painter(), "forms/menu.txt"], env=UTF8, cwd=base) as s:
            s.wait_row(0, "menu")
            s.wait_until(lambda: s.row(24).strip() != "", "the status line")
            mark_field(s)
            s.wait_row(24, "*MOD*")
            s.kill(signal.SIGHUP)
            assert s.wait_exit() == 128 + signal.SIGHUP
        assert read(os.path.join(forms, "menu.txt.save")) == b"menu\r\n"
        kept = json.loads(read(os.path.join(forms, "menu.txt.save.fields")))
        assert [f["name"] for f in kept["fields"]] == ["customer"], kept


def can_unshare():
    if os.geteuid() != 0 or shutil.which("unshare") is None:
        return False
    return subprocess.run(["unshare", "-m", "true"], capture_output=True).returncode == 0


# Each prepares forms/ in a mount namespace of the painter's own, then runs it.
PLACES = [
    ("read-only", 'mount --bind forms forms && mount -o remount,bind,ro forms',
     "cwd", "could not be kept in forms/: Read-only file system"),
    ("full", 'mount -t tmpfs -o size=64k none forms && printf "menu\\r\\n" > forms/menu.txt && '
             '(cat /dev/zero > forms/filler 2>/dev/null; true)',
     "cwd", "could not be kept in forms/: No space left on device"),
    ("without /proc", 'mount -t tmpfs none /proc', "forms", None),
]


def places():
    if not can_unshare():
        print("skipped the read-only, full and no-/proc places: they need root and unshare(1)")
        return
    for name, prepare, where, said in PLACES:
        with tempfile.TemporaryDirectory(prefix="sw-rescue-") as base:
            forms_dir(base)
            script = f'{prepare} && exec "$0" "$@"'
            argv = ["unshare", "-m", "--propagation", "private", "sh", "-c", script, *harness.painter(),
                    "forms/menu.txt"]
            with Session(argv, env=UTF8, cwd=base) as s:
                paint(s)
                s.kill(signal.SIGHUP)
                assert s.wait_exit() == 128 + signal.SIGHUP, name
                s.assert_restored()
                if said is not None:
                    s.wait_for(said)
                kept = "menu.txt.save" if where == "cwd" else "forms/menu.txt.save"
                s.wait_for(f"screenwright: the unsaved painting was kept in {kept}")
            # The namespace's mounts are gone with the painter: only what
            # reached the real directories is left.
            if where == "cwd":
                assert read(os.path.join(base, "menu.txt.save")) == PAINTED, name
            else:
                assert read(os.path.join(base, "forms", "menu.txt.save")) == PAINTED, name


def main() -> int:
    windows_and_crash()
    field_only_change()
    places()
    return 0


if __name__ == "__main__":
    sys.exit(main())
