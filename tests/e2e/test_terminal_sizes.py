"""The painter on the terminal sizes users have: exactly 24 rows (PC row 23
left out, the status line on the last row), a terminal too small (a notice,
and keys typed meanwhile dropped but F10), and typing in an 8-bit locale."""

import os
import shutil
import subprocess
import tempfile
import unittest

import harness
from harness import Session

UTF8 = {"LANG": "C.UTF-8", "LC_ALL": "C.UTF-8"}


def differences(now, before):
    """The cells of one row that look different, as (column, now, before)."""
    return [(c, a, b) for c, (a, b) in enumerate(zip(harness.looks(now), harness.looks(before))) if a != b][:5]


def status_position(line):
    """ROW and COL of the status line, or None while the row shows something else
    (a dialog's last row, a message)."""
    words = line.split()
    if "ROW:" not in words or "COL:" not in words:
        return None
    return int(words[words.index("ROW:") + 1]), int(words[words.index("COL:") + 1])


class TwentyFourRows(unittest.TestCase):
    def test_painting_status_line_help_dialog_and_resizing(self):
        with Session(harness.painter(), env=UTF8, rows=24) as s:
            s.wait_started(23)
            s.type("hello")
            s.keys("Enter", "Down")
            s.type("abc")
            s.wait_until(lambda: s.row(2).startswith("abc"), "typed text")
            self.assertEqual(s.row(0)[:5], "hello")
            self.assertEqual(status_position(s.row(23)), (2, 3))
            # The cursor is placed after the frame's cells.
            s.wait_until(lambda: s.cursor() == (2, 3, True), "the cursor at 2, 3")

            # Help: its window is drawn on rows 1..22 and closes again.
            s.keys("F1")
            s.wait_for("F10 EXIT NO SAVE")
            self.assertIn("MODE:", s.row(23))
            s.keys("Escape")
            s.wait_until(lambda: "EXIT NO SAVE" not in "".join(s.screen()), "help closed")
            self.assertEqual(s.row(0)[:5], "hello")

            # The save dialog, whose bottom edge lies on the hidden row, still works.
            s.keys("F9")
            s.wait_for("Enter File Name:")
            s.type("rows.txt")
            s.keys("Enter")
            s.wait_for("Create File")
            s.type("1")
            s.wait_until(lambda: os.path.exists(os.path.join(s.workdir, "rows.txt")), "the saved file")
            s.wait_until(lambda: "Enter File Name" not in "".join(s.screen()), "dialog closed")
            with open(os.path.join(s.workdir, "rows.txt"), "rb") as f:
                saved = f.read().split(b"\r\n")
            self.assertEqual(saved[0].rstrip(), b"hello")
            self.assertEqual(saved[2].rstrip(), b"abc")

            # After loading 23 lines the cursor stands on row 22, the last
            # painted row, which the 24-row terminal shows.
            with open(os.path.join(s.workdir, "full.txt"), "wb") as f:
                f.write(b"".join(b"line %02d \xb0\xb1\xdb\r\n" % i for i in range(23)))
            s.keys("F8")
            s.wait_for("Enter File Name:")
            s.type("full.txt")
            s.keys("Enter")
            s.wait_until(lambda: status_position(s.row(23)) == (22, 0), "ROW 22 after the load")
            self.assertEqual(s.row(22)[:11], "line 22 ░▒█")
            s.wait_until(lambda: s.cursor() == (22, 0, True), "cursor on row 22")

            # 24 -> 25 -> 24 rows: every cell comes back as it was.
            s.keys("Up", "Up", "Right")
            s.wait_until(lambda: status_position(s.row(23)) == (20, 1), "ROW 20")
            cursor = (20, 1, True)
            s.wait_until(lambda: s.cursor() == cursor, "the cursor at 20, 1")
            before = [s.styled_row(r) for r in range(24)]
            s.resize(80, 25)
            s.wait_row(24, "F1 FOR HELP")
            for r in range(23):
                self.assertEqual(differences(s.styled_row(r), before[r]), [], "row %d after 24 -> 25" % r)
            self.assertEqual(differences(s.styled_row(24), before[23]), [], "the status line after 24 -> 25")
            self.assertEqual(s.row(23), " " * 80)
            s.resize(80, 24)
            s.wait_row(23, "F1 FOR HELP")
            s.wait_until(lambda: all(not differences(s.styled_row(r), before[r]) for r in range(24)),
                         "the same cells")
            s.wait_until(lambda: s.cursor() == cursor, "the cursor where it was")

            s.keys("F10")
            self.assertEqual(s.wait_exit(), 0)
            s.assert_restored()


class TooSmall(unittest.TestCase):
    def test_keys_typed_under_the_notice_are_dropped_but_f10_leaves(self):
        with Session(harness.painter(), env=UTF8, cols=60, rows=20) as s:
            s.wait_for("at least 80 x 24")
            s.wait_for("F10 leaves; nothing typed meanwhile is used")
            s.type("typed")
            s.keys("C-c", "Right", "Down")
            # The keys must reach the painter while the notice still shows.
            s.wait_keys_taken()
            s.resize(80, 25)
            # No key reached the editor: the start's message still stands.
            s.wait_started()
            # The cursor is placed after the frame's cells.
            s.wait_until(lambda: s.cursor() == (0, 0, True), "the cursor at 0, 0")
            screen = s.screen()
            self.assertEqual(screen[:23], [" " * 80] * 23, s.dump())
            self.assertEqual(screen[24].strip(), harness.STARTED)
            # Keys act again once the painting shows.
            s.type("ok")
            s.wait_row(0, "ok")
            s.resize(40, 10)
            s.wait_for("Needs 80 x 24")
            # The painting has unsaved changes: F10 asks in the notice, in
            # its short form on a narrow terminal.
            s.keys("F10")
            s.wait_until(lambda: s.row(1).startswith("Unsaved work") and s.row(2).startswith("Y leaves"),
                         "the question in the short notice")
            # Growing the terminal drops the question unanswered; the
            # editor's own F10 then asks on the status line.
            s.resize(80, 25)
            s.wait_row(24, "F1 FOR HELP")
            self.assertFalse(s.exited())
            self.assertEqual(s.row(0)[:2], "ok")
            s.keys("F10")
            s.wait_row(24, "Leave without saving?")
            s.type("Y")
            self.assertEqual(s.wait_exit(), 0)
            s.assert_restored()


# Where the painter waits for keys: the keys that lead there from the editor
# and a text that shows it is there.
STATES = [
    ("F9 file name", ["F9"], "Enter File Name:"),
    ("F9 create question", ["F9", "t:new.txt", "Enter"], "Create File"),
    ("F8 file name", ["F8"], "Enter File Name:"),
    ("F7 procedure name", ["F7", "t:menu.c", "Enter", "t:1"], "Enter Procedure Name:"),
    ("Shift-F1 file list", ["S-F1"], "Files of the current directory"),
    ("Shift-F7 format menu", ["S-F7"], "Press Number of Desired Format"),
    ("Shift-F9 field list", ["F2", "F2", "Right", "F2", "t:nm", "Enter", "S-F9"], "Data fields"),
    ("F2 field name", ["F2", "F2", "Right", "F2"], "Enter Field Name:"),
    ("F5 marking prompt", ["F5"], "F5 MARK UL"),
    ("Shift-F8 marking prompt", ["S-F8"], "SF8 MARK UL"),
    ("F4 character draw", ["F4"], "F4/ENTER: EXIT"),
    ("F1 help", ["F1"], "F10 EXIT NO SAVE"),
]


def press(s, keys):
    """Presses tmux key names; "t:TEXT" types TEXT."""
    for k in keys:
        if k.startswith("t:"):
            s.type(k[2:])
        else:
            s.keys(k)


class TooSmallInAnyState(unittest.TestCase):
    """The notice says F10 leaves: it does, from every state, asking first
    when the painting has unsaved changes; any other answer stays where the
    painter was."""

    def shrink(self, s):
        s.resize(60, 20)
        s.wait_for("F10 leaves; nothing typed meanwhile is used")

    def test_f10_asks_then_leaves_from_every_state(self):
        question = "Leave without saving? Y leaves, any other key stays"
        for name, keys, shown in STATES:
            with self.subTest(name), Session(harness.painter(), env=UTF8) as s:
                s.wait_started()
                s.type("ab")
                s.wait_row(0, "ab")
                press(s, keys)
                s.wait_for(shown)
                self.shrink(s)
                s.keys("F10")
                s.wait_row(1, question)
                s.type("n")
                s.wait_for("F10 leaves; nothing typed meanwhile is used")
                self.assertFalse(s.exited(), name)
                # The painter stays where it was.
                s.resize(80, 25)
                s.wait_for(shown)
                self.assertEqual(s.row(0)[:2], "ab")
                self.shrink(s)
                s.keys("F10")
                s.wait_row(1, question)
                s.type("Y")
                self.assertEqual(s.wait_exit(), 0)
                s.assert_restored()

    def test_f10_leaves_at_once_without_unsaved_changes(self):
        for name, keys, shown in [STATES[0], STATES[4], STATES[8]]:
            with self.subTest(name), Session(harness.painter(), env=UTF8) as s:
                s.wait_started()
                press(s, keys)
                s.wait_for(shown)
                self.shrink(s)
                s.keys("F10")
                self.assertEqual(s.wait_exit(), 0)
                s.assert_restored()

    def test_f10_leaves_while_a_save_waits_for_its_reader(self):
        with Session(harness.painter(), env=UTF8) as s:
            harness.full_fifo(self, s.workdir)
            s.wait_started()
            s.type("painted")
            s.give_file_name("F9", "fifo")
            s.wait_row(17, "File exists.")
            s.type("2")
            s.wait_row(24, "Waiting for the reader of fifo")
            self.shrink(s)
            s.keys("F10")
            s.wait_row(1, "Leave without saving? Y leaves, any other key stays")
            s.type("Y")
            self.assertEqual(s.wait_exit(), 0)
            s.assert_restored()
            self.assertEqual(os.listdir(s.workdir), ["fifo"])


class EightBitLocale(unittest.TestCase):
    def test_e_acute_typed_in_iso_8859_1(self):
        localedef = shutil.which("localedef")
        self.assertIsNotNone(localedef, "localedef is missing: install the Debian package libc-bin")
        charmap = "/usr/share/i18n/charmaps/ISO-8859-1.gz"
        self.assertTrue(os.path.exists(charmap) and os.path.exists("/usr/share/i18n/locales/fr_FR"),
                        "the ISO-8859-1 charmap or the fr_FR source is missing: "
                        "install the Debian package locales")
        locales = tempfile.mkdtemp(prefix="sw-locale-")
        try:
            done = subprocess.run([localedef, "-i", "fr_FR", "-f", "ISO-8859-1",
                                   os.path.join(locales, "fr_FR.ISO-8859-1")],
                                  stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
            self.assertTrue(os.path.isdir(os.path.join(locales, "fr_FR.ISO-8859-1")),
                            "localedef failed: %s" % done.stdout.decode(errors="replace"))
            env = {"LOCPATH": locales, "LANG": "fr_FR.ISO-8859-1", "LC_ALL": "fr_FR.ISO-8859-1"}
            with Session(harness.painter(), env=env) as s:
                s.wait_started()
                s.send_bytes(b"\xe9")          # e acute in ISO-8859-1
                s.send_bytes(b"t\xe9")
                s.send_bytes("ü".encode())     # UTF-8 from the terminal still counts
                s.wait_until(lambda: status_position(s.row(24)) == (0, 4), "four characters typed")
                # The look-alike of 0x82 without Unicode is a plain e.
                self.assertEqual(s.row(0)[:4], "ete" + "u")
                s.keys("F9")
                s.wait_for("Enter File Name:")
                s.type("latin.txt")
                s.keys("Enter")
                s.wait_for("Create File")
                s.type("1")
                path = os.path.join(s.workdir, "latin.txt")
                s.wait_until(lambda: os.path.exists(path), "the saved file")
                s.wait_until(lambda: "Enter File Name" not in "".join(s.screen()), "dialog closed")
                with open(path, "rb") as f:
                    self.assertEqual(f.read()[:4], b"\x82t\x82\x81")
                s.keys("F10")
                self.assertEqual(s.wait_exit(), 0)
        finally:
            shutil.rmtree(locales, ignore_errors=True)


if __name__ == "__main__":
    unittest.main()
