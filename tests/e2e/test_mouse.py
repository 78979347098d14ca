"""The mouse, bracketed paste and the clipboard through tmux, which passes
SGR mouse reports and bracketed pastes on to the program."""

import os
import signal
import unittest

import harness
from harness import Session

UTF8 = {"LANG": "C.UTF-8"}


def sgr(code: int, row: int, col: int, release: bool = False) -> bytes:
    """A mouse report in the SGR form; row and column from 0."""
    return f"\x1b[<{code};{col + 1};{row + 1}{'m' if release else 'M'}".encode()


def click(row: int, col: int) -> bytes:
    return sgr(0, row, col) + sgr(0, row, col, release=True)


def drag(*cells) -> bytes:
    """Press on the first cell, moves with the button held, release on the last."""
    out = sgr(0, *cells[0])
    for cell in cells[1:]:
        out += sgr(32, *cell)
    return out + sgr(0, *cells[-1], release=True)


class Mouse(unittest.TestCase):
    def start(self) -> Session:
        s = Session(harness.painter(), env=UTF8)
        self.addCleanup(s.close)
        s.wait_started()
        return s

    def finish(self, s: Session) -> None:
        s.leave()
        self.assertEqual(s.wait_exit(), 0)
        s.assert_restored()

    def painting(self, s: Session):
        return s.screen()[:23]

    def test_modes_are_on_while_it_runs_and_off_after_every_ending(self):
        endings = [("F10", None, 0), ("SIGTERM", signal.SIGTERM, 128 + signal.SIGTERM),
                   ("SIGHUP", signal.SIGHUP, 128 + signal.SIGHUP)]
        for name, sig, status in endings:
            with self.subTest(ending=name):
                s = self.start()
                self.assertEqual(s.pane_format("#{mouse_button_flag} #{mouse_sgr_flag}"), "1 1")
                if sig is None:
                    s.keys("F10")
                else:
                    s.kill(sig)
                self.assertEqual(s.wait_exit(), status)
                s.assert_restored()
        # A fatal error of the window layer, through the probe's front-end.
        s = Session(harness.probe("screen"), env=UTF8)
        self.addCleanup(s.close)
        s.wait_for("probe screen")
        self.assertEqual(s.pane_format("#{mouse_sgr_flag}"), "1")
        s.keys("f")
        self.assertEqual(s.wait_exit(), 1)
        s.assert_restored()

    def test_a_click_moves_the_cursor_and_the_status_line(self):
        s = self.start()
        s.send_bytes(click(7, 33))
        s.wait_row(24, "ROW:  7   COL: 33")
        # The cursor is placed after the frame's cells.
        s.wait_until(lambda: s.cursor()[:2] == (7, 33), "the cursor at 7, 33")
        self.finish(s)

    def test_a_drag_at_f5_draws_the_box_the_keys_draw(self):
        s = self.start()
        s.keys("Down", "Down", "Right", "Right", "Right", "F5", "F5")
        s.keys(*["Down"] * 3, *["Right"] * 7)
        s.keys("F5")
        s.wait_for("\u255d")
        by_keys = self.painting(s)
        self.finish(s)

        s = self.start()
        s.keys("F5")
        s.send_bytes(drag((2, 3), (3, 5), (5, 10)))
        s.wait_for("\u255d")
        self.assertEqual(self.painting(s), by_keys)
        self.finish(s)

    def test_a_drag_in_character_draw_draws_the_cells_of_arrow_steps(self):
        s = self.start()
        s.keys("Down", "Down", "Down", "Right", "Right", "Right", "F4", "M-4")
        s.keys(*["Right"] * 5, "Down", "Down", "F4")
        # The editor shows OVERTYPE before character draw too: only the
        # pen's last cell with it says the keys are done.
        s.wait_row(24, "MODE:   OVERTYPE  INSTRUCT:    F1 FOR HELP   ROW:  5   COL:  8")
        by_keys = self.painting(s)
        self.finish(s)

        s = self.start()
        s.keys("F4")
        s.send_bytes(click(3, 3))
        s.wait_row(24, "ROW:  3   COL:  3")
        s.keys("M-4")
        s.send_bytes(drag((3, 3), (3, 4), (3, 8), (5, 8)))
        s.keys("F4")
        s.wait_row(24, "MODE:   OVERTYPE  INSTRUCT:    F1 FOR HELP   ROW:  5   COL:  8")
        self.assertEqual(self.painting(s), by_keys)
        self.finish(s)

    def paste(self, s: Session, text: str) -> None:
        s._tmux("set-buffer", "-b", "e2e", "--", text)
        s._tmux("paste-buffer", "-p", "-b", "e2e", "-t", "e2e")

    def test_a_pasted_text_lands_as_rows_and_one_undo_removes_it(self):
        s = self.start()
        s.keys("Down", "Right", "Right")
        self.paste(s, "one\ntwo\nthree")
        s.wait_row(3, "three")
        self.assertEqual(s.row(1)[:5], "  one")
        self.assertEqual(s.row(2)[:3], "two")
        s.wait_row(24, "ROW:  3   COL:  5")
        s.keys("C-z")
        s.wait_until(lambda: all(line.strip() == "" for line in self.painting(s)), "the paste undone")
        self.finish(s)

    def test_nothing_in_a_paste_acts(self):
        s = self.start()
        self.paste(s, "a\x1b[21~b\x1ac\x1b")
        s.wait_row(0, "a[21~bc")
        s.type("d")
        s.wait_row(0, "a[21~bcd")
        self.assertFalse(s.exited())
        self.finish(s)

    def test_shift_f8_copies_the_block_to_tmux_and_to_the_file(self):
        s = self.start()
        s._tmux("set-option", "-s", "set-clipboard", "on")
        s.type("hello  world")
        s.keys("Enter")
        s.type("\u2554\u2550\u2557")
        s.keys("PPage", "Home", "S-F8", "S-F8", "Down", *["Right"] * 4, "S-F8")
        s.wait_row(24, "COPIED TO THE CLIPBOARD AND TO screenwright.clip")
        expected = "hello\n\u2554\u2550\u2557"
        s.wait_until(lambda: s._tmux("show-buffer") == expected, "the block in tmux's buffer")
        with open(os.path.join(s.workdir, "screenwright.clip"), encoding="utf-8") as f:
            self.assertEqual(f.read(), expected)
        self.finish(s)


if __name__ == "__main__":
    unittest.main()
