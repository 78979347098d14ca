"""The C outputs c-curses and c-ansi of the fixture painting (format_probe:
every code page 437 glyph, rows of 79 and 80 characters, blank rows between
painted ones, C's special characters and trigraphs) compiled with gcc and
clang as C99 and C++17 under -Wall -Wextra -pedantic -Werror, on their own
and included into the caller's file, each program run in tmux at 80 x 25 in
a UTF-8 locale over a screen filled with '#', and every cell of the pane
compared with the painting. The empty painting compiles too, and so do the
README's examples."""

import os
import re
import shutil
import subprocess
import tempfile
import textwrap
import unittest

from harness import Session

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


def painting_rows():
    data = probe("cells")
    cells = [[data[2 * (r * 80 + c)] for c in range(80)] for r in range(24)]
    last = max(r for r in range(23) if any(ch != 0x20 for ch in cells[r]))
    return ["".join(PC_GLYPHS[ch] for ch in cells[r]) for r in range(last + 1)]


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


class COutputs(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.rows = painting_rows()

    def setUp(self):
        self.assertEqual(missing_tools(), [], "needed to compile the C outputs")
        self.dir = tempfile.mkdtemp(prefix="sw-c-")
        self.addCleanup(shutil.rmtree, self.dir, ignore_errors=True)

    def compile(self, cc, args):
        r = subprocess.run([cc, *args], cwd=self.dir, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        self.assertEqual(r.returncode, 0, f"{cc} {' '.join(args)}\n{r.stdout.decode(errors='replace')}")

    def build(self, kind, cc, language, included) -> str:
        """The caller's program for one way of building; its path."""
        cflags, libs = curses_flags(kind)
        caller, declaration = (CURSES_CALLER, CURSES_DECLARATION) if kind == "c-curses" \
            else (ANSI_CALLER, ANSI_DECLARATION)
        main = os.path.join(self.dir, "main.c")
        with open(main, "w") as f:
            f.write(caller % {"include": '#include "form.c"' if included else declaration, "fill": FILL})
        flags = LANGUAGES[language] + STRICT + cflags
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

    def run_in_tmux(self, program, what):
        want = self.expected_screen()
        with Session([program], env=UTF8, cwd=self.dir) as s:
            try:
                s.wait_until(lambda: s.screen()[:24] == want, "the form over the filled screen")
            except AssertionError:
                got = s.screen()
                wrong = [(r, c, want[r][c], got[r][c]) for r in range(24) for c in range(80)
                         if c >= len(got[r]) or got[r][c] != want[r][c]][:8]
                self.fail(f"{what}: cells (row, col, painted, shown) differ: {wrong}")
            s.keys("Enter")
            self.assertEqual(s.wait_exit(), 0, what)

    def check_format(self, kind):
        with open(os.path.join(self.dir, "form.c"), "wb") as f:
            f.write(probe(kind, "form"))
        for cc in COMPILERS:
            for language in LANGUAGES:
                for included in (True, False):
                    what = f"{kind} with {cc} as {language}, {'included' if included else 'on its own'}"
                    with self.subTest(what):
                        self.run_in_tmux(self.build(kind, cc, language, included), what)

    def test_c_curses_draws_every_cell_in_its_place(self):
        self.check_format("c-curses")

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
        for kind, example in zip(("c-curses", "c-ansi"), examples):
            with self.subTest(kind):
                self.assertIn(f"--export {kind} menu.txt > menu.c", example)
                with open(os.path.join(self.dir, "menu.c"), "wb") as f:
                    f.write(subprocess.run([os.environ["SCREENWRIGHT"], "--export", kind, "menu.txt"],
                                           cwd=self.dir, stdout=subprocess.PIPE, check=True).stdout)
                with open(os.path.join(self.dir, "main.c"), "w") as f:
                    f.write(example)
                cflags, libs = curses_flags(kind)
                self.compile("gcc", ["-std=c99", *STRICT, *cflags, "main.c", "-o", "main", *libs])


if __name__ == "__main__":
    unittest.main()
