"""The README's data-field example as a user follows it: its order.txt and
sidecar give, through --export c-curses, the declarations the README shows,
and its caller, built with the README's command, draws the form one row
down with the text in each field (seen in tmux)."""

import os
import re
import shutil
import subprocess
import tempfile
import unittest

from harness import Session
from test_c_outputs import STRICT, UTF8, curses_flags, missing_tools

README = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "README.md")


def fields_section() -> str:
    with open(README, encoding="utf-8") as f:
        return f.read().split("\n## Data fields\n", 1)[1].split("\n## ", 1)[0]


class ReadmeFields(unittest.TestCase):
    def setUp(self):
        self.assertEqual(missing_tools(), [], "needed to compile the README's caller")
        self.dir = tempfile.mkdtemp(prefix="sw-readme-fields-")
        self.addCleanup(shutil.rmtree, self.dir, ignore_errors=True)

    def write(self, name, text):
        with open(os.path.join(self.dir, name), "w", encoding="utf-8") as f:
            f.write(text)

    def test_the_example_gives_what_the_readme_shows(self):
        blocks = re.findall(r"```(\w*)\n(.*?)```", fields_section(), re.S)
        kinds = [kind for kind, _ in blocks]
        self.assertEqual(kinds, ["json", "", "c", "c"], "sidecar, order.txt, declarations, caller")
        sidecar, form, declarations, caller = (text for _, text in blocks)
        self.write("order.txt", form)
        self.write("order.txt.fields", sidecar)
        self.write("main.c", caller)

        export = subprocess.run([os.environ["SCREENWRIGHT"], "--export", "c-curses", "order.txt"],
                                cwd=self.dir, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=30)
        self.assertEqual((export.returncode, export.stderr), (0, b""))
        self.assertTrue(export.stdout.decode().endswith(declarations),
                        "the README's declarations end the export:\n" + export.stdout.decode()[-800:])
        with open(os.path.join(self.dir, "order.c"), "wb") as f:
            f.write(export.stdout)

        self.assertIn("cc -o order main.c $(pkg-config --cflags --libs ncursesw)", fields_section())
        cflags, libs = curses_flags("c-curses")
        build = subprocess.run(["gcc", "-std=c99", *STRICT, *cflags, "-o", "order", "main.c", *libs],
                               cwd=self.dir, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        self.assertEqual(build.returncode, 0, build.stdout.decode(errors="replace"))

        lines = form.splitlines()
        want = ["", "Customer: Ada Byron_", lines[1], "Total:    42.00___"]
        with Session([os.path.join(self.dir, "order")], env=UTF8, cwd=self.dir) as s:
            s.wait_until(lambda: [row.rstrip() for row in s.screen()[:4]] == want,
                         "the form one row down with the text in its fields")
            s.keys("Enter")
            self.assertEqual(s.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main()
