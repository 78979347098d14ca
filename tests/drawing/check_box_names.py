#!/usr/bin/env python3
"""Checks unicode_box_names.h against the Unicode Character Database: each
line's character is the code page 437 byte's glyph (Python's cp437 codec)
and its name is that glyph's Unicode name (unicodedata), and the file lists
every code page 437 character whose name is a box drawing's, once.

Usage: check_box_names.py HEADER
"""
import re
import sys
import unicodedata

ENTRY = re.compile(r"^\s*\{0x([0-9A-Fa-f]{2}), U'(.)', \"([A-Z ]+)\"\},\s*$")


def main() -> int:
    failures = []
    seen = []
    with open(sys.argv[1], encoding="utf-8") as header:
        for number, line in enumerate(header, 1):
            m = ENTRY.match(line)
            if not m:
                continue
            byte = int(m.group(1), 16)
            glyph, name = m.group(2), m.group(3)
            seen.append(byte)
            want_glyph = bytes([byte]).decode("cp437")
            if glyph != want_glyph:
                failures.append(f"line {number}: 0x{byte:02X} is {want_glyph!r} in cp437, not {glyph!r}")
            if name != unicodedata.name(want_glyph, ""):
                failures.append(f"line {number}: {want_glyph!r} is named {unicodedata.name(want_glyph, '')!r}, "
                                f"not {name!r}")
    boxes = [b for b in range(256) if unicodedata.name(bytes([b]).decode("cp437"), "").startswith("BOX DRAWINGS")]
    missing = [f"0x{b:02X}" for b in boxes if b not in seen]
    extra = [f"0x{b:02X}" for b in set(seen) if b not in boxes]
    twice = [f"0x{b:02X}" for b in set(seen) if seen.count(b) > 1]
    if missing or extra or twice:
        failures.append(f"not listed: {missing}; not box drawings: {extra}; listed twice: {twice}")
    for failure in failures:
        print(failure, file=sys.stderr)
    print(f"{len(seen)} names checked, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
