"""Runs a full-screen program inside tmux and reads back what it shows.

Each Session starts a private tmux server (its own socket in a fresh
temporary directory), one window of 80 x 25 cells with the status bar off,
and runs the program in it through a small shell wrapper that records the
terminal modes before and after, the program's process id and its exit
status. Nothing waits with long fixed sleeps: every wait polls the pane.

    import harness
    from harness import Session

    with Session(harness.painter()) as s:      # or harness.probe("keys")
        s.wait_for("F1")                       # text anywhere on the screen
        s.keys("F5", "S-F1", "M-a", "C-c")     # tmux key names, one key each
        s.type("héllo")                        # literal text, UTF-8
        s.send_bytes(b"\x1b[1;2P")             # raw bytes, as a terminal sends them
        s.wait_row(24, "EXIT")                 # text in one row
        s.row(0)                               # one row, 80 characters
        s.screen()                             # all 25 rows
        s.style(0, 5)                          # Style of one cell: fg, bg, bold, blink,
                                               #   underline, reverse, dim (None = default colour)
        s.styled_row(18)                       # [(character, Style)] of one row
        harness.looks(s.styled_row(18))        # the same as it looks (blanks by background)
        s.styled_screen()                      # the same for all 25 rows, in one capture
        s.cursor()                             # (row, col, visible)
        s.wait_until(lambda: ..., "what")      # any condition, polled
        s.wait_keys_taken()                    # every key sent read and acted on (or dropped)
        s.resize(100, 30)
        s.pid                                  # the program's process id
        s.kill(signal.SIGTERM)                 # signal the program itself
        s.workdir                              # its working directory (files it writes)
        s.leave()                              # F10, and Y if it asks about unsaved changes
        assert s.wait_exit() == 0              # exit status; 128 + n after signal n
        s.assert_restored()                    # modes, cursor, normal screen given back

Session(argv, env=None, cols=80, rows=25, term="tmux-256color", cwd=None):
    argv   the program and its arguments (a list, or one path).
    env    extra environment variables for the program (LANG, LC_ALL, TERM ...).
    term   the TERM tmux itself announces; the program sees it unless env sets TERM.
    cwd    working directory of the program; default: `s.workdir`, an empty
           directory of the session's own that is removed afterwards.

Colours in Style are terminal colour numbers: 0 black, 1 red, 2 green,
3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white, 8..15 the bright ones, None for
the terminal's default. A PC attribute 0x1F (white on blue) shows as fg 15,
bg 4 with 16 colours.

The programs: painter() is $SCREENWRIGHT, probe(mode) runs
$SCREENWRIGHT_PROBE with that mode. Without tmux every test fails at once,
saying which package to install.
"""

import array
import fcntl
import os
import re
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import termios
import time
from dataclasses import dataclass
from typing import Callable, List, Optional, Sequence, Tuple

POLL = 0.02          # seconds between two looks at the pane
TIMEOUT = 15.0       # default limit of every wait
STARTED = "Ctrl-P: every command"   # the status line's message until the first key
# Longer than the painter waits after a lone ESC for the rest of a sequence
# (40 ms), with room to spare.
ESC_QUIET = 0.1

if shutil.which("tmux") is None:
    print("tmux is not installed: install the Debian package tmux", file=sys.stderr)
    sys.exit(1)


def full_fifo(test, workdir: str, name: str = "fifo") -> str:
    """Makes a FIFO in workdir that is full and whose reader reads nothing;
    the test's cleanups close both ends. Returns its path."""
    path = os.path.join(workdir, name)
    os.mkfifo(path)
    reader = os.open(path, os.O_RDONLY | os.O_NONBLOCK)
    test.addCleanup(os.close, reader)
    writer = os.open(path, os.O_WRONLY | os.O_NONBLOCK)
    test.addCleanup(os.close, writer)
    try:
        while True:
            os.write(writer, b"x" * 4096)
    except BlockingIOError:
        pass
    return path


def painter() -> List[str]:
    return [os.environ["SCREENWRIGHT"]]


def probe(*args: str) -> List[str]:
    return [os.environ["SCREENWRIGHT_PROBE"], *args]


@dataclass(frozen=True)
class Style:
    fg: Optional[int] = None
    bg: Optional[int] = None
    bold: bool = False
    dim: bool = False
    underline: bool = False
    blink: bool = False
    reverse: bool = False
    hidden: bool = False


_SGR = re.compile(r"\x1b\[([0-9;:]*)m")
_OTHER_ESCAPE = re.compile(r"\x1b(\[[0-9;:?]*[A-Za-z]|\][^\x07\x1b]*(\x07|\x1b\\)|[()][0-9A-Za-z])")


def _apply_sgr(style: dict, params: str) -> None:
    codes = [int(p) if p else 0 for p in re.split("[;:]", params)] if params else [0]
    i = 0
    while i < len(codes):
        c = codes[i]
        if c == 0:
            style.clear()
        elif c == 1:
            style["bold"] = True
        elif c == 2:
            style["dim"] = True
        elif c == 4:
            style["underline"] = True
        elif c == 5:
            style["blink"] = True
        elif c == 7:
            style["reverse"] = True
        elif c == 8:
            style["hidden"] = True
        elif c == 22:
            style.pop("bold", None)
            style.pop("dim", None)
        elif c == 24:
            style.pop("underline", None)
        elif c == 25:
            style.pop("blink", None)
        elif c == 27:
            style.pop("reverse", None)
        elif c == 28:
            style.pop("hidden", None)
        elif 30 <= c <= 37:
            style["fg"] = c - 30
        elif 90 <= c <= 97:
            style["fg"] = c - 90 + 8
        elif c == 39:
            style.pop("fg", None)
        elif 40 <= c <= 47:
            style["bg"] = c - 40
        elif 100 <= c <= 107:
            style["bg"] = c - 100 + 8
        elif c == 49:
            style.pop("bg", None)
        elif c in (38, 48) and i + 2 < len(codes) and codes[i + 1] == 5:
            style["fg" if c == 38 else "bg"] = codes[i + 2]
            i += 2
        elif c in (38, 48) and i + 4 < len(codes) and codes[i + 1] == 2:
            i += 4   # direct colour: not used by the programs under test
        i += 1


# The VT100 line-drawing set, selected by SO (0x0E) and left by SI (0x0F), as
# a terminal draws it; capture-pane shows its cells as the plain letters.
_LINE_DRAWING = dict(zip("`afgjklmnopqrstuvwxyz{|}~",
                         "◆▒°±┘┐┌└┼⎺⎻─⎼⎽├┤┴┬│≤≥π≠£·"))


def parse_styled_row(line: str, width: int, state: Optional[dict] = None) -> List[Tuple[str, Style]]:
    """Cells of one `capture-pane -e` line: (character, Style), `width` long.
    `state`: the attributes in force where the line starts, updated to those
    at its end (a capture of several lines sends only the changes between
    them, from one line to the next)."""
    cells: List[Tuple[str, Style]] = []
    if state is None:
        state = {}
    line_drawing = False
    pos = 0
    while pos < len(line):
        if line[pos] in "\x0e\x0f":
            line_drawing = line[pos] == "\x0e"
            pos += 1
            continue
        m = _SGR.match(line, pos)
        if m:
            _apply_sgr(state, m.group(1))
            pos = m.end()
            continue
        m = _OTHER_ESCAPE.match(line, pos)
        if m:
            pos = m.end()
            continue
        ch = _LINE_DRAWING.get(line[pos], line[pos]) if line_drawing else line[pos]
        cells.append((ch, Style(**state)))
        pos += 1
    while len(cells) < width:
        cells.append((" ", Style()))
    return cells[:width]


def looks(cells: List[Tuple[str, Style]]) -> list:
    """A styled row as the eye sees it: a blank shows only its background,
    underline and reverse (a terminal keeps a foreground for an erased cell
    or not)."""
    return [(ch, (st.bg, st.underline, st.reverse)) if ch == " " else (ch, st)
            for ch, st in cells]


class Session:
    def __init__(self, argv, env: Optional[dict] = None, cols: int = 80, rows: int = 25,
                 term: str = "tmux-256color", cwd: Optional[str] = None):
        if isinstance(argv, str):
            argv = [argv]
        self.argv = list(argv)
        self.cols = cols
        self.rows = rows
        self.dir = tempfile.mkdtemp(prefix="sw-e2e-")
        self.workdir = os.path.join(self.dir, "work")
        os.mkdir(self.workdir)
        self.socket = os.path.join(self.dir, "sock")
        self._status: Optional[int] = None
        self._pid: Optional[int] = None
        self._tty: Optional[int] = None
        self._start(env or {}, term, cwd or self.workdir)

    # -- life cycle ---------------------------------------------------------

    def _start(self, env: dict, term: str, cwd: str) -> None:
        conf = os.path.join(self.dir, "tmux.conf")
        with open(conf, "w") as f:
            f.write(f'set -g default-terminal "{term}"\n'
                    "set -g status off\n"
                    "set -g remain-on-exit on\n"
                    "set -g history-limit 100\n")
        d = shlex.quote(self.dir)
        env_words = " ".join(shlex.quote(f"{k}={v}") for k, v in env.items())
        prog = " ".join(shlex.quote(a) for a in self.argv)
        script = os.path.join(self.dir, "run.sh")
        with open(script, "w") as f:
            f.write(f"""cd {shlex.quote(cwd)} || exit 1
stty -g >{d}/stty.before
printf 'e2e: before\\n'
env {env_words} sh -c 'echo $$ >"$1/pid.tmp" && mv "$1/pid.tmp" "$1/pid" && shift && exec "$@"' sh {d} {prog}
echo $? >{d}/status.tmp
stty -g >{d}/stty.after
mv {d}/status.tmp {d}/status
printf 'e2e: after\\n'
exec sleep 86400
""")
        server_env = dict(os.environ)
        server_env.pop("TMUX", None)
        subprocess.run(["tmux", "-S", self.socket, "-f", conf, "new-session", "-d",
                        "-x", str(self.cols), "-y", str(self.rows), "-s", "e2e",
                        "sh " + shlex.quote(script)],
                       check=True, env=server_env)

    def close(self) -> None:
        if self._tty is not None:
            os.close(self._tty)
            self._tty = None
        if self._status is None and self._pid_if_known() is not None:
            try:
                os.kill(self._pid_if_known(), signal.SIGKILL)
            except ProcessLookupError:
                pass
        subprocess.run(["tmux", "-S", self.socket, "kill-server"],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        shutil.rmtree(self.dir, ignore_errors=True)

    def __enter__(self) -> "Session":
        return self

    def __exit__(self, *exc) -> None:
        self.close()

    def _tmux(self, *args: str) -> str:
        r = subprocess.run(["tmux", "-S", self.socket, *args], check=True,
                           stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        return r.stdout.decode("utf-8", errors="replace")

    # -- input --------------------------------------------------------------

    def keys(self, *names: str) -> None:
        """Sends keys by their tmux names: F1, S-F1, M-a, C-c, Escape, Enter,
        BSpace, Tab, Up, Home, IC (Ins), DC (Del), PPage, NPage ..."""
        for name in names:
            self._tmux("send-keys", "-t", "e2e", name)

    def type(self, text: str) -> None:
        """Sends text literally, as typed (UTF-8)."""
        self._tmux("send-keys", "-t", "e2e", "-l", "--", text)

    def send_bytes(self, data: bytes) -> None:
        """Sends raw bytes in one write, as a terminal sends a key's sequence."""
        if data:
            self._tmux("send-keys", "-t", "e2e", "-H", *(f"{b:02x}" for b in data))

    # -- output -------------------------------------------------------------

    def screen(self) -> List[str]:
        out = self._tmux("capture-pane", "-p", "-e", "-N", "-t", "e2e")
        lines = out.split("\n")[: self.rows]
        lines += [""] * (self.rows - len(lines))
        return ["".join(ch for ch, _ in parse_styled_row(line, self.cols)) for line in lines]

    def row(self, n: int) -> str:
        return self.screen()[n]

    def styled_row(self, n: int) -> List[Tuple[str, Style]]:
        out = self._tmux("capture-pane", "-p", "-e", "-N", "-t", "e2e", "-S", str(n), "-E", str(n))
        return parse_styled_row(out.rstrip("\n"), self.cols)

    def styled_screen(self) -> List[List[Tuple[str, Style]]]:
        """[(character, Style)] of every row, from one capture of the pane."""
        out = self._tmux("capture-pane", "-p", "-e", "-N", "-t", "e2e")
        lines = out.split("\n")[: self.rows]
        lines += [""] * (self.rows - len(lines))
        state: dict = {}
        return [parse_styled_row(line, self.cols, state) for line in lines]

    def style(self, row: int, col: int) -> Style:
        return self.styled_row(row)[col][1]

    def cursor(self) -> Tuple[int, int, bool]:
        x, y, flag = self.pane_format("#{cursor_x} #{cursor_y} #{cursor_flag}").split()
        return int(y), int(x), flag == "1"

    def pane_format(self, fmt: str) -> str:
        return self._tmux("display-message", "-p", "-t", "e2e", fmt).strip()

    def dump(self) -> str:
        return "\n".join(f"{i:2}|{line}|" for i, line in enumerate(self.screen()))

    # -- waiting ------------------------------------------------------------

    def wait_until(self, predicate: Callable[[], bool], what: str = "condition",
                   timeout: float = TIMEOUT) -> None:
        end = time.monotonic() + timeout
        while True:
            if predicate():
                return
            if time.monotonic() > end:
                raise AssertionError(f"timed out waiting for {what}; the screen:\n{self.dump()}")
            time.sleep(POLL)

    def wait_for(self, text: str, timeout: float = TIMEOUT) -> None:
        self.wait_until(lambda: any(text in line for line in self.screen()),
                        f"{text!r} on the screen", timeout)

    def wait_row(self, n: int, text: str, timeout: float = TIMEOUT) -> None:
        """Waits until row n contains text (or equals it, padded, when text is 80 long)."""
        self.wait_until(lambda: text in self.row(n), f"{text!r} in row {n}", timeout)

    def _idle_reads(self) -> Optional[int]:
        """The program's count of read calls while nothing sent to it waits
        to be read and it sleeps in poll for more; None otherwise."""
        if self._tty is None:
            self._tty = os.open(self.pane_format("#{pane_tty}"), os.O_RDONLY | os.O_NOCTTY | os.O_NONBLOCK)
        waiting = array.array("i", [0])
        fcntl.ioctl(self._tty, termios.FIONREAD, waiting)
        if waiting[0] != 0:
            return None
        try:
            with open(f"/proc/{self.pid}/stat") as f:
                state = f.read().rsplit(")", 1)[1].split()[0]
            with open(f"/proc/{self.pid}/wchan") as f:
                wchan = f.read()
            with open(f"/proc/{self.pid}/io") as f:
                reads = next(int(line.split()[1]) for line in f if line.startswith("syscr:"))
        except (FileNotFoundError, ProcessLookupError):
            return None
        return reads if state == "S" and "poll" in wchan else None

    def wait_keys_taken(self, timeout: float = TIMEOUT) -> None:
        """Waits until the program has read every byte sent to it and has
        slept in poll since, without reading, for longer than a lone Esc
        waits: the keys sent so far have been acted on (or dropped), and a
        key sent next cannot join an Esc before it into one Alt key."""
        def taken() -> bool:
            before = self._idle_reads()
            if before is None:
                return False
            time.sleep(ESC_QUIET)
            return self._idle_reads() == before
        self.wait_until(taken, "the program to take the keys sent", timeout)

    def give_file_name(self, key: str, name: str) -> None:
        """Opens the file-name dialog with key (F7, F8, F9), types name into
        its field and presses Enter."""
        self.keys(key)
        self.wait_row(16, "Enter File Name:")
        self.type(name)
        self.keys("Enter")

    def wait_started(self, row: int = 24) -> None:
        """Waits for the painter's first screen: the status line's message that
        names the command menu, which stands until the first key."""
        self.wait_row(row, STARTED)

    def wait_editor(self) -> None:
        """Waits until the dialogs are gone from rows 14 to 23 and row 24 shows
        the editor's status line ("F1 FOR HELP") or a message in its place
        (a save's "Saved 3 rows to menu.txt"), which stands until the next key."""
        def back() -> bool:
            screen = self.screen()
            if any("═" * 70 in r for r in screen[14:24]):
                return False
            status = screen[24]
            return "F1 FOR HELP" in status or (status.strip() != "" and not status.startswith(" MODE:"))
        self.wait_until(back, "the editor after the dialog")

    def leave(self) -> None:
        """Presses F10 and, when the painter asks whether to leave without
        saving (the painting has unsaved changes), answers Y."""
        self.keys("F10")
        question = "Leave without saving?"
        self.wait_until(lambda: self.exited() or question in self.row(24),
                        "the painter to leave or to ask")
        if not self.exited() and question in self.row(24):
            self.keys("y")

    # -- the program --------------------------------------------------------

    def _pid_if_known(self) -> Optional[int]:
        if self._pid is None:
            try:
                with open(os.path.join(self.dir, "pid")) as f:
                    self._pid = int(f.read())
            except (FileNotFoundError, ValueError):
                return None
        return self._pid

    @property
    def pid(self) -> int:
        self.wait_until(lambda: self._pid_if_known() is not None, "the program to start")
        return self._pid  # type: ignore[return-value]

    def kill(self, sig: int) -> None:
        os.kill(self.pid, sig)

    def resize(self, cols: int, rows: int) -> None:
        self._tmux("resize-window", "-t", "e2e", "-x", str(cols), "-y", str(rows))
        self.cols, self.rows = cols, rows

    def exited(self) -> bool:
        return os.path.exists(os.path.join(self.dir, "status"))

    def wait_exit(self, timeout: float = TIMEOUT) -> int:
        """The exit status: the program's own, or 128 + n when signal n ended it."""
        self.wait_until(self.exited, "the program to exit", timeout)
        with open(os.path.join(self.dir, "status")) as f:
            self._status = int(f.read())
        return self._status

    def assert_restored(self) -> None:
        """After wait_exit: the terminal is as the program found it."""
        assert self._status is not None, "wait_exit first"
        self.wait_for("e2e: after")
        with open(os.path.join(self.dir, "stty.before")) as f:
            before = f.read()
        with open(os.path.join(self.dir, "stty.after")) as f:
            after = f.read()
        assert before == after, f"terminal modes changed: {before.strip()} -> {after.strip()}"
        flags = self.pane_format("#{alternate_on} #{cursor_flag} #{keypad_flag} "
                                 "#{keypad_cursor_flag} #{mouse_any_flag} #{insert_flag} #{mouse_sgr_flag}")
        assert flags == "0 1 0 0 0 0 0", (
            "alternate screen, cursor shown, keypad, cursor keys, mouse, insert, SGR mouse: " + flags)
        screen = self.screen()
        before_row = next((i for i, line in enumerate(screen) if "e2e: before" in line), None)
        assert before_row is not None, "the normal screen did not come back:\n" + self.dump()
        after_row = next(i for i, line in enumerate(screen) if "e2e: after" in line)
        cells = self.styled_row(after_row)
        assert all(style == Style() for _, style in cells[:11]), \
            f"attributes left set after exit: {cells[0][1]}"
