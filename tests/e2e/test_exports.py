"""--export from the command line: every format gives the bytes its
formatter gives (the format probe's own painting aside, the same screen
through --output is byte-identical to standard output); a file longer than
the screen says on standard error how many lines were not loaded; an export
to standard output makes no file or directory (strace sees no call that
could make one, and an empty TMPDIR that cannot be written stays empty)."""

import os
import shutil
import stat
import subprocess
import tempfile
import unittest

PROGRAM = os.environ["SCREENWRIGHT"]
FORMATS = ["c-conio", "c-curses", "c-ansi", "cp437-text", "text", "ansi", "svg", "html", "json"]
FORM = b"\xc9\xcd\xcd\xbb  menu\r\n\xba 1 \xba\r\n\xc8\xcd\xcd\xbc\r\n"


def run(*args, cwd, env=None):
    return subprocess.run([PROGRAM, *args], cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          stdin=subprocess.DEVNULL, env={**os.environ, **(env or {})}, timeout=30)


class Exports(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="sw-export-")
        self.addCleanup(shutil.rmtree, self.dir, ignore_errors=True)
        with open(os.path.join(self.dir, "menu.txt"), "wb") as f:
            f.write(FORM)

    def test_output_holds_what_standard_output_gets(self):
        for fmt in FORMATS:
            with self.subTest(fmt):
                out = run("--export", fmt, "menu.txt", cwd=self.dir)
                self.assertEqual((out.returncode, out.stderr), (0, b""))
                self.assertTrue(out.stdout)
                target = f"menu-{fmt}.out"
                written = run("--export", fmt, "--output", target, "--name", "menu", "menu.txt", cwd=self.dir)
                self.assertEqual((written.returncode, written.stdout, written.stderr), (0, b"", b""))
                with open(os.path.join(self.dir, target), "rb") as f:
                    self.assertEqual(f.read(), run("--export", fmt, "--name", "menu", "menu.txt",
                                                   cwd=self.dir).stdout)

    def test_c_procedure_is_export_c_conio(self):
        self.assertEqual(run("--c-procedure", "menu", "menu.txt", cwd=self.dir).stdout,
                         run("--export", "c-conio", "--name", "menu", "menu.txt", cwd=self.dir).stdout)
        self.assertTrue(run("--export", "c-conio", "menu.txt", cwd=self.dir).stdout.startswith(b"void menu ()\r\n"),
                        "the C name defaults to FILE's name up to its first dot")

    def test_lines_not_loaded_are_said_on_standard_error(self):
        with open(os.path.join(self.dir, "many.txt"), "wb") as f:
            f.write(b"".join(b"line %d\r\n" % i for i in range(30)))
        for words in (["--export", "text"], ["--c-procedure", "many"]):
            with self.subTest(words[0]):
                r = run(*words, "many.txt", cwd=self.dir)
                self.assertEqual((r.returncode, r.stderr), (0, b"screenwright: many.txt: 7 lines were not loaded\n"))
                self.assertIn(b"line 22", r.stdout)
                self.assertNotIn(b"line 23", r.stdout)

    def test_text_read_back_from_the_command_line_is_the_same_text(self):
        # Every byte a code page 437 line can hold, then the glyphs of 0x0A,
        # 0x0D and 0x1A, which only UTF-8 carries, ending rows of 80 and 79.
        cp437 = bytes(b for b in range(1, 256) if b not in (0x0A, 0x0D, 0x1A))
        with open(os.path.join(self.dir, "all.txt"), "wb") as f:
            f.write(b"".join(cp437[i:i + 64] + b"\r\n" for i in range(0, len(cp437), 64)))
        first = run("--export", "text", "all.txt", cwd=self.dir)
        self.assertEqual((first.returncode, first.stderr), (0, b""))
        text = first.stdout + ("\u2550" * 79 + "\u25d9\n\n\u2192" + "\u2551" * 77 + "\u25d9\n"
                               "\u25d9\u266a\u2192\n").encode()
        with open(os.path.join(self.dir, "all.utf8.txt"), "wb") as f:
            f.write(text)
        again = run("--export", "text", "all.utf8.txt", cwd=self.dir)
        self.assertEqual((again.returncode, again.stderr), (0, b""))
        self.assertEqual(again.stdout.decode(), text.decode())

    def test_a_bad_format_is_a_usage_error_naming_the_formats(self):
        r = run("--export", "gif", "menu.txt", cwd=self.dir)
        self.assertEqual((r.returncode, r.stdout), (2, b""))
        message = r.stderr.decode()
        self.assertTrue(message.startswith("screenwright: unknown format 'gif' (formats: "), message)
        for fmt in FORMATS:
            self.assertIn(fmt, message)

    def test_an_export_to_standard_output_makes_no_file(self):
        tmp = os.path.join(self.dir, "tmp")
        os.mkdir(tmp)
        os.chmod(tmp, stat.S_IRUSR | stat.S_IXUSR)
        self.addCleanup(os.chmod, tmp, stat.S_IRWXU)
        before = sorted(os.listdir(self.dir))
        for fmt in FORMATS:
            with self.subTest(fmt):
                r = run("--export", fmt, "menu.txt", cwd=self.dir, env={"TMPDIR": tmp})
                self.assertEqual((r.returncode, r.stderr), (0, b""))
                self.assertEqual(os.listdir(tmp), [])
                self.assertEqual(sorted(os.listdir(self.dir)), before)
        self.assertIsNotNone(shutil.which("strace"), "strace is needed: install the Debian package strace")
        log = os.path.join(self.dir, "..", os.path.basename(self.dir) + ".strace")
        self.addCleanup(lambda: os.path.exists(log) and os.remove(log))
        r = subprocess.run(["strace", "-f", "-qq", "-o", log, "-e",
                            "trace=creat,mkdir,mkdirat,link,linkat,symlink,symlinkat,rename,renameat,renameat2,"
                            "unlink,unlinkat,open,openat,openat2",
                            PROGRAM, "--export", "svg", "menu.txt"],
                           cwd=self.dir, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60,
                           # LeakSanitizer cannot run under ptrace; the sanitizer build's
                           # other checks still do.
                           env={**os.environ,
                                "ASAN_OPTIONS": os.environ.get("ASAN_OPTIONS", "") + ":detect_leaks=0"})
        self.assertEqual(r.returncode, 0, r.stderr)
        with open(log) as f:
            calls = [line for line in f if line.strip()]
        made = [c for c in calls if not c.split("(")[0].split()[-1].startswith("open")
                or "O_CREAT" in c or "O_TMPFILE" in c or "O_WRONLY" in c or "O_RDWR" in c]
        self.assertEqual(made, [], "calls that make or change files")
        self.assertTrue(any("menu.txt" in c for c in calls), "strace saw the program read FILE")


if __name__ == "__main__":
    unittest.main()
