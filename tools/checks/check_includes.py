#!/usr/bin/env python3
"""Checks that every #include "..." under src/ points down the rooms' order.

Each room may include itself and the rooms it lists below; a room's README says the same in
words. Run from anywhere: python3 tools/checks/check_includes.py [SRC_DIR]. Prints one line
per wrong include and exits 1 when there is any.
"""
import pathlib
import re
import sys

# Top of the program first. The backends are each platform's program: they implement the
# seams declared in platform/*.h and call into the shell.
BACKEND = ["shell", "render", "replay", "game", "input", "files", "platform"]
MAY_INCLUDE = {
    "sim": ["replay", "game", "input", "files", "platform", "platform/null"],
    "platform/sdl": BACKEND,
    "platform/win32": BACKEND,
    "platform/web": BACKEND,
    "platform/null": ["game", "input", "files", "platform"],
    "shell": ["render", "replay", "game", "input", "files", "platform"],
    "render": ["game", "input", "files", "platform"],
    "replay": ["game", "input", "files", "platform"],
    "game": ["input", "files"],
    "input": ["platform"],
    "files": ["platform"],
    "platform": [],
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def room_of(path):
    """The room of a path relative to src/: 'platform/sdl' for a backend, else the folder."""
    parts = pathlib.PurePosixPath(path).parts
    if len(parts) < 2:
        return None
    if parts[0] == "platform" and len(parts) > 2:
        return "platform/" + parts[1]
    return parts[0]


def main():
    src = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[2] / "src")
    wrong = []
    for file in sorted(src.rglob("*")):
        if file.suffix not in (".cpp", ".h", ".c"):
            continue
        relative = file.relative_to(src).as_posix()
        room = room_of(relative)
        if room not in MAY_INCLUDE:
            wrong.append(f"{relative}: not in any room ({', '.join(MAY_INCLUDE)})")
            continue
        for number, line in enumerate(file.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            target = match.group(1)
            if not (src / target).exists():
                continue  # a generated header or one beside the file
            other = room_of(target)
            if other != room and other not in MAY_INCLUDE[room]:
                wrong.append(f"src/{relative}:{number}: {room} may not include {target} ({other})")
    for line in wrong:
        print(line)
    if wrong:
        print(f"{len(wrong)} include(s) against the rooms' order; see each room's README")
        return 1
    print("includes point down: every room keeps to its order")
    return 0


if __name__ == "__main__":
    sys.exit(main())
