#!/usr/bin/env python3
"""The mark of unsaved changes after F8, in a real terminal: a short file
laid over a fuller painting leaves a screen no file holds, so *MOD* shows and
F10 asks; the file just saved, loaded back over a cleared screen, is what the
painting holds, so the mark goes and F10 leaves at once. Colours count as
characters do: blanks in colour that a file does not reach mark the
painting changed, and a coloured painting saved, cleared and loaded back
leaves no mark."""

import os
import unittest

import harness
from harness import Session
from test_colour import choose_pen, go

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

    def test_colours_count_as_the_characters_do(self):
        with Session(harness.painter()) as s:
            with open(os.path.join(s.workdir, "short.txt"), "w") as f:
                f.write("one\r\ntwo\r\nthree\r\n")
            s.wait_started()
            choose_pen(s, "1E")
            # Blanks on row 5 in yellow on blue: characters short.txt holds.
            go(s, 5, 2)
            s.keys("S-F12", "S-F12", "Right", "Right", "S-F12")
            s.wait_until(lambda: s.style(5, 3).bg == 4, "the blanks in colour")
            s.give_file_name("F8", "short.txt")
            s.wait_row(2, "three")
            s.wait_editor()
            s.wait_row(24, "*MOD*")
            self.assertEqual(s.style(5, 3).bg, 4, "the rows short.txt does not reach keep their colours")

            s.give_file_name("F9", "colour.txt")
            s.wait_row(17, "File not found.")
            s.type("1")
            s.wait_row(24, "Saved 3 rows to colour.txt")
            s.keys("C-c")
            s.wait_until(lambda: s.style(5, 3).bg != 4 and s.row(0).strip() == "", "the screen cleared")
            s.wait_row(24, "*MOD*")
            s.keys("F8")
            s.wait_row(16, "Enter File Name:")
            s.keys("Enter")
            s.wait_row(2, "three")
            s.wait_editor()
            s.wait_until(lambda: s.style(5, 3).bg == 4, "the colours loaded from colour.txt.colours")
            self.assertEqual(s.row(24)[MARK], "     ", "the coloured painting just saved, loaded again")
            s.keys("F10")
            self.assertEqual(s.wait_exit(), 0, "F10 left without asking")
            s.assert_restored()


if __name__ == "__main__":
    unittest.main()
