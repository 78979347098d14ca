#!/usr/bin/env python3
"""A painter ended by a hang-up or another termination signal keeps the
painting: the text F9 would write, in NAME.save beside the text file last
named (screenwright.save without one), never over an existing file; the path
on standard error after the terminal is given back, and the next start with
that FILE says the .save is there."""

import os
import shutil
import signal
import tempfile
import unittest

import harness
from harness import Session

UTF8 = {"LANG": "C.UTF-8"}


def read(path):
    with open(path, "rb") as f:
        return f.read()


class KeepPainting(unittest.TestCase):
    def start(self, argv=None, cwd=None, status=harness.STARTED) -> Session:
        s = Session(argv or harness.painter(), env=UTF8, cwd=cwd)
        self.addCleanup(s.close)
        s.wait_row(24, status)
        return s

    def paint(self, s, rows):
        for i, row in enumerate(rows):
            if i:
                s.keys("Enter")
            s.type(row)
        s.wait_row(len(rows) - 1, rows[-1])

    def test_a_hang_up_keeps_what_f9_would_write_never_over_a_file(self):
        s = self.start()
        work = s.workdir
        self.paint(s, ["menu", "  1. open"])
        s.give_file_name("F9", "menu.txt")
        s.wait_row(17, "File not found.")
        s.type("1")
        s.wait_until(lambda: os.path.exists(os.path.join(work, "menu.txt")), "the save")
        s.wait_row(24, "Saved 2 rows to menu.txt")
        s.keys("PPage", "Home")
        s.type("M")
        s.wait_row(0, "Menu")
        # Taken already: the painting goes to the next free name.
        with open(os.path.join(work, "menu.txt.save"), "wb") as f:
            f.write(b"someone else's\n")
        s.kill(signal.SIGHUP)
        self.assertEqual(s.wait_exit(), 128 + signal.SIGHUP)
        s.assert_restored()
        self.assertEqual(read(os.path.join(work, "menu.txt.save.1")),
                         b"Menu\r\n  1. open\r\n")
        self.assertEqual(read(os.path.join(work, "menu.txt.save")), b"someone else's\n")
        self.assertEqual(read(os.path.join(work, "menu.txt")), b"menu\r\n  1. open\r\n")
        s.wait_for("screenwright: the unsaved painting was kept in menu.txt.save.1")

        self.start(harness.painter() + ["menu.txt"], cwd=work,
                   status="menu.txt.save: a painting kept when the painter was ended")

    def test_without_a_file_name_it_is_screenwright_save(self):
        for sig in (signal.SIGTERM, signal.SIGINT):
            with self.subTest(signal=sig.name):
                s = self.start()
                self.paint(s, ["kept"])
                s.kill(sig)
                self.assertEqual(s.wait_exit(), 128 + sig)
                s.assert_restored()
                self.assertEqual(read(os.path.join(s.workdir, "screenwright.save")), b"kept\r\n")

    def test_a_name_without_room_for_save_keeps_it_in_screenwright_save(self):
        work = tempfile.mkdtemp(prefix="sw-keep-")
        self.addCleanup(shutil.rmtree, work, True)
        name = "n" * 248 + ".txt"   # 252 bytes: NAME.save is over 255
        with open(os.path.join(work, name), "wb") as f:
            f.write(b"old\r\n")
        s = self.start(harness.painter() + [name], cwd=work)
        s.wait_row(0, "old")
        s.keys("Home")
        s.type("new")
        s.wait_row(0, "new")
        s.kill(signal.SIGHUP)
        self.assertEqual(s.wait_exit(), 128 + signal.SIGHUP)
        s.assert_restored()
        self.assertEqual(read(os.path.join(work, "screenwright.save")), b"new\r\n")
        self.assertEqual(read(os.path.join(work, name)), b"old\r\n")
        s.wait_for("screenwright: the unsaved painting was kept in screenwright.save")

    def test_a_painting_without_unsaved_changes_leaves_nothing(self):
        """Nothing painted, a painting saved with F9 and not changed since,
        and a file loaded at start and not changed: no .save."""
        def saved(s):
            self.paint(s, ["saved"])
            s.give_file_name("F9", "saved.txt")
            s.wait_row(17, "File not found.")
            s.type("1")
            s.wait_until(lambda: os.path.exists(os.path.join(s.workdir, "saved.txt")), "the save")
            s.wait_row(24, "Saved 1 row to saved.txt")

        def loaded(s):
            s.wait_row(0, "loaded")
            s.keys("Right")   # a key that moves but changes nothing
            s.wait_row(24, "COL:  1")

        cases = [("nothing painted", None, lambda s: None),
                 ("saved", None, saved),
                 ("loaded", "loaded.txt", loaded)]
        for name, argument, steps in cases:
            with self.subTest(case=name):
                if argument is not None:
                    work = tempfile.mkdtemp(prefix="sw-keep-")
                    self.addCleanup(shutil.rmtree, work, True)
                    with open(os.path.join(work, argument), "wb") as f:
                        f.write(b"loaded\r\n")
                    s = self.start(harness.painter() + [argument], cwd=work)
                else:
                    s = self.start()
                    work = s.workdir
                before = sorted(os.listdir(work))
                steps(s)
                s.kill(signal.SIGHUP)
                self.assertEqual(s.wait_exit(), 128 + signal.SIGHUP)
                s.assert_restored()
                written = ["saved.txt"] if name == "saved" else []
                self.assertEqual(sorted(os.listdir(work)), sorted(before + written))

if __name__ == "__main__":
    unittest.main()
