#!/usr/bin/env python3
"""The docs as a reader gets them: the man page rendered by man(1) shows its
JSON example with every quote, and the example is a sidecar the program
takes; --help, the README and the man page give --name the same default."""

import json
import os
import re
import shutil
import subprocess
import tempfile
import unittest

TOP = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
PAGE = os.path.join(TOP, "docs", "screenwright.1")


def rendered_page() -> str:
    if shutil.which("man") is None:
        raise AssertionError("man is not installed: install the Debian package man-db")
    env = dict(os.environ, MANWIDTH="80", MAN_KEEP_FORMATTING="0", LANG="C.UTF-8")
    r = subprocess.run(["man", "-l", PAGE], stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env,
                       timeout=60)
    assert r.returncode == 0, r.stderr.decode(errors="replace")
    # Overstrikes for bold and underline, should a pager setting ask for them.
    return re.sub(r".\x08", "", r.stdout.decode())


def words(text: str) -> str:
    return " ".join(text.split())


class Docs(unittest.TestCase):
    def test_the_sidecar_example_shows_as_json_the_program_takes(self):
        page = rendered_page()
        self.assertIn('"version"', page)
        example = page.split("as JSON:", 1)[1].strip().split("\n\n", 1)[0]
        fields = json.loads(example)   # fails on a quote the rendering lost
        self.assertEqual(fields["version"], 1)

        work = tempfile.mkdtemp(prefix="sw-docs-")
        self.addCleanup(shutil.rmtree, work, ignore_errors=True)
        with open(os.path.join(work, "menu.txt"), "w") as f:
            f.write("\r\n" * 5)
        with open(os.path.join(work, "menu.txt.fields"), "w") as f:
            f.write(example)
        r = subprocess.run([os.environ["SCREENWRIGHT"], "--export", "json", "menu.txt"], cwd=work,
                           stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=30)
        self.assertEqual((r.returncode, r.stderr), (0, b""))
        self.assertEqual(json.loads(r.stdout)["fields"], fields["fields"])

    def test_name_has_one_default_in_help_readme_and_man_page(self):
        default = "name up to its first dot"
        r = subprocess.run([os.environ["SCREENWRIGHT"], "--help"], stdout=subprocess.PIPE, timeout=30)
        help_name = r.stdout.decode().split("--name NAME", 1)[1].split("--output", 1)[0]
        self.assertIn(default, words(help_name))
        with open(os.path.join(TOP, "README.md"), encoding="utf-8") as f:
            readme = f.read()
        readme_name = readme.split("`--name NAME` names the C procedure", 1)[1].split(")", 1)[0]
        self.assertIn(default, words(readme_name))
        options = rendered_page().split("\nOPTIONS\n", 1)[1]
        page_name = options.split("--name NAME", 1)[1].split("--output", 1)[0]
        self.assertIn(default, words(page_name))


if __name__ == "__main__":
    unittest.main()
