"""The C outputs c-curses and c-ansi of the fixture painting (format_probe:
every code page 437 glyph in all 256 attributes, rows of 79 and 80
characters, blank rows between painted ones, blinking and coloured blanks,
C's special characters and trigraphs) compiled with gcc and clang as C99
and C++17 under -Wall -Wextra -pedantic -Werror, on their own and included
into the caller's file, each program run in tmux at 80 x 25 in a UTF-8
locale over a screen filled with '#' under TERM=xterm-256color, and the
C99 programs included also under TERM=xterm (8 colours, 64 pairs: bright
as bold), and every cell of the pane compared with the painting: its
character and its colours (`capture-pane -e`). tmux erases in its own
default colours whatever the background (its own entry has no back-colour
erase), so the programs get the two entries without `bce`, as tmux really
is: curses then writes coloured blanks rather than erasing them. The empty painting compiles
too, and so do the README's examples."""

import os
import re
import shutil
import subprocess
import tempfile
import textwrap
import unittest

from harness import Session, Style

CONTROL_GLYPHS = " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"
PC_GLYPHS = (CONTROL_GLYPHS + bytes(range(0x20, 0x7F)).decode("ascii") + "⌂"
             + bytes(range(0x80, 0xFF)).decode("cp437") + " ")
UTF8 = {"LANG": "C.UTF-8", "LC_ALL": "C.UTF-8"}
STRICT = ["-Wall", "-Wextra", "-pedantic", "-Werror"]
LANGUAGES = {"C99": ["-x", "c", "-std=c99"], "C++17": ["-x", "c++", "-std=c++17"]}
COMPILERS = {"gcc": "gcc", "clang": "clang"}      # command: Debian package
FILL = "#" * 80

# The callers: they fill the screen, draw the form with its top-left corner
# at screen row 2, column 0 and wait for Enter. INCLUDE is either the
# form's file or, for a form compiled on its own, its declaration.
CURSES_CALLER = """#include <locale.h>
%(include)s
int main(void)
{
    int r;
    setlocale(LC_ALL, "");
    initscr();
    start_color();
    use_default_colors();
    for (r = 0; r < 24; ++r) mvaddstr(r, 0, "%(fill)s");
    form(stdscr, 2, 0);
    move(24, 0);
    refresh();
    getch();
    endwin();
    return 0;
}
"""
CURSES_DECLARATION = "#include <curses.h>\nvoid form(WINDOW *win, int y, int x);"

ANSI_CALLER = """#include <stdio.h>
%(include)s
int main(void)
{
    int r;
    for (r = 1; r <= 24; ++r) printf("\\033[%%d;1H%(fill)s", r);
    form(stdout, 3, 1);
    printf("\\033[25;1H");
    fflush(stdout);
    getchar();
    return 0;
}
"""
ANSI_DECLARATION = "#include <stdio.h>\nvoid form(FILE *out, int row, int col);"


def probe(*args: str) -> bytes:
    return subprocess.run([os.environ["SCREENWRIGHT_FORMAT_PROBE"], *args], check=True,
                          stdout=subprocess.PIPE).stdout


def painting_cells():
    """Rows 0 to the last drawn one of the fixture: [(character, attribute)]."""
    data = probe("cells")
    cells = [[(data[2 * (r * 80 + c)], data[2 * (r * 80 + c) + 1]) for c in range(80)] for r in range(24)]
    last = max(r for r in range(23) if any(cell != (0x20, 0x07) for cell in cells[r]))
    return cells[:last + 1]


def ansi_colour(pc: int) -> int:
    """A PC colour number (blue 1, red 4) as the terminal's (red 1, blue 4)."""
    return (pc & 2) | (pc >> 2 & 1) | (pc << 2 & 4)


def curses_style(attribute: int, colours: int) -> Style:
    """How c-curses draws a PC attribute on a terminal of `colours` colours:
    light grey on black in the terminal's own colours, bright foregrounds
    as bold below 16 colours (where light grey on black takes the
    terminal's own colours too)."""
    fg, bg, blink = attribute & 15, attribute >> 4 & 7, attribute & 0x80 != 0
    if colours >= 16:
        if attribute & 0x7F == 0x07:
            return Style(blink=blink)
        return Style(fg=ansi_colour(fg & 7) + (8 if fg & 8 else 0), bg=ansi_colour(bg), blink=blink)
    bold = fg & 8 != 0
    if attribute & 0x77 == 0x07:
        return Style(bold=bold, blink=blink)
    return Style(fg=ansi_colour(fg & 7), bg=ansi_colour(bg), bold=bold, blink=blink)


def ansi_style(attribute: int) -> Style:
    """How c-ansi writes a PC attribute: 0x07 as the terminal's own colours,
    the others with explicit colours, bright foregrounds as 90-97."""
    if attribute == 0x07:
        return Style()
    fg, bg = attribute & 15, attribute >> 4 & 7
    return Style(fg=ansi_colour(fg & 7) + (8 if fg & 8 else 0), bg=ansi_colour(bg), blink=attribute & 0x80 != 0)


def seen(character: str, style: Style):
    """A cell as the eye sees it: a blank shows only its background (and
    blinks, bold or not, as nothing)."""
    return (character, style.bg) if character in " \u00a0" else (character, style)


def missing_tools():
    missing = [f"{cc} (install the Debian package {package})"
               for cc, package in COMPILERS.items() if shutil.which(cc) is None]
    if subprocess.run(["pkg-config", "--exists", "ncursesw"]).returncode != 0 \
            or not os.path.exists("/usr/include/curses.h"):
        missing.append("ncursesw's headers (install the Debian packages pkg-config and libncurses-dev)")
    return missing


def curses_flags(kind: str):
    if kind != "c-curses":
        return [], []
    cflags = subprocess.run(["pkg-config", "--cflags", "ncursesw"], check=True,
                            stdout=subprocess.PIPE, text=True).stdout.split()
    libs = subprocess.run(["pkg-config", "--libs", "ncursesw"], check=True,
                          stdout=subprocess.PIPE, text=True).stdout.split()
    return cflags, libs


def terminfo_without_bce(directory: str) -> None:
    """Compiles xterm's and xterm-256color's entries without `bce` into
    `directory`, for TERMINFO."""
    for term in ("xterm", "xterm-256color"):
        entry = subprocess.run(["infocmp", "-x", term], check=True, stdout=subprocess.PIPE, text=True).stdout
        source = os.path.join(directory, term + ".src")
        with open(source, "w") as f:
            f.write(re.sub(r"\bbce,", "", entry))
        subprocess.run(["tic", "-x", "-o", directory, source], check=True)


class COutputs(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.terminfo = tempfile.mkdtemp(prefix="sw-terminfo-")
        terminfo_without_bce(cls.terminfo)
        cls.cells = painting_cells()
        cls.rows = ["".join(PC_GLYPHS[ch] for ch, _ in row) for row in cls.cells]

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.terminfo, ignore_errors=True)

    def setUp(self):
        self.assertEqual(missing_tools(), [], "needed to compile the C outputs")
        self.dir = tempfile.mkdtemp(prefix="sw-c-")
        self.addCleanup(shutil.rmtree, self.dir, ignore_errors=True)

    def compile(self, cc, args):
        r = subprocess.run([cc, *args], cwd=self.dir, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        self.assertEqual(r.returncode, 0, f"{cc} {' '.join(args)}\n{r.stdout.decode(errors='replace')}")

    def build(self, kind, cc, language, included, defines=()) -> str:
        """The caller's program for one way of building; its path."""
        cflags, libs = curses_flags(kind)
        caller, declaration = (CURSES_CALLER, CURSES_DECLARATION) if kind == "c-curses" \
            else (ANSI_CALLER, ANSI_DECLARATION)
        main = os.path.join(self.dir, "main.c")
        with open(main, "w") as f:
            f.write(caller % {"include": '#include "form.c"' if included else declaration, "fill": FILL})
        flags = LANGUAGES[language] + STRICT + cflags + list(defines)
        program = f"prog-{cc}-{language}-{'included' if included else 'alone'}"
        objects = ["main.o"]
        self.compile(cc, flags + ["-c", "main.c", "-o", "main.o"])
        if not included:
            self.compile(cc, flags + ["-c", "form.c", "-o", "form.o"])
            objects.append("form.o")
        linker = cc if language == "C99" else {"gcc": "g++", "clang": "clang++"}[cc]
        self.compile(linker, objects + ["-o", program] + libs)
        return os.path.join(self.dir, program)

    def expected_screen(self):
        return [FILL, FILL] + self.rows + [FILL] * (24 - 2 - len(self.rows))

    def expected_looks(self, kind, term, coloured=True):
        """Rows 2 to 2 + the form's rows as they should look: (character, Style)."""
        colours = 8 if term == "xterm" else 256
        style = (lambda a: curses_style(a, colours)) if kind == "c-curses" else ansi_style
        if not coloured:
            style = lambda a: Style()
        return [[seen(PC_GLYPHS[ch], style(attribute)) for ch, attribute in row] for row in self.cells]

    def run_in_tmux(self, program, what, kind, term, coloured=True):
        want = self.expected_screen()
        with Session([program], env={**UTF8, "TERM": term, "TERMINFO": self.terminfo}, cwd=self.dir) as s:
            try:
                s.wait_until(lambda: s.screen()[:24] == want, "the form over the filled screen")
            except AssertionError:
                got = s.screen()
                wrong = [(r, c, want[r][c], got[r][c]) for r in range(24) for c in range(80)
                         if c >= len(got[r]) or got[r][c] != want[r][c]][:8]
                self.fail(f"{what}: cells (row, col, painted, shown) differ: {wrong}")
            shown = s.styled_screen()
            looks = self.expected_looks(kind, term, coloured)
            wrong = [(2 + r, c, looks[r][c], seen(*shown[2 + r][c]))
                     for r in range(len(looks)) for c in range(80) if seen(*shown[2 + r][c]) != looks[r][c]]
            self.assertEqual(len(wrong), 0, f"{what}: {len(wrong)} cells (row, col, painted, shown) differ: " + "\n".join(map(str, wrong[:8])))
            s.keys("Enter")
            self.assertEqual(s.wait_exit(), 0, what)

    def check_format(self, kind):
        with open(os.path.join(self.dir, "form.c"), "wb") as f:
            f.write(probe(kind, "form"))
        for cc in COMPILERS:
            for language in LANGUAGES:
                for included in (True, False):
                    program = self.build(kind, cc, language, included)
                    terms = ["xterm-256color"] + (["xterm"] if language == "C99" and included else [])
                    for term in terms:
                        what = f"{kind} with {cc} as {language}, {'included' if included else 'on its own'}, TERM={term}"
                        with self.subTest(what):
                            self.run_in_tmux(program, what, kind, term)

    def test_c_curses_draws_every_cell_in_its_place(self):
        self.check_format("c-curses")

    def test_c_curses_with_too_few_pairs_draws_no_colours(self):
        """63 pairs from pair 2 do not fit the 64 of TERM=xterm: the text is
        drawn in the normal attributes, no colour, bold or blink."""
        with open(os.path.join(self.dir, "form.c"), "wb") as f:
            f.write(probe("c-curses", "form"))
        program = self.build("c-curses", "gcc", "C99", True, ["-Dform_PAIR_BASE=2"])
        self.run_in_tmux(program, "c-curses from pair 2 under TERM=xterm", "c-curses", "xterm", coloured=False)

    def test_c_ansi_writes_every_cell_in_its_place(self):
        self.check_format("c-ansi")

    def test_an_empty_painting_compiles(self):
        source = os.path.join(self.dir, "empty.txt")
        open(source, "wb").close()
        for kind in ("c-curses", "c-ansi"):
            cflags, _ = curses_flags(kind)
            r = subprocess.run([os.environ["SCREENWRIGHT"], "--export", kind, "--name", "empty", source],
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=True)
            self.assertIn(b"empty_ROWS = 0", r.stdout)
            with open(os.path.join(self.dir, "empty.c"), "wb") as f:
                f.write(r.stdout)
            for cc in COMPILERS:
                for language, words in LANGUAGES.items():
                    with self.subTest(f"{kind} {cc} {language}"):
                        self.compile(cc, words + STRICT + cflags + ["-c", "empty.c", "-o", "empty.o"])

    def test_the_readme_examples_compile(self):
        readme = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "README.md")
        with open(readme, encoding="utf-8") as f:
            section = f.read().split("## Using the screen in a program", 1)[1].split("\n## ", 1)[0]
        examples = [textwrap.dedent(block) for block in re.findall(r"```c\n(.*?)```", section, re.S)]
        self.assertEqual(len(examples), 2, "one example for c-curses, one for c-ansi")
        with open(os.path.join(self.dir, "menu.txt"), "wb") as f:
            f.write(b"\xc9\xcd\xbb menu\r\n")
        # The box in yellow on blue: the examples draw a screen with colours.
        rows = ["1E" * 3 + "07" * 77] + ["07" * 80] * 22
        with open(os.path.join(self.dir, "menu.txt.colours"), "w") as f:
            f.write('{"version":1,"rows":[\n' + ",\n".join(f'"{row}"' for row in rows) + "\n]}\n")
        for kind, example in zip(("c-curses", "c-ansi"), examples):
            with self.subTest(kind):
                self.assertIn(f"--export {kind} menu.txt > menu.c", example)
                exported = subprocess.run([os.environ["SCREENWRIGHT"], "--export", kind, "menu.txt"],
                                          cwd=self.dir, stdout=subprocess.PIPE, check=True).stdout
                self.assertIn(b"menu_PAIRS = 1" if kind == "c-curses" else b"\\033[0;93;44m", exported)
                if kind == "c-curses":
                    self.assertIn("start_color();", example)
                with open(os.path.join(self.dir, "menu.c"), "wb") as f:
                    f.write(exported)
                with open(os.path.join(self.dir, "main.c"), "w") as f:
                    f.write(example)
                cflags, libs = curses_flags(kind)
                self.compile("gcc", ["-std=c99", *STRICT, *cflags, "main.c", "-o", "main", *libs])


if __name__ == "__main__":
    unittest.main()
