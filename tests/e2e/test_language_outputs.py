"""The python-curses, go-tcell and rust-crossterm outputs, checked by each
language's own tools and run against the real libraries in tmux.

The fixture is the format probe's painting (every glyph, all 256 attributes,
blinking and bright ones, rows of 79 and 80 characters, blank rows between,
the characters a string literal escapes) written as XBin with two fields
beside it, exported with --export as a user would. Each output passes its
checker without a message (py_compile, pyflakes, pycodestyle; gofmt -l, go
vet; rustfmt --check, a cargo build offline against Debian's crate registry
with #![deny(warnings)] in the crate), and so do the outputs of an empty
painting and of one without fields. A caller fills the screen with '#',
draws the fixture with its top-left corner on row 4 and waits for Enter; at
80 x 25 under TERM=xterm-256color and TERM=xterm every cell of the pane is
compared with the painting, character and colours as `capture-pane -e`
shows them. The README's example caller of each format, built and run the
way the README says, draws its painting and writes text into a field.

The tools are the Debian packages the README names, found in /usr/bin (a
toolchain of another origin earlier on PATH is not what the README
installs). The build artefacts stay in the test's temporary directory; the
Rust crate is built once for all its cases."""

import json
import os
import re
import shutil
import subprocess
import tempfile
import textwrap
import unittest

import harness
from harness import Session, Style

PROGRAM = os.environ["SCREENWRIGHT"]
HERE = os.path.dirname(os.path.abspath(__file__))
README = os.path.join(HERE, "..", "..", "README.md")
DEBIAN_PATH = "/usr/bin:/bin"
TERMS = ("xterm-256color", "xterm")
TOP = 4                      # the fixture's first row on the screen
FILL = "#" * 80
ESCAPES = re.compile(r"\x1b(\[[0-9;:?]*[A-Za-z]|\][^\x07\x1b]*(\x07|\x1b\\)|[()][0-9A-Za-z])|[\x0e\x0f]")

CONTROL_GLYPHS = " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"
PC_GLYPHS = (CONTROL_GLYPHS + bytes(range(0x20, 0x7F)).decode("ascii") + "⌂"
             + bytes(range(0x80, 0xFF)).decode("cp437") + " ")

# The fixture's fields: one on light grey, one on yellow on green.
FIXTURE_FIELDS = [{"name": "customer", "row": 9, "col": 2, "width": 12, "height": 1},
                  {"name": "total", "row": 11, "col": 52, "width": 10, "height": 2}]

# The README's painting for its examples: a frame and a field "name".
MENU_TEXT = "╔══════════════╗\n║ Name: ______ ║\n╚══════════════╝\n"
MENU_FIELDS = [{"name": "name", "row": 1, "col": 8, "width": 6, "height": 1}]
MENU_TOP = 1                 # the README callers draw it with its corner at row 1, column 0
MENU_TEXT_IN_FIELD = "Ada Lo"  # "Ada Lovelace" cut to the field's width

# What each format needs: (program or path, Debian package).
NEEDS = {
    "python-curses": [("python3", "python3"), ("pyflakes3", "pyflakes3"), ("pycodestyle", "pycodestyle")],
    "go-tcell": [("go", "golang-go"), ("gofmt", "golang-go"),
                 ("/usr/share/gocode/src/github.com/gdamore/tcell/v2/screen.go",
                  "golang-github-gdamore-tcell.v2-dev")],
    "rust-crossterm": [("cargo", "cargo"), ("rustc", "rustc"), ("rustfmt", "rustfmt"),
                       ("/usr/share/cargo/registry/crossterm-0.25.0/Cargo.toml", "librust-crossterm-dev")],
}

PYTHON_CALLER = """import curses

import fixture


def main(win):
    curses.use_default_colors()
    if PAIR_BASE_AT_END:
        fixture.PAIR_BASE = curses.COLOR_PAIRS
    for row in range(24):
        win.addstr(row, 0, "#" * 80)
    fixture.draw(win, %(top)d, 0)
    win.move(24, 0)
    win.refresh()
    win.getch()


PAIR_BASE_AT_END = %(pairs_at_end)s
curses.wrapper(main)
"""

GO_CALLER = """package main

import (
	"strings"

	"github.com/gdamore/tcell/v2"

	"./fixture"
)

func main() {
	s, err := tcell.NewScreen()
	if err == nil {
		err = s.Init()
	}
	if err != nil {
		panic(err)
	}
	defer s.Fini()
	for row := 0; row < 24; row++ {
		for col, r := range strings.Repeat("#", 80) {
			s.SetContent(col, row, r, nil, tcell.StyleDefault)
		}
	}
	fixture.Draw(s, 0, %(top)d)
	s.ShowCursor(0, 24)
	s.Show()
	for {
		if key, ok := s.PollEvent().(*tcell.EventKey); ok && key.Key() == tcell.KeyEnter {
			return
		}
	}
}
"""

RUST_CALLER = """#![deny(warnings)]
use crossterm::cursor::MoveTo;
use crossterm::queue;
use crossterm::style::Print;
use std::io::{stdin, stdout, Write};

mod empty;
mod fixture;
mod plain;

fn main() -> std::io::Result<()> {
    let mut out = stdout();
    for row in 0..24 {
        queue!(out, MoveTo(0, row), Print("#".repeat(80)))?;
    }
    fixture::draw(&mut out, %(top)d, 0)?;
    empty::draw(&mut out, 0, 0)?;
    assert_eq!((empty::ROWS, plain::ROWS, fixture::COLS), (0, fixture::ROWS, 80));
    let _ = [plain::Field { name: "", row: 0, col: 0, width: 0, height: 0 }];
    let _ = empty::Field { name: "", row: 0, col: 0, width: 0, height: 0 };
    assert_eq!((fixture::FIELDS.len(), fixture::FIELD_TOTAL.width), (2, 10));
    queue!(out, MoveTo(0, 24))?;
    out.flush()?;
    stdin().read_line(&mut String::new())?;
    Ok(())
}
"""


def probe(*args: str) -> bytes:
    return subprocess.run([os.environ["SCREENWRIGHT_FORMAT_PROBE"], *args], check=True,
                          stdout=subprocess.PIPE).stdout


def ansi_colour(pc: int) -> int:
    """A PC colour (blue 1, red 4) as the terminal numbers it (red 1, blue 4)."""
    return (pc & 8) | (pc & 1) << 2 | (pc & 2) | (pc & 4) >> 2


def look(attribute: int, colours: int) -> Style:
    """How the outputs show `attribute` on a terminal of `colours` colours
    (0: drawn without colours): bright foregrounds bold below 16, light grey
    on black in the default colours."""
    bright = colours >= 16
    fg = attribute & (15 if bright else 7)
    bg = attribute >> 4 & 7
    plain = colours == 0 or (fg, bg) == (7, 0)
    return Style(fg=None if plain else ansi_colour(fg), bg=None if plain else ansi_colour(bg),
                 bold=bool(attribute & 8) and not bright, blink=bool(attribute & 0x80))


def missing(fmt: str):
    found = []
    for tool, package in NEEDS[fmt]:
        there = os.path.exists(tool) if tool.startswith("/") else shutil.which(tool, path=DEBIAN_PATH)
        if not there:
            found.append(f"{tool} (install the Debian package {package})")
    return found


def readme_examples():
    """The code blocks of the README's "Using the screen in a program", by
    their language."""
    with open(README, encoding="utf-8") as f:
        section = f.read().split("## Using the screen in a program", 1)[1].split("\n## ", 1)[0]
    blocks = {}
    for language, block in re.findall(r"```(\w+)\n(.*?)```", section, re.S):
        blocks.setdefault(language, []).append(textwrap.dedent(block))
    return blocks


class LanguageOutputs(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp(prefix="sw-languages-")
        cells = probe("cells")
        cells = [[(cells[2 * (r * 80 + c)], cells[2 * (r * 80 + c) + 1]) for c in range(80)] for r in range(23)]
        cls.rows = cells[:max(r for r in range(23) if any(cell != (0x20, 0x07) for cell in cells[r])) + 1]
        cls.write("fixture.xb", probe("xbin", "fixture"))
        cls.write("fixture.xb.fields", json.dumps({"version": 1, "fields": FIXTURE_FIELDS}).encode())
        cls.write("plain.xb", probe("xbin", "plain"))
        cls.write("empty.txt", b"")
        cls.write("menu.txt", MENU_TEXT.encode())
        cls.write("menu.txt.fields", json.dumps({"version": 1, "fields": MENU_FIELDS}).encode())
        cls.readme = readme_examples()

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.dir, ignore_errors=True)

    @classmethod
    def write(cls, name: str, data: bytes) -> str:
        path = os.path.join(cls.dir, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
        return path

    def export(self, fmt: str, source: str, name: str, out: str) -> None:
        r = subprocess.run([PROGRAM, "--export", fmt, "--name", name, source], cwd=self.dir,
                           stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.assertEqual((r.returncode, r.stderr), (0, b""), f"--export {fmt} {source}")
        self.write(out, r.stdout)

    def run_tool(self, args, cwd, env=None, what=None) -> str:
        """Runs a checker or a build with the Debian packages' programs; it
        must succeed. Its output."""
        full_env = dict(os.environ, PATH=DEBIAN_PATH, **(env or {}))
        r = subprocess.run(args, cwd=cwd, env=full_env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                           stdin=subprocess.DEVNULL)
        output = r.stdout.decode(errors="replace")
        self.assertEqual(r.returncode, 0, f"{what or ' '.join(args)}\n{output}")
        return output

    def assert_silent(self, args, cwd, env=None) -> None:
        """A checker that must say nothing."""
        self.assertEqual(self.run_tool(args, cwd, env), "", " ".join(args))

    def expected_screen(self, colours: int):
        rows = [[(c, Style()) for c in FILL] for _ in range(24)]
        for r, row in enumerate(self.rows):
            rows[TOP + r] = [(PC_GLYPHS[ch], look(attribute, colours)) for ch, attribute in row]
        return rows

    def shown(self, s: Session):
        """Rows 0 to 23 as they look, each with how many of its cells the
        capture holds: tmux leaves out the cells at the end of a row that an
        erase to the end of the line (curses' choice for trailing blanks)
        filled with a background colour, though it shows them."""
        out = s._tmux("capture-pane", "-p", "-e", "-N", "-t", "e2e").split("\n")[:24]
        state: dict = {}
        rows = [harness.looks(harness.parse_styled_row(line, 80, state)) for line in out]
        held = [len(ESCAPES.sub("", line)) for line in out]
        return rows, held

    def assert_draws(self, argv, cwd, term, what, colours=None, env=None):
        """Runs `argv` in tmux and compares rows 0 to 23 with the fixture
        drawn at row TOP over '#', then ends it with Enter. A blank past what
        the capture holds is compared by its character only."""
        if colours is None:
            colours = 256 if term == "xterm-256color" else 8
        want = [harness.looks(row) for row in self.expected_screen(colours)]
        program_env = {"PATH": DEBIAN_PATH, "TERM": term, "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8", **(env or {})}

        def wrong_cells(s):
            rows, held = self.shown(s)
            return [(r, c, want[r][c], rows[r][c]) for r in range(24) for c in range(80)
                    if rows[r][c] != want[r][c] and not (c >= held[r] and want[r][c][0] == " " == rows[r][c][0])]

        with Session(argv, env=program_env, cwd=cwd) as s:
            try:
                s.wait_until(lambda: not wrong_cells(s), f"{what}: the fixture over the filled screen")
            except AssertionError:
                self.fail(f"{what}: cells (row, col, painted, shown) differ: {wrong_cells(s)[:6]}\n{s.dump()}")
            s.keys("Enter")
            self.assertEqual(s.wait_exit(), 0, what)

    def assert_menu_example(self, argv, cwd, what, env=None):
        """Runs a README example in tmux: the menu drawn at row MENU_TOP and
        the text in its field."""
        program_env = {"PATH": DEBIAN_PATH, "TERM": "xterm-256color", "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8",
                       **(env or {})}
        field = MENU_FIELDS[0]
        lines = MENU_TEXT.splitlines()
        want = lines[1][:field["col"]] + MENU_TEXT_IN_FIELD + lines[1][field["col"] + field["width"]:]
        with Session(argv, env=program_env, cwd=cwd) as s:
            s.wait_until(lambda: s.row(MENU_TOP + 1).rstrip() == want, f"{what}: text in the field")
            self.assertEqual([s.row(MENU_TOP + i).rstrip() for i in (0, 2)], [lines[0], lines[2]], s.dump())
            s.keys("Enter")
            self.assertEqual(s.wait_exit(), 0, what)

    def readme_block(self, language: str, containing: str) -> str:
        """The one code block of `language` in the README's section that holds
        `containing`."""
        blocks = [b for b in self.readme.get(language, []) if containing in b]
        self.assertEqual(len(blocks), 1, f"one {language} block in the README with {containing!r}")
        return blocks[0]

    def readme_module(self, target: str, cwd: str) -> None:
        """Makes `target` from menu.txt and its sidecar in `cwd` with the
        README's make rule."""
        for name in ("menu.txt", "menu.txt.fields"):
            shutil.copy(os.path.join(self.dir, name), cwd)
        with open(os.path.join(cwd, "Makefile"), "w") as f:
            f.write(self.readme_block("make", target + ":"))
        bin_dir = os.path.join(self.dir, "bin")
        if not os.path.exists(bin_dir):
            os.mkdir(bin_dir)
            os.symlink(PROGRAM, os.path.join(bin_dir, "screenwright"))
        r = subprocess.run(["make", target], cwd=cwd, env=dict(os.environ, PATH=bin_dir + ":" + DEBIAN_PATH),
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        self.assertEqual(r.returncode, 0, r.stdout.decode(errors="replace"))

    # -- python-curses -------------------------------------------------------

    def test_python_curses(self):
        self.assertEqual(missing("python-curses"), [], "needed for the python-curses output")
        work = os.path.join(self.dir, "python")
        os.makedirs(work)
        self.export("python-curses", "fixture.xb", "fixture", "python/fixture.py")
        self.export("python-curses", "plain.xb", "plain", "python/plain.py")
        self.export("python-curses", "empty.txt", "empty", "python/empty.py")
        for module in ("fixture.py", "plain.py", "empty.py"):
            with self.subTest(module):
                self.assert_silent(["python3", "-m", "py_compile", module], work)
                self.assert_silent(["pyflakes3", module], work)
                self.assert_silent(["pycodestyle", module], work)
        for pairs_at_end in (False, True):
            self.write("python/main.py", (PYTHON_CALLER % {"top": TOP, "pairs_at_end": pairs_at_end}).encode())
            for term in TERMS:
                what = f"python-curses under {term}" + (", PAIR_BASE past the pairs" if pairs_at_end else "")
                with self.subTest(what):
                    self.assert_draws(["python3", "main.py"], work, term, what, colours=0 if pairs_at_end else None)
        example_dir = os.path.join(work, "menu_example")
        self.write("python/menu_example/main.py",
                   self.readme_block("python", "screenwright --export python-curses menu.txt > menu.py").encode())
        self.readme_module("menu.py", example_dir)
        self.assert_silent(["pycodestyle", "main.py", "menu.py"], example_dir)
        self.assert_menu_example(["python3", "main.py"], example_dir, "README python")

    # -- go-tcell --------------------------------------------------------------

    def go_env(self):
        return {"GOPATH": "/usr/share/gocode", "GO111MODULE": "off", "GOFLAGS": "",
                "GOCACHE": os.path.join(self.dir, "go-cache")}

    def test_go_tcell(self):
        self.assertEqual(missing("go-tcell"), [], "needed for the go-tcell output")
        work = os.path.join(self.dir, "go")
        self.export("go-tcell", "fixture.xb", "fixture", "go/fixture/fixture.go")
        self.export("go-tcell", "plain.xb", "plain", "go/plain/plain.go")
        self.export("go-tcell", "empty.txt", "empty", "go/empty/empty.go")
        self.write("go/main.go", (GO_CALLER % {"top": TOP}).encode())
        self.assert_silent(["gofmt", "-l", "."], work)
        self.assert_silent(["go", "vet", ".", "./fixture", "./plain", "./empty"], work, self.go_env())
        self.run_tool(["go", "build", "-o", "main", "."], work, self.go_env())
        for term in TERMS:
            with self.subTest(term):
                self.assert_draws(["./main"], work, term, f"go-tcell under {term}")
        example_dir = os.path.join(work, "menu_example")
        self.write("go/menu_example/main.go",
                   self.readme_block("go", "screenwright --export go-tcell menu.txt > menu/menu.go").encode())
        self.readme_module("menu/menu.go", example_dir)
        self.assert_silent(["gofmt", "-l", "."], example_dir)
        self.assert_silent(["go", "vet", "."], example_dir, self.go_env())
        self.run_tool(["go", "build", "-o", "main", "."], example_dir, self.go_env())
        self.assert_menu_example(["./main"], example_dir, "README go")

    # -- rust-crossterm --------------------------------------------------------

    def test_rust_crossterm(self):
        self.assertEqual(missing("rust-crossterm"), [], "needed for the rust-crossterm output")
        work = os.path.join(self.dir, "rust")
        self.write("rust/.cargo/config.toml", self.readme_block("toml", "replace-with").encode())
        self.write("rust/Cargo.toml", self.readme_block("toml", "[dependencies]").encode())
        # The README's example is the crate's main program; the fixture's
        # caller is a second one, both built by one cargo build.
        example = self.readme_block("rust", "screenwright --export rust-crossterm menu.txt > src/menu.rs")
        self.write("rust/src/main.rs", ("#![deny(warnings)]\n" + example).encode())
        self.readme_module("src/menu.rs", work)
        self.export("rust-crossterm", "fixture.xb", "fixture", "rust/src/bin/fixture/fixture.rs")
        self.export("rust-crossterm", "plain.xb", "plain", "rust/src/bin/fixture/plain.rs")
        self.export("rust-crossterm", "empty.txt", "empty", "rust/src/bin/fixture/empty.rs")
        self.write("rust/src/bin/fixture/main.rs", (RUST_CALLER % {"top": TOP}).encode())
        for module in ("src/menu.rs", "src/bin/fixture/fixture.rs", "src/bin/fixture/plain.rs",
                       "src/bin/fixture/empty.rs"):
            with self.subTest(module):
                self.assert_silent(["rustfmt", "--check", "--edition", "2021", module], work)
        cargo_env = {"CARGO_HOME": os.path.join(self.dir, "cargo-home"),
                     "CARGO_TARGET_DIR": os.path.join(self.dir, "cargo-target")}
        self.run_tool(["cargo", "build", "--offline"], work, cargo_env)
        binaries = os.path.join(self.dir, "cargo-target", "debug")
        for term in TERMS:
            with self.subTest(term):
                self.assert_draws([os.path.join(binaries, "fixture")], work, term, f"rust-crossterm under {term}")
        self.assert_menu_example([os.path.join(binaries, "main")], work, "README rust")


if __name__ == "__main__":
    unittest.main()
