"""The key sessions the benchmark replays, as the bytes an xterm sends.

A session is a list of Key records. `typed` marks the printable characters,
the keys whose cost the bytes-per-typed-key figure is about. Cursor keys are
sent in the form xterm uses once a program has switched on keypad transmit
mode (ESC O A), which is what ncurses, vim and nano all do at start-up.
"""


class Key:
    def __init__(self, name, data, typed=False):
        self.name = name
        self.data = data
        self.typed = typed

    def __repr__(self):
        return "Key(%s)" % self.name


UP = Key("Up", b"\x1bOA")
DOWN = Key("Down", b"\x1bOB")
RIGHT = Key("Right", b"\x1bOC")
LEFT = Key("Left", b"\x1bOD")
HOME = Key("Home", b"\x1bOH")
END = Key("End", b"\x1bOF")
PGUP = Key("PgUp", b"\x1b[5~")
PGDN = Key("PgDn", b"\x1b[6~")
ENTER = Key("Enter", b"\r")

F5 = Key("F5", b"\x1b[15~")
F6 = Key("F6", b"\x1b[17~")
F9 = Key("F9", b"\x1b[20~")
F10 = Key("F10", b"\x1b[21~")
SHIFT_F4 = Key("Shift-F4", b"\x1b[1;2S")
SHIFT_F6 = Key("Shift-F6", b"\x1b[17;2~")
ALT_3 = Key("Alt-3", b"\x1b3")
ALT_4 = Key("Alt-4", b"\x1b4")


def text(s, typed=True):
    return [Key(repr(c), c.encode("ascii"), typed) for c in s]


def times(key, n):
    return [key] * n


FORM = [
    "CUSTOMER ACCOUNT MAINTENANCE                      Screen 1 of 3",
    "Account number  : ________        Opened  : __/__/____",
    "Name            : ______________________________",
    "Street          : ______________________________",
    "City, state, ZIP: ____________________  __  _____",
    "Telephone       : (___) ___-____  Credit limit: $______.__",
    "Balance due     : $______.__      Last payment: __/__/____",
    "Notes: the quick brown fox jumps over the lazy dog 0123456789",
]


def typing():
    keys = []
    for line in FORM:
        keys += text(line) + [ENTER]
    # Go back over the form and correct a few fields, as a user would.
    keys += times(UP, 6) + times(RIGHT, 18) + text("00417733")
    keys += [DOWN, HOME] + times(RIGHT, 18) + text("Harriet Q. Example")
    keys += [DOWN, END] + times(LEFT, 20) + text("north")
    keys += [PGDN, PGUP, DOWN, DOWN, HOME] + text("Street")
    return keys


def box(top, left, bottom, right, cursor):
    """Draws a box from the editor cursor at `cursor`; returns the keys and the
    cursor afterwards (the first cell inside the box)."""
    keys = moves(cursor, (top, left)) + [F5, F5]
    keys += moves((top, left), (bottom, right)) + [F5]
    return keys, (top + 1, left + 1)


def moves(frm, to):
    (r0, c0), (r1, c1) = frm, to
    keys = times(DOWN, r1 - r0) if r1 > r0 else times(UP, r0 - r1)
    keys += times(RIGHT, c1 - c0) if c1 > c0 else times(LEFT, c0 - c1)
    return keys


def drawing():
    keys = []
    at = (0, 0)
    for top, left, bottom, right in [(1, 2, 6, 30), (2, 40, 9, 70), (12, 5, 20, 35)]:
        k, at = box(top, left, bottom, right, at)
        keys += k
    # A horizontal double line and a vertical one, each marked start to end.
    keys += moves(at, (10, 2)) + [SHIFT_F4, SHIFT_F4] + moves((10, 2), (10, 60))
    keys += [SHIFT_F4, ALT_4]
    at = (10, 60)
    keys += moves(at, (11, 50)) + [SHIFT_F4, SHIFT_F4] + moves((11, 50), (21, 50))
    keys += [SHIFT_F4, ALT_3]
    return keys


def block(key, src_top_left, src_bottom_right, dest, cursor):
    keys = moves(cursor, src_top_left) + [key, key]
    keys += moves(src_top_left, src_bottom_right) + [key]
    keys += moves(src_bottom_right, dest) + [key]
    return keys


def move_copy():
    keys = []
    for line in FORM[:4]:
        keys += text(line) + [ENTER]
    # Copy the first two rows down, then move the copy to the right.
    keys += block(SHIFT_F6, (0, 0), (1, 40), (10, 0), (4, 0))
    keys += [PGUP, HOME]
    keys += block(F6, (10, 0), (11, 30), (15, 20), (0, 0))
    keys += [PGUP, HOME]
    keys += block(SHIFT_F6, (2, 0), (3, 30), (18, 5), (0, 0))
    return keys


def save():
    keys = []
    for line in FORM[:5]:
        keys += text(line) + [ENTER]
    # A new file, then the same name again (kept by the dialog) replaced.
    # Name and choice keys go into the dialog and paint nothing.
    keys += [F9] + text("bench.txt", typed=False) + [ENTER] + text("1", typed=False)
    # The save leaves the cursor on row 22; carry on below the text.
    keys += [PGUP, HOME] + times(DOWN, 5)
    for line in FORM[5:]:
        keys += text(line) + [ENTER]
    keys += [F9, ENTER] + text("2", typed=False)
    return keys


SESSIONS = {
    "typing": typing,
    "drawing": drawing,
    "move_copy": move_copy,
    "save": save,
}

# The session whose keys mean the same in vim and nano: text, Enter and the
# cursor keys. The others use the painter's function keys, which other
# editors read as commands of their own (nano's F2 leaves, F3 writes).
SHARED_SESSION = "typing"

# What the painter's first complete frame ends with: the status line's
# greeting, which stays until the first key (builds from before the
# greeting show the status line itself).
PAINTER_READY = (b"every command", b"CHAR:")
