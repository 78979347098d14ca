"""The text, ansi, svg and html exports of a fixture painting (format_probe:
every code page 437 glyph, every attribute, rows of 79 and 80 characters,
blank rows between painted ones, blanks over coloured backgrounds): each is
read back the way its readers read it and compared with the painting cell by
cell."""

import html.parser
import os
import re
import subprocess
import tempfile
import unittest
import xml.etree.ElementTree as ET

import harness
from harness import Session

# The glyphs the PC shows for 0x00..0x1F and 0x7F; Python's cp437 codec has
# control codes there.
CONTROL_GLYPHS = " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"
PC_GLYPHS = (CONTROL_GLYPHS + bytes(range(0x20, 0x7F)).decode("ascii") + "⌂"
             + bytes(range(0x80, 0xFF)).decode("cp437") + " ")

PC_COLOURS = ["#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500", "#aaaaaa",
              "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff", "#ffff55", "#ffffff"]

# Box-drawing and block glyphs: the picture draws these as shapes.
DRAWN = {c for c in PC_GLYPHS if 0x2500 <= ord(c) <= 0x257F} | set("█▀▄▌▐░▒▓")

UTF8 = {"LANG": "C.UTF-8", "LC_ALL": "C.UTF-8"}
ROWS, COLS = 24, 80


def probe(*args: str) -> bytes:
    return subprocess.run([os.environ["SCREENWRIGHT_FORMAT_PROBE"], *args], check=True,
                          stdout=subprocess.PIPE).stdout


def painting():
    data = probe("cells")
    assert len(data) == 2 * ROWS * COLS
    return [[(data[2 * (r * COLS + c)], data[2 * (r * COLS + c) + 1]) for c in range(COLS)]
            for r in range(ROWS)]


def last_used_row(cells) -> int:
    """The last of rows 0..22 holding a character other than a blank."""
    return max((r for r in range(23) if any(ch != 0x20 for ch, _ in cells[r])), default=-1)


def fg(attr): return attr & 15
def bg(attr): return attr >> 4 & 7
def blinks(attr): return bool(attr & 0x80)


class Formats(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.cells = painting()

    def glyph_row(self, r: int) -> str:
        return "".join(PC_GLYPHS[ch] for ch, _ in self.cells[r])

    # -- text -----------------------------------------------------------------

    def text_rows(self):
        return ["".join("\u00a0" if ch == 0xFF else PC_GLYPHS[ch] for ch, _ in self.cells[r]).rstrip(" ")
                for r in range(last_used_row(self.cells) + 1)]

    def test_text_is_the_used_rows_as_utf8_lines(self):
        data = probe("text", "form.utf8.txt")
        self.assertEqual(data.decode("utf-8"), "".join(row + "\n" for row in self.text_rows()))

    def test_text_shown_by_cat_is_the_painting(self):
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "form.utf8.txt")
            with open(path, "wb") as f:
                f.write(probe("text", path))
            with Session(["cat", path], env=UTF8) as s:
                self.assertEqual(s.wait_exit(), 0)
                s.wait_for("e2e: after")
                screen = s.screen()
        rows = self.text_rows()
        # Row 0 of the pane is the harness's own line.
        for r, want in enumerate(rows):
            with self.subTest(row=r):
                self.assertEqual(screen[1 + r], want.ljust(COLS))
        self.assertIn("e2e: after", screen[1 + len(rows)])

    # -- ansi -----------------------------------------------------------------

    def test_ansi_has_its_sauce_record_and_parses_back_to_the_painting(self):
        data = probe("ansi", "dir/My Form.ans")
        sauce = data[-128:]
        size = int.from_bytes(sauce[90:94], "little")
        self.assertEqual(len(data), size + 1 + 128)
        self.assertEqual(data[size], 0x1A)
        self.assertEqual(sauce[:7], b"SAUCE00")
        self.assertEqual(sauce[7:42], b"My Form".ljust(35))
        self.assertEqual((sauce[94], sauce[95]), (1, 1), "data type, file type")
        self.assertEqual(int.from_bytes(sauce[96:98], "little"), COLS)
        self.assertEqual(int.from_bytes(sauce[98:100], "little"), ROWS, "row 23 holds a coloured bar")

        got = [[(0x20, 0x07)] * COLS for _ in range(ROWS)]
        row = col = 0
        attr = 0x07
        content = data[:size]
        pos = 0
        while pos < len(content):
            m = re.compile(rb"\x1b\[([0-9;]*)m").match(content, pos)
            if m:
                for code in (int(p) for p in m.group(1).split(b";") if p) if m.group(1) else [0]:
                    if code == 0:
                        attr = 0x07
                    elif code == 1:
                        attr |= 0x08
                    elif code == 5:
                        attr |= 0x80
                    elif 30 <= code <= 37 or 40 <= code <= 47:
                        n = code % 10
                        pc = (n & 2) | (n >> 2 & 1) | (n << 2 & 4)
                        attr = attr & 0xF8 | pc if code < 40 else attr & 0x8F | pc << 4
                    else:
                        self.fail(f"SGR {code}")
                pos = m.end()
                continue
            self.assertNotEqual(content[pos], 0x1B, f"escape other than SGR at {pos}")
            if content[pos:pos + 2] == b"\r\n":
                row, col = row + 1, 0
                pos += 2
                continue
            self.assertNotIn(content[pos], (0x0A, 0x0D, 0x1A), f"lone control byte at {pos}")
            self.assertLess(col, COLS, f"row {row} is wider than 80 columns")
            got[row][col] = (content[pos], attr)
            col += 1
            pos += 1
        self.assertEqual(row, ROWS, "every row ends with CR LF")
        self.assertEqual(attr, 0x07, "colours reset at the end")

        stand_in = {0x00: 0x20, 0x07: 0x3F, 0x08: 0x3F, 0x09: 0x3F, 0x0A: 0x3F, 0x0D: 0x3F, 0x1A: 0x3F,
                    0x1B: 0x3F}
        for r in range(ROWS):
            want = [(stand_in.get(ch, ch), a) for ch, a in self.cells[r]]
            with self.subTest(row=r):
                self.assertEqual(got[r], want)

    def test_ansi_shown_by_a_terminal_has_the_painting_colours(self):
        """The art's glyphs turned into UTF-8 and shown by tmux: the SGR
        colours as a terminal reads them, not as this file's parser does."""
        data = probe("ansi", "form.ans")
        content = data[:int.from_bytes(data[-128:][90:94], "little")]
        shown = re.sub(rb"\x1b\[[0-9;]*m|\r\n|.",
                       lambda m: m.group() if len(m.group()) > 1 else PC_GLYPHS[m.group()[0]].encode("utf-8"),
                       content, flags=re.S)
        pc_to_ansi = [0, 4, 2, 6, 1, 5, 3, 7]
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "form.shown")
            with open(path, "wb") as f:
                f.write(shown)
            # 24 rows of art between the harness's own first and last lines, and the
            # line the cursor ends on.
            with Session(["cat", path], env=UTF8, rows=ROWS + 3) as s:
                self.assertEqual(s.wait_exit(), 0)
                s.wait_for("e2e: after")
                screen = s.styled_screen()
        for r in range(ROWS):
            want = []
            for ch, attr in self.cells[r]:
                glyph = PC_GLYPHS[0x3F if ch in (0x07, 0x08, 0x09, 0x0A, 0x0D, 0x1A, 0x1B) else ch]
                want.append((glyph, harness.Style(fg=pc_to_ansi[fg(attr) & 7], bg=pc_to_ansi[bg(attr)],
                                                  bold=bool(attr & 0x08), blink=blinks(attr))))
            # Cells the art leaves out are light grey blanks on black, as the
            # terminal's own blanks show.
            got = [(ch, harness.Style(fg=7, bg=0)) if st == harness.Style() else (ch, st)
                   for ch, st in screen[1 + r]]
            wrong = [(c, w, g) for c, (w, g) in enumerate(zip(harness.looks(want), harness.looks(got))) if w != g]
            self.assertEqual(wrong[:1], [], f"row {r}: column, expected and shown cell")

    # -- svg ------------------------------------------------------------------

    def test_svg_parses_and_carries_every_glyph_in_its_colours(self):
        root = ET.fromstring(probe("svg", "form.svg"))
        ns = "{http://www.w3.org/2000/svg}"
        self.assertEqual(root.find(ns + "title").text, "form")

        # Backgrounds: the picture's own rectangles, before the shapes' group.
        shown_bg = [[0] * COLS for _ in range(ROWS)]
        for rect in root.findall(ns + "rect")[1:]:
            r = int(float(rect.get("y")) // 20)
            first = int(float(rect.get("x")) // 10)
            for c in range(first, first + int(float(rect.get("width")) // 10)):
                shown_bg[r][c] = PC_COLOURS.index(rect.get("fill"))

        texts = {}
        for text in root.iter(ns + "text"):
            r = int((float(text.get("y")) - 15) // 20)
            xs = [float(x) for x in text.get("x").split()]
            self.assertEqual(len(xs), len(text.text), f"row {r}: one place for each character")
            for x, ch in zip(xs, text.text):
                c = round((x - 0.2) / 10)
                self.assertAlmostEqual(x, c * 10 + 0.2, msg=f"row {r}: {ch!r} off its cell")
                self.assertNotIn(c, texts.setdefault(r, {}), f"row {r}: two glyphs in column {c}")
                texts[r][c] = ch
                attr = self.cells[r][c][1]
                if ch == " ":
                    continue
                if ch in DRAWN:
                    self.assertEqual(text.get("fill-opacity"), "0", f"row {r} col {c}")
                else:
                    self.assertEqual(text.get("fill"), PC_COLOURS[fg(attr)], f"row {r} col {c}")
                    self.assertEqual(text.get("class") == "k", blinks(attr), f"row {r} col {c}")
        for r in range(ROWS):
            with self.subTest(row=r):
                row = texts.get(r, {})
                self.assertEqual("".join(row.get(c, "\0") for c in range(len(row))),
                                 self.glyph_row(r).rstrip(" "), "the row's characters, without a gap")
                self.assertEqual(shown_bg[r], [bg(a) for _, a in self.cells[r]])

    # -- html -----------------------------------------------------------------

    def test_html_parses_and_carries_every_glyph_in_its_colours(self):
        data = probe("html", "form.html")
        self.assertNotIn(b"&#", data, "no character references")
        self.assertIn("╬".encode("utf-8"), data)

        class Page(html.parser.HTMLParser):
            def __init__(self):
                super().__init__(convert_charrefs=True)
                self.stack, self.title, self.cells, self.in_pre = [], "", [[]], False

            def handle_starttag(self, tag, attrs):
                if tag != "meta":
                    self.stack.append(tag)
                if tag == "pre":
                    self.in_pre = True
                if tag == "span":
                    self.classes = dict(attrs)["class"].split()

            def handle_endtag(self, tag):
                assert self.stack.pop() == tag, f"</{tag}> closes another element"
                if tag == "pre":
                    self.in_pre = False

            def handle_data(self, data):
                if self.stack and self.stack[-1] == "title":
                    self.title += data
                if not self.in_pre:
                    return
                for ch in data:
                    if ch == "\n":
                        self.cells.append([])
                    else:
                        assert self.stack[-1] == "span", f"{ch!r} outside a run"
                        self.cells[-1].append((ch, self.classes))

        page = Page()
        page.feed(data.decode("utf-8"))
        page.close()
        self.assertEqual(page.title, "form")
        rows = page.cells[1:]   # the line end right after <pre> is dropped by readers
        self.assertEqual(rows[-1], [])
        rows = rows[:-1]
        self.assertEqual(len(rows), ROWS)
        for r in range(ROWS):
            with self.subTest(row=r):
                want = [PC_GLYPHS[ch] for ch, _ in self.cells[r]]
                length = len(rows[r])
                self.assertEqual("".join(ch for ch, _ in rows[r]), "".join(want[:length]))
                # What is cut shows nothing but black.
                self.assertTrue(all(want[c] == " " and bg(self.cells[r][c][1]) == 0
                                    for c in range(length, COLS)))
                for c, (ch, classes) in enumerate(rows[r]):
                    attr = self.cells[r][c][1]
                    self.assertIn(f"b{bg(attr)}", classes, f"col {c}")
                    if ch != " ":
                        self.assertIn(f"f{fg(attr)}", classes, f"col {c}")
                        self.assertEqual("k" in classes, blinks(attr), f"col {c}")


if __name__ == "__main__":
    unittest.main()
