#!/usr/bin/env python3
"""The bash completion offers after --export exactly the formats the program
has, as its own word for an unknown format names them, and narrows them by
what is typed."""

import os
import subprocess

import harness

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "completion", "screenwright")
LIBRARY = "/usr/share/bash-completion/bash_completion"


def offered(painter: str, *words: str) -> list:
    """What bash offers for the last of `words`, typed after the painter."""
    script = f'''
        . "{LIBRARY}"
        . "{SCRIPT}"
        COMP_WORDS=("$@")
        COMP_CWORD=$(($# - 1))
        COMP_LINE="$*"
        COMP_POINT=${{#COMP_LINE}}
        _screenwright "$1" "${{COMP_WORDS[COMP_CWORD]}}" "${{COMP_WORDS[COMP_CWORD-1]}}"
        printf "%s\\n" "${{COMPREPLY[@]}}"'''
    r = subprocess.run(["bash", "-c", script, "complete", painter, *words],
                       stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=30)
    assert r.returncode == 0, r
    return [w for w in r.stdout.split("\n") if w]


def main() -> None:
    assert os.path.exists(LIBRARY), "install the Debian package bash-completion (scripts/setup does)"
    painter = harness.painter()[0]
    r = subprocess.run([painter, "--export", "no-such-format", "x"], stdin=subprocess.DEVNULL,
                       capture_output=True, text=True, timeout=30)
    assert r.returncode == 2 and "(formats: " in r.stderr, r
    formats = r.stderr.split("(formats: ")[1].split(")")[0].split(", ")
    assert len(formats) > 1, formats
    got = offered(painter, "--export", "")
    assert sorted(got) == sorted(formats), (got, formats)
    got = offered(painter, "--export", "c-")
    assert sorted(got) == sorted(f for f in formats if f.startswith("c-")), got
    print("completion: ok")


if __name__ == "__main__":
    main()
