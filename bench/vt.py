"""A small model of an xterm screen: enough of ECMA-48 to replay what the
painter sends under TERM=xterm-256color (cursor motion, SGR, EL, ECH, ED,
IL, DL, scroll regions, IND, RI, UTF-8 text). Erasing and scrolling fill
with the current background (xterm has back-colour erase). Anything else is
skipped. Only the standard library is used."""

import re

CSI = re.compile(rb"\x1b\[([?>=]?)([0-9;:]*)([ -/]*)([@-~])")


class Cell:
    __slots__ = ("ch", "fg", "bg", "bold", "blink", "ul", "rev")

    def __init__(self, ch=" ", fg=None, bg=None, bold=False, blink=False, ul=False, rev=False):
        self.ch, self.fg, self.bg = ch, fg, bg
        self.bold, self.blink, self.ul, self.rev = bold, blink, ul, rev

    def key(self):
        """What shows: a blank's glyph colour and weight do not."""
        if self.ch == " ":
            return (" ", None, self.bg, False, False, self.ul, self.rev)
        return (self.ch, self.fg, self.bg, self.bold, self.blink, self.ul, self.rev)


class Screen:
    def __init__(self, rows=25, cols=80):
        self.rows, self.cols = rows, cols
        self.cells = [[Cell() for _ in range(cols)] for _ in range(rows)]
        self.row = self.col = 0
        self.top, self.bottom = 0, rows - 1
        self.pen = Cell()
        self.pending_wrap = False
        self._utf8 = b""

    def blank(self):
        return Cell(" ", None, self.pen.bg)

    def keys(self):
        return [[c.key() for c in row] for row in self.cells]

    def text(self):
        return ["".join(c.ch for c in row) for row in self.cells]

    def feed(self, data):
        i = 0
        n = len(data)
        while i < n:
            b = data[i]
            if b == 0x1B:
                m = CSI.match(data, i)
                if m:
                    self._csi(m.group(1), m.group(2).decode(), m.group(4).decode())
                    i = m.end()
                    continue
                if i + 1 < n and data[i + 1] in b"()":
                    i += 3
                    continue
                if i + 1 < n and data[i + 1] == ord("M"):
                    self._reverse_index()
                elif i + 1 < n and data[i + 1] == ord("]"):
                    end = data.find(b"\x07", i)
                    i = n if end < 0 else end + 1
                    continue
                i += 2
                continue
            if b == 0x0A:
                self._index()
            elif b == 0x0D:
                self.col = 0
                self.pending_wrap = False
            elif b == 0x08:
                self.col = max(0, self.col - 1)
            elif b < 0x20:
                pass
            else:
                length = 1 if b < 0x80 else 2 if b < 0xE0 else 3 if b < 0xF0 else 4
                self._put(data[i:i + length].decode("utf-8", "replace"))
                i += length
                continue
            i += 1

    def _put(self, ch):
        if self.pending_wrap:
            self.col = 0
            self._index()
            self.pending_wrap = False
        p = self.pen
        self.cells[self.row][self.col] = Cell(ch, p.fg, p.bg, p.bold, p.blink, p.ul, p.rev)
        if self.col == self.cols - 1:
            self.pending_wrap = True
        else:
            self.col += 1

    def _scroll_up(self, top, bottom):
        del self.cells[top]
        self.cells.insert(bottom, [self.blank() for _ in range(self.cols)])

    def _scroll_down(self, top, bottom):
        del self.cells[bottom]
        self.cells.insert(top, [self.blank() for _ in range(self.cols)])

    def _index(self):
        if self.row == self.bottom:
            self._scroll_up(self.top, self.bottom)
        elif self.row < self.rows - 1:
            self.row += 1

    def _reverse_index(self):
        if self.row == self.top:
            self._scroll_down(self.top, self.bottom)
        elif self.row > 0:
            self.row -= 1

    def _csi(self, private, params, final):
        if private:
            return
        args = [int(p) if p else 0 for p in params.split(";")] if params else []

        def arg(k, default):
            return args[k] if len(args) > k and args[k] else default

        self.pending_wrap = False if final != "m" else self.pending_wrap
        if final == "H" or final == "f":
            self.row = min(self.rows - 1, arg(0, 1) - 1)
            self.col = min(self.cols - 1, arg(1, 1) - 1)
        elif final == "G":
            self.col = min(self.cols - 1, arg(0, 1) - 1)
        elif final == "C":
            self.col = min(self.cols - 1, self.col + arg(0, 1))
        elif final == "D":
            self.col = max(0, self.col - arg(0, 1))
        elif final == "A":
            self.row = max(0, self.row - arg(0, 1))
        elif final == "B":
            self.row = min(self.rows - 1, self.row + arg(0, 1))
        elif final == "d":
            self.row = min(self.rows - 1, arg(0, 1) - 1)
        elif final == "K":
            mode = arg(0, 0)
            lo, hi = {0: (self.col, self.cols), 1: (0, self.col + 1), 2: (0, self.cols)}[mode]
            for c in range(lo, hi):
                self.cells[self.row][c] = self.blank()
        elif final == "X":
            for c in range(self.col, min(self.cols, self.col + arg(0, 1))):
                self.cells[self.row][c] = self.blank()
        elif final == "J":
            mode = arg(0, 0)
            rows = {0: range(self.row + 1, self.rows), 1: range(0, self.row), 2: range(self.rows)}[mode]
            for r in rows:
                self.cells[r] = [self.blank() for _ in range(self.cols)]
            if mode == 0:
                for c in range(self.col, self.cols):
                    self.cells[self.row][c] = self.blank()
        elif final == "L" or final == "M":
            if self.top <= self.row <= self.bottom:
                for _ in range(arg(0, 1)):
                    if final == "L":
                        self._scroll_down(self.row, self.bottom)
                    else:
                        self._scroll_up(self.row, self.bottom)
            self.col = 0
        elif final == "r":
            self.top = arg(0, 1) - 1
            self.bottom = arg(1, self.rows) - 1
            self.row = self.col = 0
        elif final == "m":
            self._sgr(args or [0])

    def _sgr(self, codes):
        p = self.pen
        i = 0
        while i < len(codes):
            c = codes[i]
            if c == 0:
                self.pen = p = Cell()
            elif c == 1:
                p.bold = True
            elif c == 4:
                p.ul = True
            elif c == 5:
                p.blink = True
            elif c == 7:
                p.rev = True
            elif 30 <= c <= 37:
                p.fg = c - 30
            elif 90 <= c <= 97:
                p.fg = c - 90 + 8
            elif 40 <= c <= 47:
                p.bg = c - 40
            elif 100 <= c <= 107:
                p.bg = c - 100 + 8
            elif c == 39:
                p.fg = None
            elif c == 49:
                p.bg = None
            elif c in (38, 48) and i + 2 < len(codes) and codes[i + 1] == 5:
                if c == 38:
                    p.fg = codes[i + 2]
                else:
                    p.bg = codes[i + 2]
                i += 2
            i += 1
