#!/usr/bin/env python3
"""The "First steps" of the README and of the installed README, walked as a
user walks them: a shell in tmux, the steps' commands typed into it as they
are written, the keys in <kbd> pressed in order, and at each point of the
text the screen checked for what the text says is seen.

What the steps' text means to the walk, in the order it comes:
  ```sh block         each line typed into the shell, then Enter
  ```text block       after a command: the lines it printed, in the pane
  <kbd>NAME</kbd>     a key by its name (F5, Shift-F4, Alt-4, Enter, Esc,
                      Ctrl-C ...), or else text typed as it stands
  "TEXT"              the screen shows TEXT (line breaks read as blanks)
  to row R, column C  the cursor moved there with the arrow keys
  to column C         the same along the cursor's row
  at row R, column C  the status line shows the cursor there

The README's steps start with ./scripts/run in the top directory and use
build/screenwright; the walk gives them a top directory of their own, whose
scripts/run starts the painter under test as the real one starts the one it
builds (checked against scripts/run's text), and whose build/screenwright is
that painter. The installed README's steps find screenwright on the PATH."""

import os
import re
import shutil
import tempfile
import time
import unittest

import harness
from harness import Session

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.join(HERE, "..", "..")
PROMPT = "walk$ "

KEY_NAMES = {"Enter": "Enter", "Esc": "Escape", "Tab": "Tab", "Backspace": "BSpace", "Del": "DC",
             "Ins": "IC", "Home": "Home", "End": "End", "PgUp": "PPage", "PgDn": "NPage",
             "Up": "Up", "Down": "Down", "Left": "Left", "Right": "Right"}

ITEM = re.compile(
    r"^(?P<sh_indent> *)```sh\n(?P<sh>.*?)^ *```"
    r"|^(?P<out_indent> *)```text\n(?P<out>.*?)^ *```"
    r"|<kbd>(?P<kbd>.*?)</kbd>"
    r'|"(?P<seen>[^"]+)"'
    r"|\bto\s+row\s+(?P<to_row>\d+),\s+column\s+(?P<to_row_col>\d+)"
    r"|\bto\s+column\s+(?P<to_col>\d+)"
    r"|\bat\s+row\s+(?P<at_row>\d+),\s+column\s+(?P<at_col>\d+)",
    re.S | re.M)


def first_steps(readme: str) -> str:
    """The numbered steps of the README's "First steps" section."""
    with open(readme, encoding="utf-8") as f:
        text = f.read()
    section = text.split("\n## First steps\n", 1)[1].split("\n## ", 1)[0]
    start = re.search(r"^1\. ", section, re.M)
    assert start, "First steps has numbered steps"
    return section[start.start():]


def block_lines(block: str, indent: str) -> list:
    """The lines of a fenced block, without the indent of its fence (that of
    the list item it stands in)."""
    lines = block.split("\n")[:-1]
    return [l[len(indent):] if l.startswith(indent) else l.lstrip(" ") for l in lines]


def tmux_key(name: str):
    """The tmux name of a key the README names, or None for text to type."""
    if name in KEY_NAMES:
        return KEY_NAMES[name]
    m = re.fullmatch(r"(Shift-)?(F\d{1,2})", name)
    if m:
        return ("S-" if m.group(1) else "") + m.group(2)
    m = re.fullmatch(r"(Alt|Ctrl)-(.)", name)
    if m:
        return ("M-" + m.group(2)) if m.group(1) == "Alt" else ("C-" + m.group(2).lower())
    return None


class Walk:
    def __init__(self, test: unittest.TestCase, s: Session):
        self.test = test
        self.s = s
        self.last_command = None
        self.done = []   # what was walked so far, for a failure's message

    def painter_in_front(self) -> bool:
        return self.s.pane_format("#{alternate_on}") == "1"

    def run_command(self, line: str) -> None:
        s = self.s
        # A command goes to the shell, never into a painting.
        s.wait_until(lambda: not self.painter_in_front() and self.at_prompt(), "the shell's prompt")
        s.type(line)
        s.keys("Enter")
        # Done when the painter is up or the shell asks for the next command.
        s.wait_until(lambda: self.painter_in_front() or self.ended(line),
                     f"{line!r} to start the painter or end")
        self.last_command = line
        if self.painter_in_front():
            # Keys go to the painter once it reads them: its status line is up,
            # or the start's message in its place.
            s.wait_until(lambda: "MODE:" in s.row(24) or harness.STARTED in s.row(24),
                         "the painter's status line")

    def last_row(self, screen: list) -> int:
        return max((i for i, row in enumerate(screen) if row.strip()), default=-1)

    def at_prompt(self) -> bool:
        screen = self.s.screen()
        last = self.last_row(screen)
        return last >= 0 and screen[last].rstrip() == PROMPT.rstrip()

    def ended(self, line: str) -> bool:
        """The shell shows `line` typed and, below it, its next prompt."""
        screen = self.s.screen()
        typed = [i for i, row in enumerate(screen) if row.rstrip() == (PROMPT + line).rstrip()]
        return bool(typed) and self.at_prompt() and self.last_row(screen) > typed[-1]

    def output(self, lines: list) -> None:
        s = self.s
        self.test.assertIsNotNone(self.last_command, "an output block follows a command")
        s.wait_until(lambda: not self.painter_in_front() and self.at_prompt(), "the command to end")
        screen = [row.rstrip() for row in s.screen()]
        rows = [i for i, row in enumerate(screen) if row == (PROMPT + self.last_command).rstrip()]
        self.test.assertTrue(rows, f"{self.last_command!r} in the pane:\n{s.dump()}")
        printed = screen[rows[-1] + 1:rows[-1] + 1 + len(lines)]
        self.test.assertEqual(printed, [l.rstrip() for l in lines], f"what {self.last_command!r} printed")
        self.test.assertTrue(screen[rows[-1] + 1 + len(lines)].startswith(PROMPT.rstrip()),
                             "nothing more was printed:\n" + s.dump())

    def cursor(self):
        m = re.search(r"ROW:\s*(\d+)\s+COL:\s*(\d+)", self.s.row(24))
        return (int(m.group(1)), int(m.group(2))) if m else None

    def move(self, row, col) -> None:
        s = self.s
        s.wait_until(lambda: self.cursor() is not None, "the cursor's row and column")
        at_row, at_col = self.cursor()
        row = at_row if row is None else row
        steps = (["Down"] * (row - at_row) + ["Up"] * (at_row - row)
                 + ["Right"] * (col - at_col) + ["Left"] * (at_col - col))
        if steps:
            s.keys(*steps)
        self.expect_cursor(row, col)

    def expect_cursor(self, row, col) -> None:
        self.s.wait_until(lambda: self.cursor() == (row, col), f"the cursor at row {row}, column {col}")

    def press(self, name: str) -> None:
        key = tmux_key(name)
        if key is None:
            self.s.type(name)
            return
        self.s.keys(key)
        # A key sent next must not join a lone Esc into one Alt key.
        if key == "Escape":
            time.sleep(harness.ESC_QUIET)

    def walk(self, steps: str) -> None:
        done = self.done
        for m in ITEM.finditer(steps):
            if m.group("sh") is not None:
                for line in block_lines(m.group("sh"), m.group("sh_indent")):
                    done.append(f"$ {line}")
                    self.run_command(line)
            elif m.group("out") is not None:
                self.output(block_lines(m.group("out"), m.group("out_indent")))
                done.append("(its output)")
            elif m.group("kbd") is not None:
                done.append(f"<{m.group('kbd')}>")
                self.press(m.group("kbd"))
            elif m.group("seen") is not None:
                text = " ".join(m.group("seen").split())
                done.append(f'"{text}"')
                self.s.wait_for(text)
            elif m.group("to_row") is not None:
                done.append(f"to ({m.group('to_row')}, {m.group('to_row_col')})")
                self.move(int(m.group("to_row")), int(m.group("to_row_col")))
            elif m.group("to_col") is not None:
                done.append(f"to column {m.group('to_col')}")
                self.move(None, int(m.group("to_col")))
            else:
                done.append(f"at ({m.group('at_row')}, {m.group('at_col')})")
                self.expect_cursor(int(m.group("at_row")), int(m.group("at_col")))


class ReadmeFirstSteps(unittest.TestCase):
    def setUp(self):
        # As a checkout is: a directory only its owner can enter.
        self.top = tempfile.mkdtemp(prefix="sw-first-steps-")
        self.addCleanup(shutil.rmtree, self.top, ignore_errors=True)
        os.chmod(self.top, 0o700)

    def walk(self, readme: str, path_dirs: list) -> None:
        steps = first_steps(readme)
        env = {"PS1": PROMPT, "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8",
               "PATH": ":".join(path_dirs + [os.environ.get("PATH", "/usr/bin:/bin")])}
        with Session(["sh"], env=env, cwd=self.top) as s:
            walk = Walk(self, s)
            try:
                walk.walk(steps)
            except AssertionError as failure:
                raise AssertionError(f"{os.path.basename(readme)}, after {' '.join(walk.done[-8:])}:\n"
                                     f"{failure}") from None
            done = walk.done
            s.wait_until(lambda: not walk.painter_in_front() and walk.at_prompt(),
                         "the steps to end in the shell")
        self.assertTrue(any(d.startswith("$ ") for d in done) and any(d.startswith("<") for d in done),
                        f"the steps give commands and keys: {done}")
        self.assertTrue(os.path.exists(os.path.join(self.top, "menu.txt")), "the save landed where it started")

    def test_the_readme(self):
        # The real scripts/run starts build/screenwright, which it built, in
        # the directory it was started from, with the arguments it was given.
        with open(os.path.join(TOP, "scripts", "run")) as f:
            script = f.read()
        self.assertIn('cd "$here"\nexec "$root/build/screenwright" "$@"', script)
        os.mkdir(os.path.join(self.top, "scripts"))
        os.mkdir(os.path.join(self.top, "build"))
        run = os.path.join(self.top, "scripts", "run")
        with open(run, "w") as f:
            f.write('#!/bin/sh\nexec "$(dirname "$0")/../build/screenwright" "$@"\n')
        os.chmod(run, 0o755)
        os.symlink(os.environ["SCREENWRIGHT"], os.path.join(self.top, "build", "screenwright"))
        self.walk(os.path.join(TOP, "README.md"), [])

    def test_the_installed_readme(self):
        bin_dir = tempfile.mkdtemp(prefix="sw-first-steps-bin-")
        self.addCleanup(shutil.rmtree, bin_dir, ignore_errors=True)
        os.symlink(os.environ["SCREENWRIGHT"], os.path.join(bin_dir, "screenwright"))
        self.walk(os.path.join(TOP, "docs", "README.user.md"), [bin_dir])


if __name__ == "__main__":
    unittest.main()
