#!/usr/bin/env python3
"""The mark of unsaved changes after F8, in a real terminal: a short file
laid over a fuller painting leaves a screen no file holds, so *MOD* shows and
F10 asks; the file just saved, loaded back over a cleared screen, is what the
painting holds, so the mark goes and F10 leaves at once."""

import os
import unittest

import harness
from harness import Session

MARK = slice(74, 79)


class LoadMark(unittest.TestCase):
    def test_the_mark_says_whether_the_painting_is_what_the_file_holds(self):
        with Session(harness.painter()) as s:
            with open(os.path.join(s.workdir, "full.txt"), "w") as f:
                f.write("".join("%02d %s\r\n" % (row, "x" * 70) for row in range(23)))
            with open(os.path.join(s.workdir, "short.txt"), "w") as f:
                f.write("one\r\ntwo\r\nthree\r\n")
            s.wait_started()

            s.give_file_name("F8", "full.txt")
            s.wait_row(22, "22 xxx")
            s.wait_editor()
            self.assertEqual(s.row(24)[MARK], "     ", "full.txt is what the painting holds")

            s.keys("F8")
            s.wait_row(16, "Enter File Name:")
            s.type("short.txt")
            s.keys("Enter")
            s.wait_row(0, "one" + "x" * 4)
            s.wait_editor()
            self.assertEqual(s.row(3)[:6], "03 xxx", "the rows short.txt does not reach stay")
            s.wait_row(24, "*MOD*")
            s.keys("F10")
            s.wait_row(24, "Leave without saving?")
            s.keys("n")
            s.wait_row(24, "F1 FOR HELP")
            self.assertFalse(s.exited())

            s.give_file_name("F9", "saved.txt")
            s.wait_row(21, "Press Number of Desired Choice")
            s.type("1")
            s.wait_row(24, "Saved 23 rows to saved.txt")
            s.keys("C-c")
            s.wait_row(24, "*MOD*")
            s.keys("F8")
            s.wait_row(16, "Enter File Name:")
            s.keys("Enter")
            s.wait_row(22, "22 xxx")
            s.wait_editor()
            self.assertEqual(s.row(24)[MARK], "     ", "the file just saved, loaded again")
            s.keys("F10")
            self.assertEqual(s.wait_exit(), 0, "F10 left without asking")
            s.assert_restored()


if __name__ == "__main__":
    unittest.main()
