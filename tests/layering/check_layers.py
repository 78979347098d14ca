#!/usr/bin/env python3
"""Fails when a source file includes a header from a layer above its own.

Usage: check_layers.py SOURCE_DIR      check the tree
       check_layers.py --self-test     check that an upward include is caught

Every #include of a project header (its first path part names a folder of
LAYERS) is read from each .cpp and .h of the program's folders. A file may
include headers of its own layer, of every layer its layer reaches
through LAYERS and the single headers HEADERS gives its folder; anything
else is reported as file, line and include. A file's layer is its folder,
unless FILE_LAYERS names another.
"""
import os
import re
import sys
import tempfile

# Each folder and the folders directly below it. A folder reaches everything
# below those too. "main" is the program's entry point, the only file that
# joins the editor to the terminal front-end.
LAYERS = {
    "main": ["editor", "terminal"],
    "editor": ["drawing", "screenfile"],
    "drawing": ["canvas"],
    "screenfile": ["canvas", "host"],
    # The canvas reads and writes the painting as the value formats/ declares.
    "canvas": ["window", "formats"],
    # Pure output formats over that value: nothing of the window layer, the
    # dialogs or the platform (see HEADERS).
    "formats": [],
    # The window layer reads events through the front-end's door.
    "window": ["frontend"],
    # The terminal front-end implements the door and rolls a save in
    # progress back when a signal ends the program.
    "terminal": ["frontend", "host"],
    # The headless front-end, which the tests script, implements it too.
    "headless": ["frontend"],
    # The front-end's door (machine/frontend.h): events with the mouse and
    # pastes, the clipboard, the overlay, the leave route, the rescue writer.
    # It stands on the virtual PC, which knows nothing of it.
    "frontend": ["machine"],
    # The host's files, printer and directory, beside the virtual PC.
    "host": [],
    # The virtual PC (machine/machine.h).
    "machine": [],
}

# Single headers a folder may include beside its layers: tables of constants
# that belong to a layer it may not otherwise reach.
HEADERS = {
    "formats": ["machine/cp437.h", "machine/utf8.h"],
}

# Files whose layer is not the folder they lie in.
FILE_LAYERS = {
    "editor/main.cpp": "main",
    "machine/frontend.h": "frontend",
    "machine/frontend.cpp": "frontend",
    "machine/headless.h": "headless",
    "machine/headless.cpp": "headless",
}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')


def layer_of(path):
    """The layer of a file given relative to the source dir, or None."""
    if path in FILE_LAYERS:
        return FILE_LAYERS[path]
    folder = os.path.dirname(path)
    return folder if folder in LAYERS else None


def reach(layer):
    """The layers a file of `layer` may include from, its own among them."""
    seen, todo = set(), [layer]
    while todo:
        current = todo.pop()
        if current not in seen:
            seen.add(current)
            todo.extend(LAYERS[current])
    return seen


def project_header(include, quoted, including_file, source_dir):
    """The include as a path relative to the source dir, or None for a
    system header. A quoted name without a folder that names a file beside
    the including file is that file."""
    if include.split("/")[0] in {layer.split("/")[0] for layer in LAYERS}:
        return os.path.normpath(include)
    beside = os.path.join(os.path.dirname(including_file), include)
    if quoted and os.path.exists(os.path.join(source_dir, beside)):
        return os.path.normpath(beside)
    return None


def violations(source_dir):
    found = []
    checked = 0
    # The layers of FILE_LAYERS alone are no folders.
    file_only = set(FILE_LAYERS.values())
    for layer in LAYERS:
        if layer in file_only:
            continue
        folder = os.path.join(source_dir, layer)
        if not os.path.isdir(folder):
            found.append(f"{layer}/: folder missing")
            continue
        for name in sorted(os.listdir(folder)):
            if not name.endswith((".cpp", ".h")):
                continue
            path = f"{layer}/{name}"
            own = layer_of(path)
            allowed = reach(own)
            checked += 1
            with open(os.path.join(source_dir, path), encoding="utf-8") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    include = m.group(2)
                    header = project_header(include, m.group(1) == '"', path, source_dir)
                    if header is None:
                        continue
                    if not os.path.exists(os.path.join(source_dir, header)):
                        found.append(f"{path}:{number}: #include \"{include}\": no such header")
                        continue
                    theirs = layer_of(header)
                    if header in HEADERS.get(own, []):
                        continue
                    if theirs is None or theirs not in allowed:
                        found.append(f"{path}:{number}: #include \"{include}\": "
                                     f"{own} may not include from {theirs or os.path.dirname(header)}")
    if checked == 0:
        found.append("no source files found")
    return found


def self_test():
    """A tree with two includes up, two sideways and two from the pure formats
    (one past the header they may take) must give exactly those six."""
    files = {
        "machine/machine.h": "#pragma once\n",
        "machine/frontend.h": '#include "machine/machine.h"\n',
        "machine/services.cpp": '#include "machine/machine.h"\n#include "frontend.h"\n',
        "machine/headless.cpp": '#include "machine/headless.h"\n#include "machine/frontend.h"\n',
        "machine/headless.h": '#include "machine/frontend.h"\n',
        "window/window.h": '#include "machine/frontend.h"\n#include "machine/machine.h"\n',
        "canvas/canvas.h": '#include "window/window.h"\n',
        "drawing/drawing.h": '#include "canvas/canvas.h"\n',
        "drawing/box.cpp": '#include <vector>\n#include "drawing/drawing.h"\n#include "editor/editor.h"\n',
        "screenfile/screenfile.h": '#include "canvas/canvas.h"\n',
        "screenfile/ascii.cpp": '#include <cstring>\n#include "screenfile.h"\n  #  include "drawing/drawing.h"\n',
        "editor/editor.h": '#include "drawing/drawing.h"\n#include "screenfile/screenfile.h"\n',
        "editor/main.cpp": '#include "editor/editor.h"\n#include "terminal/terminal.h"\n',
        "terminal/terminal.h": "#pragma once\n",
        "terminal/terminal.cpp": '#include "terminal/terminal.h"\n#include "machine/machine.h"\n',
        "host/host.h": "#pragma once\n",
        "screenfile/dialogs.cpp": '#include "host/host.h"\n',
        "window/output.cpp": '#include "window/window.h"\n#include "host/host.h"\n',
        "machine/cp437.h": "#pragma once\n",
        "formats/formats.h": '#include "machine/cp437.h"\n#include "machine/machine.h"\n',
        "formats/svg.cpp": '#include "formats/formats.h"\n#include "window/window.h"\n',
    }
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                f.write(text)
        got = violations(root)
    want = [
        'drawing/box.cpp:3: #include "editor/editor.h": drawing may not include from editor',
        'screenfile/ascii.cpp:3: #include "drawing/drawing.h": screenfile may not include from drawing',
        'formats/formats.h:2: #include "machine/machine.h": formats may not include from machine',
        'formats/svg.cpp:2: #include "window/window.h": formats may not include from window',
        'window/output.cpp:2: #include "host/host.h": window may not include from host',
        'machine/services.cpp:2: #include "frontend.h": machine may not include from frontend',
    ]
    if got != want:
        print("self-test: expected\n  " + "\n  ".join(want) + "\ngot\n  " + "\n  ".join(got))
        return 1
    print("self-test: the upward, the sideways and the formats' includes were reported, nothing else")
    return 0


def main(argv):
    if argv[1:] == ["--self-test"]:
        return self_test()
    if len(argv) != 2:
        print(__doc__)
        return 2
    found = violations(argv[1])
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} include(s) against the layering")
        return 1
    print("every include points to the file's own layer or one below it")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
