"""Keys typed in tmux arrive at the program as the PC's key words."""

import unittest

import harness
from harness import Session


def scan(code: int, char: int = 0) -> int:
    return code << 8 | char


# tmux key name -> key word. F10 is left to the end: the probe exits on
# its word (0x4400) and on no other.
NAMED_KEYS = (
    [(f"F{n}", scan(58 + n)) for n in range(1, 10)]
    + [(f"S-F{n}", scan(83 + n)) for n in range(1, 11)]
    + [("Home", scan(71)), ("Up", scan(72)), ("PPage", scan(73)), ("Left", scan(75)),
       ("Right", scan(77)), ("End", scan(79)), ("Down", scan(80)), ("NPage", scan(81)),
       ("IC", scan(82)), ("DC", scan(83))]
    + [(f"M-{c}", scan(120 + i)) for i, c in enumerate("1234567890-=")]
    + [("BSpace", scan(14, 8)), ("C-h", scan(14, 8)), ("Tab", scan(15, 9)),
       ("Enter", scan(28, 13)), ("C-j", scan(28, 13)), ("Escape", scan(1, 27)),
       ("C-c", 0), ("C-a", scan(30, 1)), ("C-q", scan(16, 17)), ("C-s", scan(31, 19)),
       ("C-z", scan(44, 26)), ("M-a", scan(30)), ("M-q", scan(16)), ("M-z", scan(44)),
       ("a", scan(30, ord("a"))), ("Q", scan(16, ord("Q"))), ("7", scan(8, ord("7"))),
       ("Space", scan(57, 32))]
)

# Raw bytes of other terminals (the Linux console, rxvt, xterm variants) -> key word.
RAW_KEYS = [
    (b"\x1b[[A", scan(59)),            # Linux console F1
    (b"\x1b[[E", scan(63)),            # Linux console F5
    (b"\x1b[11~", scan(59)),           # rxvt F1
    (b"\x1b[1;2P", scan(84)),          # xterm Shift-F1
    (b"\x1b[15;2~", scan(88)),         # xterm Shift-F5
    (b"\x1bO2Q", scan(85)),            # old xterm Shift-F2
    (b"\x1b[H", scan(71)),             # xterm Home
    (b"\x1bOF", scan(79)),             # xterm End, application mode
    (b"\x1b[7~", scan(71)),            # rxvt Home
]

TYPED = [("é", 0x82), ("░", 0xB0), ("╔", 0xC9), ("ß", 0xE1), ("☺", 0x01)]


class KeyWords(unittest.TestCase):
    def run_table(self, term: str) -> None:
        with Session(harness.probe("keys"), term=term, env={"LANG": "C.UTF-8"}) as s:
            s.wait_for("probe keys")
            count = 0

            def expect(what: str, word: int) -> None:
                nonlocal count
                count += 1
                try:
                    s.wait_row(1, f"last={word:04x} count={count} ")
                except AssertionError as e:
                    raise AssertionError(f"{term}: {what}: {e}") from None

            for name, word in NAMED_KEYS:
                s.keys(name)
                expect(name, word)
            for data, word in RAW_KEYS:
                s.send_bytes(data)
                expect(repr(data), word)
            for text, byte in TYPED:
                s.type(text)
                expect(text, byte)
            # Dropped whole: nothing arrives for them, so the next key is the
            # next count.
            for dropped in (b"\x1b[99~", b"\x1b[?1;2c", b"\x1b[<0;3;4M"):
                s.send_bytes(dropped + b"x")
                expect(f"x after {dropped!r}", scan(45, ord("x")))
            s.type("€x")
            expect("x after a character the code page lacks", scan(45, ord("x")))
            s.keys("F10")
            self.assertEqual(s.wait_exit(), 0)
            s.assert_restored()

    def test_tmux_256color(self):
        self.run_table("tmux-256color")

    def test_screen(self):
        # The screen entry lacks the shifted function keys; the modified
        # sequences tmux sends decode all the same.
        self.run_table("screen")


if __name__ == "__main__":
    unittest.main()
