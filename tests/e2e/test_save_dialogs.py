#!/usr/bin/env python3
"""F7 and F9 through their dialogs in a real terminal: ended with Esc or by
a hang-up at any prompt, they leave the working directory byte for byte as
it was, whether the name is a file, a symbolic link or a new name; a
character in column 79 and → cells survive F9, Ctrl-C and F8, and the 0x1A
padding of an old file is not loaded as cells."""

import os
import signal
import stat
import sys

import harness
from harness import Session

OLD = b"old contents\r\n\x1a"


def directory_state(path: str) -> dict:
    """Every entry: its kind, and its bytes or link target, and its mode."""
    state = {}
    for name in sorted(os.listdir(path)):
        full = os.path.join(path, name)
        st = os.lstat(full)
        if stat.S_ISLNK(st.st_mode):
            state[name] = ("link", os.readlink(full))
        else:
            with open(full, "rb") as f:
                state[name] = ("file", f.read(), stat.S_IMODE(st.st_mode), st.st_ino)
    return state


def make_target(work: str, kind: str) -> None:
    if kind == "file":
        with open(os.path.join(work, "f.txt"), "wb") as f:
            f.write(OLD)
    elif kind == "link":
        with open(os.path.join(work, "data.txt"), "wb") as f:
            f.write(OLD)
        os.symlink("data.txt", os.path.join(work, "f.txt"))


def wait_editor(s: Session) -> None:
    s.wait_editor()


# The prompts, each reached from the editor by the steps before it. A step is
# (keys to send, text to wait for in a row).
def steps(command: str, kind: str):
    exists = kind != "new"
    choice = "2" if exists else "1"          # replace, or create
    yield "file name", [(["F7" if command == "F7" else "F9"], (16, "Enter File Name:"))]
    yield "choice", [(["text:f.txt", "Enter"], (17, "File exists." if exists else "File not found."))]
    if command == "F7":
        yield "procedure name", [([f"text:{choice}"], (22, "Enter Procedure Name:"))]


def send(s: Session, keys) -> None:
    for k in keys:
        if k.startswith("text:"):
            s.type(k[5:])
        else:
            s.keys(k)


def give_up_with_esc(s: Session, prompt: str, kind: str) -> None:
    s.keys("Escape")
    if prompt == "file name":
        s.wait_row(21, "Press Q to quit, any other key to re-enter file name.")
        s.type("q")
    elif prompt == "choice":
        # Esc is no choice: the dialog asks again; then abort. Esc taken
        # first keeps Esc and the digit from being read together as Alt and
        # digit.
        s.wait_keys_taken()
        s.type("4" if kind != "new" else "3")
    wait_editor(s)


def check(command: str, kind: str, prompt: str, ending: str) -> None:
    with Session(harness.painter()) as s:
        work = s.workdir
        make_target(work, kind)
        before = directory_state(work)
        s.wait_started()
        s.type("painted text")
        s.wait_row(24, "COL: 12")
        for name, prompt_steps in steps(command, kind):
            for keys, (row, text) in prompt_steps:
                send(s, keys)
                s.wait_row(row, text)
            if name == prompt:
                break
        what = f"{command}, {kind}, {ending} at the {prompt} prompt"
        assert directory_state(work) == before, f"{what}: the directory changed while asking"
        if ending == "Esc":
            give_up_with_esc(s, prompt, kind)
            assert s.row(0).startswith("painted text"), s.dump()
            s.leave()
            assert s.wait_exit() == 0, what
        else:
            s.kill(signal.SIGHUP)
            assert s.wait_exit() == 128 + signal.SIGHUP, what
            s.assert_restored()
        after = directory_state(work)
        if ending == "SIGHUP":
            # The unsaved painting is kept as F9 writes it: the dialog over it
            # is not part of it, and a name given in a dialog that has not
            # written yet names nothing (no file was read or written).
            kept = "screenwright.save"
            assert after.pop(kept, (None, None))[1] == b"painted text\r\n", f"{what}: {kept} in {after}"
        assert after == before, f"{what}: {after} != {before}"


def column_79_round_trip() -> None:
    with Session(harness.painter()) as s:
        work = s.workdir
        # Only a load (or a copy) reaches column 79: the cursor stops at 78.
        # The last row holds nothing else.
        lines = [b"top", b"", b"x" * 78 + b"yZ", b" " * 79 + b"Z"]
        with open(os.path.join(work, "in.txt"), "wb") as f:
            f.write(b"".join(line + b"\r\n" for line in lines))
        s.wait_started()
        s.give_file_name("F8", "in.txt")
        wait_editor(s)
        s.wait_until(lambda: s.row(3) == " " * 79 + "Z", "the column-79 character on row 3")
        painted = s.screen()[:23]

        s.keys("F9")
        s.wait_row(16, "Enter File Name:")
        # The name shown, in.txt, is selected: typing replaces it whole.
        s.wait_row(16, "Enter File Name:   in.txt")
        s.type("o.txt")
        s.keys("Enter")
        s.wait_row(17, "File not found.")
        s.type("1")
        wait_editor(s)
        with open(os.path.join(work, "o.txt"), "rb") as f:
            saved = f.read()
        assert saved == b"".join(line + b"\r\n" for line in lines), saved

        s.keys("C-c")
        s.wait_until(lambda: all(r == " " * 80 for r in s.screen()[:23]), "a cleared screen")
        s.keys("F8")
        s.wait_row(16, "Enter File Name:   o.txt ")
        s.keys("Enter")
        wait_editor(s)
        s.wait_until(lambda: s.screen()[:23] == painted, "every cell back after F8")
        s.leave()
        assert s.wait_exit() == 0


def arrow_and_padding_round_trip() -> None:
    """→ cells (0x1A) inside the text are characters; only the 0x1A padding
    at the end of an old file is not."""
    with Session(harness.painter()) as s:
        work = s.workdir
        lines = [b"a\x1ab", b"\x1a", b"end\x1a"]
        text = b"".join(line + b"\r\n" for line in lines)
        with open(os.path.join(work, "old.txt"), "wb") as f:
            f.write(text + b"\x1a" * 3)
        s.wait_started()
        s.give_file_name("F8", "old.txt")
        wait_editor(s)
        s.wait_until(lambda: s.screen()[:4] == ["a→b".ljust(80), "→".ljust(80), "end→".ljust(80), " " * 80],
                     "the → cells, and no padding")
        painted = s.screen()[:23]

        s.keys("F9")
        s.wait_row(16, "Enter File Name:   old.txt")
        s.type("new.txt")
        s.keys("Enter")
        s.wait_row(17, "File not found.")
        s.type("1")
        wait_editor(s)
        with open(os.path.join(work, "new.txt"), "rb") as f:
            saved = f.read()
        assert saved == text, saved

        s.keys("C-c")
        s.wait_until(lambda: all(r == " " * 80 for r in s.screen()[:23]), "a cleared screen")
        s.keys("F8")
        s.wait_row(16, "Enter File Name:   new.txt")
        s.keys("Enter")
        wait_editor(s)
        s.wait_until(lambda: s.screen()[:23] == painted, "every cell back after F8")
        s.leave()
        assert s.wait_exit() == 0


def create_with_a_file_appearing_meanwhile() -> None:
    """"Create File" never replaces: a file that another program writes under
    the name after the dialog found none keeps its bytes, and the name is
    asked again (F9 at the choice, F7 while the procedure name is asked)."""
    theirs = b"written by another program\n"
    for command in ("F9", "F7"):
        with Session(harness.painter()) as s:
            work = s.workdir
            s.wait_started()
            s.type("painted")
            s.give_file_name(command, "notes.txt")
            s.wait_row(17, "File not found.")
            if command == "F9":
                with open(os.path.join(work, "notes.txt"), "wb") as f:
                    f.write(theirs)
                s.type("1")
            else:
                s.type("1")
                s.wait_row(22, "Enter Procedure Name:")
                with open(os.path.join(work, "notes.txt"), "wb") as f:
                    f.write(theirs)
                s.type("proc")
                s.keys("Enter")
            s.wait_row(17, 'Cannot open "notes.txt".')
            s.wait_row(18, "It was created by another program meanwhile; nothing was written.")
            s.type("x")
            s.wait_row(16, "Enter File Name:")
            s.keys("Escape")
            s.wait_row(21, "Press Q to quit")
            s.type("q")
            wait_editor(s)
            with open(os.path.join(work, "notes.txt"), "rb") as f:
                assert f.read() == theirs, command
            assert sorted(os.listdir(work)) == ["notes.txt"], os.listdir(work)
            s.leave()
            assert s.wait_exit() == 0


def main() -> int:
    for command in ("F7", "F9"):
        for kind in ("file", "link", "new"):
            for prompt, _ in steps(command, kind):
                for ending in ("Esc", "SIGHUP"):
                    check(command, kind, prompt, ending)
    column_79_round_trip()
    arrow_and_padding_round_trip()
    create_with_a_file_appearing_meanwhile()
    return 0


if __name__ == "__main__":
    sys.exit(main())
