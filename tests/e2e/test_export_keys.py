"""Every format --help lists, written from the painter, is byte for byte what
--export writes of the same screen: Shift-F7's menu for the formats it
offers, F7 for c-conio and F9 for cp437-text. The screen is the format
probe's painting as UTF-8 text (every glyph, rows of 79 and 80 characters,
blank rows between), given to the painter as FILE and to --export."""

import os
import re
import shutil
import subprocess
import tempfile
import unittest

import harness
from harness import Session

PROGRAM = os.environ["SCREENWRIGHT"]
UTF8 = {"LANG": "C.UTF-8", "LC_ALL": "C.UTF-8"}
# The formats with a key of their own, not in Shift-F7's menu.
OWN_KEYS = {"c-conio": "F7", "cp437-text": "F9"}
# What the name the dialog asks for after the file names, for the formats
# that take one.
NAMED = {"c-conio": "Procedure", "c-curses": "Procedure", "c-ansi": "Procedure", "python-curses": "Module",
         "go-tcell": "Package", "rust-crossterm": "Module"}
MENU_LINE = re.compile(r"║\s+([1-9a-z])\. (\S+)\s")


def help_formats():
    """The names in the formats section of --help, in its order."""
    text = subprocess.run([PROGRAM, "--help"], check=True, stdout=subprocess.PIPE, text=True).stdout
    section = text.split("\nFormats:\n", 1)[1].split("\n\n", 1)[0]
    return [line.split()[0] for line in section.splitlines()]


def export(fmt, name, file, cwd):
    r = subprocess.run([PROGRAM, "--export", fmt, "--name", name, file], cwd=cwd, stdout=subprocess.PIPE,
                       stderr=subprocess.PIPE, stdin=subprocess.DEVNULL, timeout=30)
    assert (r.returncode, r.stderr) == (0, b""), (fmt, r.returncode, r.stderr)
    return r.stdout


class ExportKeys(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="sw-export-keys-")
        self.addCleanup(shutil.rmtree, self.dir, ignore_errors=True)
        text = subprocess.run([os.environ["SCREENWRIGHT_FORMAT_PROBE"], "text", "form.txt"], check=True,
                              stdout=subprocess.PIPE).stdout
        self.assertIn("◙".encode(), text)
        with open(os.path.join(self.dir, "form.txt"), "wb") as f:
            f.write(text)

    def open_menu(self, s):
        """Shift-F7's menu: the number of each format it offers."""
        s.keys("S-F7")
        s.wait_until(lambda: "PRESS 1-" in s.row(24), "the export menu")
        return {m.group(2): m.group(1) for row in s.screen() for m in [MENU_LINE.search(row)] if m}

    def write_from_painter(self, s, fmt, file):
        """Writes the screen in fmt to file through the painter's keys; the
        procedure, module or package name for the formats that take one,
        else None."""
        if fmt in OWN_KEYS:
            s.give_file_name(OWN_KEYS[fmt], file)
        else:
            menu = self.open_menu(s)
            self.assertIn(fmt, menu, s.dump())
            s.type(menu[fmt])
            s.wait_row(16, "Enter File Name:")
            s.type(file)
            s.keys("Enter")
        s.wait_row(17, "File not found.")
        s.type("1")
        procedure = None
        if fmt in NAMED:
            procedure = "draw_" + fmt.replace("-", "_")
            s.wait_row(22, f"Enter {NAMED[fmt]} Name:")
            s.type(procedure)
            s.keys("Enter")
        if fmt == "cp437-text":
            # Code page 437 text has no line for the painting's cells of 10.
            s.wait_row(21, "cells with character 10 were written as blanks")
            s.keys("Enter")
        s.wait_editor()
        s.wait_until(lambda: os.path.exists(os.path.join(self.dir, file)), f"{file} written")
        return procedure

    def test_each_format_from_the_painter_is_its_export(self):
        formats = help_formats()
        self.assertTrue(set(OWN_KEYS) <= set(formats), formats)
        with Session(harness.painter() + ["form.txt"], env=UTF8, cwd=self.dir) as s:
            s.wait_row(24, "Read as UTF-8")
            menu = self.open_menu(s)
            s.keys("Escape")
            s.wait_editor()
            self.assertEqual(sorted(formats), sorted(list(menu) + list(OWN_KEYS)),
                             "every format is reached from the painter, by the menu or its own key")
            for i, fmt in enumerate(formats):
                with self.subTest(fmt):
                    file = f"shot{i}.out"   # the dialog's field takes 12 characters
                    procedure = self.write_from_painter(s, fmt, file)
                    with open(os.path.join(self.dir, file), "rb") as f:
                        written = f.read()
                    self.assertTrue(written)
                    self.assertEqual(written, export(fmt, procedure or file, "form.txt", self.dir))
            s.leave()
            self.assertEqual(s.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main()
