#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""tools/checks/check_includes.py on a copy of the tree: it passes as the tree is, and fails,
naming the file, when a room's README or the map in docs/architecture.md names other rooms
than the check's table, or an include points up."""

import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[2]
CHECK = ROOT / "tools" / "checks" / "check_includes.py"


def run(tree):
    done = subprocess.run([sys.executable, str(CHECK), str(tree / "src")], capture_output=True, text=True)
    return done.returncode, done.stdout


def edit(path, old, new):
    text = path.read_text(encoding="utf-8")
    assert old in text, f"{path}: {old!r} not found"
    path.write_text(text.replace(old, new, 1), encoding="utf-8")


# what is changed, the change, and the words the check's line must hold
CASES = [
    ("src/game/README.md", "May include: `input/`", "May include: `render/`, `input/`",
     "src/game/README.md: may include files/, input/, render/"),
    ("src/shell/README.md", "`replay/`, ", "", "src/shell/README.md: may include files/, game/"),
    ("src/ports/web/README.md", "May include:", "Includes:", "src/ports/web/README.md: no \"May include:\""),
    ("docs/architecture.md", "the world, levels, player, formation, collisions, the field's size and "
     "`stepWorld`; pure C++ | `input/`, `files/`",
     "the world, levels, player, formation, collisions, the field's size and `stepWorld`; pure C++ | `input/`",
     "docs/architecture.md: src/game/ may include input/;"),
    ("src/game/world.cpp", "\n", '\n#include "render/frame.h"\n', "game may not include render/frame.h"),
    # only a backend's main calls up into the shell
    ("src/ports/sdl/events_sdl.cpp", "\n", '\n#include "shell/options.h"\n',
     "ports/sdl may not include shell/options.h"),
]


def main():
    failures = []
    with tempfile.TemporaryDirectory() as scratch:
        for name, old, new, expected in [(None, None, None, None)] + CASES:
            tree = pathlib.Path(scratch) / f"tree{len(os.listdir(scratch))}"
            shutil.copytree(ROOT / "src", tree / "src")
            shutil.copytree(ROOT / "docs", tree / "docs")
            shutil.copy(ROOT / "CMakeLists.txt", tree / "CMakeLists.txt")
            if name:
                edit(tree / name, old, new)
            code, out = run(tree)
            if name is None and code != 0:
                failures.append(f"the tree as it is: exit {code}\n{out}")
            elif name and (code != 1 or expected not in out):
                failures.append(f"{name} changed: exit {code}, expected a line with {expected!r}\n{out}")
    for failure in failures:
        print(failure)
    print(f"{len(CASES) + 1 - len(failures)} of {len(CASES) + 1} cases as expected")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
