#!/usr/bin/env python3
"""Fails when a file of the source tree still holds the markers a merge
conflict leaves (a line that starts with seven '<', '=' or '>' signs).

Usage: check_merge_markers.py SOURCE_DIR
"""
import os
import re
import sys

MARKER = re.compile(rb"^(<{7}( |$)|={7}$|>{7}( |$))", re.MULTILINE)
SKIPPED = {".git", "__pycache__"}


def main(source_dir):
    found = []
    for root, dirs, files in os.walk(source_dir):
        # Build trees sit in the source dir as build, build-asan, ...
        dirs[:] = [d for d in dirs if d not in SKIPPED and not d.startswith("build")]
        for name in files:
            path = os.path.join(root, name)
            try:
                with open(path, "rb") as f:
                    data = f.read()
            except OSError:
                continue
            if b"\0" in data:
                continue
            for m in MARKER.finditer(data):
                line = data.count(b"\n", 0, m.start()) + 1
                found.append(f"{os.path.relpath(path, source_dir)}:{line}: merge conflict marker")
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
