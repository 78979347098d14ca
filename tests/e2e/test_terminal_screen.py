"""What the terminal shows of video memory: glyphs, colours, the cursor and
the size notice. The probe's screen mode paints all 256 characters in rows
0..15 (16 to a row), attribute samples in row 18 and 'Z' in white on blue at
the bottom-right cell."""

import unittest

import harness
from harness import Session, Style

# The glyphs the PC shows for 0x00..0x1F and 0x7F; Python's cp437 codec has
# control codes there.
CONTROL_GLYPHS = " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"
PC_GLYPHS = (CONTROL_GLYPHS + bytes(range(0x20, 0x7F)).decode("ascii") + "⌂"
             + bytes(range(0x80, 0xFF)).decode("cp437") + " ")

# Row 18 of the probe, columns 0..15.
SAMPLES = [0x07, 0x17, 0x71, 0x1F, 0x84, 0x13, 0x30, 0x16,
           0x08, 0x0C, 0x01, 0x70, 0x0F, 0x00, 0x11, 0x8F]

UTF8 = {"LANG": "C.UTF-8", "LC_ALL": "C.UTF-8"}


def colour(fg, bg, **flags):
    return Style(fg=fg, bg=bg, **flags)


# attribute -> (character shown, Style) in 16 colours (terminal colour order:
# red 1, blue 4; bright foregrounds 8..15).
SIXTEEN = {
    0x07: ("X", colour(7, 0)), 0x17: ("X", colour(7, 4)), 0x71: ("X", colour(4, 7)),
    0x1F: ("X", colour(15, 4)), 0x84: ("X", colour(1, 0, blink=True)),
    0x13: ("X", colour(6, 4)), 0x30: ("X", colour(0, 6)), 0x16: ("X", colour(3, 4)),
    0x08: ("X", colour(8, 0)), 0x0C: ("X", colour(9, 0)), 0x01: ("X", colour(4, 0)),
    0x70: ("X", colour(0, 7)), 0x0F: ("X", colour(15, 0)), 0x00: (" ", colour(7, 0)),
    0x11: (" ", colour(7, 4)), 0x8F: ("X", colour(15, 0, blink=True)),
}

# With eight colours a bright foreground is the plain colour drawn bold.
EIGHT = dict(SIXTEEN)
EIGHT.update({
    0x1F: ("X", colour(7, 4, bold=True)), 0x08: ("X", colour(0, 0, bold=True)),
    0x0C: ("X", colour(1, 0, bold=True)), 0x0F: ("X", colour(7, 0, bold=True)),
    0x8F: ("X", colour(7, 0, bold=True, blink=True)),
})

# The monochrome adapter's attributes, without colour.
MONO = {
    0x07: ("X", Style()), 0x0F: ("X", Style(bold=True)), 0x70: ("X", Style(reverse=True)),
    0x01: ("X", Style(underline=True)), 0x00: (" ", Style()),
    0x8F: ("X", Style(bold=True, blink=True)),
}


def wait_screen(s: Session) -> None:
    """The probe's screen drawn whole: its text, then the cursor the frame
    places after every cell."""
    s.wait_for("probe screen")
    s.wait_until(lambda: s.cursor() == (5, 40, True), "the cursor at row 5, column 40")


class Screen(unittest.TestCase):
    def check_samples(self, s: Session, expected: dict) -> None:
        cells = s.styled_row(18)
        for col, attr in enumerate(SAMPLES):
            if attr in expected:
                with self.subTest(attr=hex(attr)):
                    ch, style = expected[attr]
                    if ch == " ":
                        # A blank shows only its background: the painter may
                        # leave an erased cell's foreground as it is.
                        got_ch, got = cells[col]
                        self.assertEqual((got_ch, got.bg, got.reverse, got.underline),
                                         (ch, style.bg, style.reverse, style.underline))
                    else:
                        self.assertEqual(cells[col], expected[attr])

    def test_glyphs_colours_and_bottom_right_cell_in_16_colours(self):
        with Session(harness.probe("screen"), env=UTF8) as s:
            wait_screen(s)
            screen = s.screen()
            for r in range(16):
                with self.subTest(row=r):
                    self.assertEqual(screen[r][:16], PC_GLYPHS[16 * r:16 * r + 16])
            self.check_samples(s, SIXTEEN)
            self.assertEqual(s.styled_row(24)[79], ("Z", colour(15, 4)))
            self.assertEqual(screen[24][0], "B")

    def test_eight_colours_draw_bright_as_bold(self):
        with Session(harness.probe("screen"), env=UTF8, term="screen") as s:
            wait_screen(s)
            self.check_samples(s, EIGHT)
            self.assertEqual(s.styled_row(24)[79], ("Z", colour(7, 4, bold=True)))

    def test_terminal_without_colour_gets_the_monochrome_attributes(self):
        with Session(harness.probe("screen"), env=dict(UTF8, TERM="vt100")) as s:
            wait_screen(s)
            self.check_samples(s, MONO)
            self.assertEqual(s.row(11)[:3], "░▒▓")

    def test_locale_without_utf8_uses_line_drawing_and_look_alikes(self):
        with Session(harness.probe("screen"), env={"LANG": "C", "LC_ALL": "C"}) as s:
            wait_screen(s)
            screen = s.screen()
            # tmux shows the terminal's line-drawing set as box characters.
            self.assertEqual(screen[12][8:10], "└┌")    # 0xC8 and 0xC9: doubled lines drawn single
            self.assertEqual(screen[12][13], "─")       # 0xCD
            self.assertEqual(screen[11][3], "│")        # 0xB3
            self.assertEqual(screen[8][2], "e")         # 0x82, e acute
            self.assertEqual(screen[0][1], "o")         # 0x01, the smiley
            self.assertEqual(screen[4][:16], "@ABCDEFGHIJKLMNO")
            self.assertTrue(all(ord(c) < 0x80 or 0x2500 <= ord(c) < 0x25A0 for line in screen for c in line),
                            s.dump())

    def test_cursor_follows_the_hardware_cursor_and_hides_off_screen(self):
        with Session(harness.probe("screen"), env=UTF8) as s:
            wait_screen(s)
            s.keys("h")
            s.wait_until(lambda: not s.cursor()[2], "cursor hidden")
            s.keys("c")
            s.wait_until(lambda: s.cursor() == (5, 40, True), "cursor back")

    def test_changed_cells_and_console_output_show(self):
        with Session(harness.probe("screen"), env=UTF8) as s:
            wait_screen(s)
            s.keys("m")
            s.wait_until(lambda: s.styled_row(20)[0] == ("M", colour(0, 7)), "the changed cell")
            s.keys("p")
            s.wait_row(21, "-83")
            self.assertEqual(s.row(0)[:16], PC_GLYPHS[:16])

    def test_small_terminal_gets_a_notice_and_resizing_redraws(self):
        with Session(harness.probe("screen"), env=UTF8, cols=60, rows=20) as s:
            s.wait_for("80 x 24")
            s.resize(80, 25)
            wait_screen(s)
            self.assertEqual(s.row(13)[:16], PC_GLYPHS[0xD0:0xE0])
            self.assertEqual(s.row(24)[79], "Z")
            s.resize(79, 25)
            s.wait_for("80 x 24")
            s.resize(100, 30)
            wait_screen(s)
            screen = s.screen()
            self.assertEqual(screen[2][:16], PC_GLYPHS[0x20:0x30])
            self.assertEqual(screen[24][79], "Z")
            self.assertEqual(screen[24][80:], " " * 20)
            self.assertEqual(screen[25:], [" " * 100] * 5)
            # A key typed while the notice shows is dropped.
            s.resize(40, 10)
            s.wait_for("Needs 80 x 24")
            s.keys("m")
            s.wait_keys_taken()
            s.resize(80, 25)
            wait_screen(s)
            s.keys("h")
            s.wait_until(lambda: not s.cursor()[2], "the next key acts")
            self.assertEqual(s.row(20)[0], " ")

    def test_24_rows_leave_out_row_23_and_show_its_cursor_on_the_last_row(self):
        with Session(harness.probe("screen"), env=UTF8, rows=24) as s:
            wait_screen(s)
            screen = s.screen()
            self.assertEqual(screen[13][:16], PC_GLYPHS[0xD0:0xE0])
            self.assertEqual(screen[23][0], "B")
            self.assertEqual(s.styled_row(23)[79], ("Z", colour(15, 4)))


if __name__ == "__main__":
    unittest.main()
