#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks that every #include "..." under src/ points down the rooms' order, that each
CMake library holds the files of one room, and that the rooms' READMEs and the map in
docs/architecture.md say what MAY_INCLUDE says.

Each room may include itself and the rooms it lists below; a backend's main_*.cpp also the
rooms of MAIN_ALSO. MAY_INCLUDE and MAIN_ALSO are the one place the rules are written: the
"May include:" paragraph of each room's README and the "may include" column of the rooms' table in docs/architecture.md name the same rooms, each in backticks with
a trailing slash (`game/`, `ports/null/`), and the check fails when they do not. A library (add_library in CMakeLists.txt and the .cmake files) holds sources of one
room only; a backend's library may add the code every backend shares (src/platform/*.cpp) and
the program-wide objects (SHARED_OBJECTS). Run from anywhere:
python3 tools/checks/check_includes.py [SRC_DIR]. Prints one line per wrong include or source
and exits 1 when there is any.
"""
import pathlib
import re
import sys

# Top of the program first. The backends implement the seams declared in platform/*.h and
# call only down; each desktop or browser backend's main file (MAIN) alone calls up into the
# shell, to read the options and run the game.
BACKEND = ["render", "replay", "game", "input", "files", "platform"]
MAY_INCLUDE = {
    "sim": ["replay", "game", "input", "files", "platform", "ports/null"],
    "ports/sdl": BACKEND,
    "ports/win32": BACKEND,
    "ports/web": BACKEND,
    "ports/null": ["game", "input", "files", "platform"],
    "shell": ["render", "replay", "game", "input", "files", "platform"],
    "render": ["game", "input", "files", "platform"],
    "replay": ["game", "input", "files", "platform"],
    "game": ["input", "files"],
    "input": ["platform"],
    "files": ["platform"],
    "platform": [],
}
# The rooms a backend's main_*.cpp may include besides its room's own.
MAIN_ALSO = {"ports/sdl": ["shell"], "ports/win32": ["shell"], "ports/web": ["shell"]}
MAIN = re.compile(r"main_\w+\.cpp")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
# Constructed in one file for their order (see src/shell/README.md), and carried by each
# backend's library, which the game and the shell call into.
SHARED_OBJECTS = {"shell/globals.cpp"}
COMMAND = re.compile(r"\b(add_library|set)\s*\(([^)]*)\)", re.S)
VARIABLE = re.compile(r"\$\{(\w+)\}")


def room_of(path):
    """The room of a path relative to src/: 'ports/sdl' for a backend, else the folder."""
    parts = pathlib.PurePosixPath(path).parts
    if len(parts) < 2:
        return None
    if parts[0] == "ports" and len(parts) > 2:
        return "ports/" + parts[1]
    return parts[0]


def library_rooms(root):
    """One line for each library source outside its library's room."""
    variables = {}
    wrong = []
    files = [root / "CMakeLists.txt"] + sorted(root.glob("src/**/*.cmake"))
    for cmake in files:
        folder = cmake.parent.relative_to(root).as_posix()
        text = re.sub(r"#[^\n]*", "", cmake.read_text(encoding="utf-8"))
        for command, body in COMMAND.findall(text):
            words = body.split()
            if not words:
                continue

            def expand(word):
                if word == "${CMAKE_CURRENT_LIST_DIR}":
                    return [folder]
                match = VARIABLE.fullmatch(word)
                if match:
                    return variables.get(match.group(1), [])
                return [VARIABLE.sub(lambda m: " ".join(variables.get(m.group(1), [m.group(0)])), word)]

            values = [item for word in words[1:] for item in expand(word)]
            if command == "set":
                variables[words[0]] = values
                continue
            sources = [v for v in values if v.startswith("src/") and v.endswith((".cpp", ".c"))]
            rooms = {room_of(v[len("src/"):]) for v in sources if v[len("src/"):] not in SHARED_OBJECTS}
            backends = {room for room in rooms if room.startswith("ports/")}
            if len(rooms) > 1 and not (len(backends) == 1 and rooms <= backends | {"platform"}):
                wrong.append(f"{cmake.relative_to(root).as_posix()}: library {words[0]} holds files of "
                             f"{', '.join(sorted(rooms))}: one room a library")
    return wrong


ROOM_NAME = re.compile(r"`(?:src/)?([a-z0-9_/]+)/`")


def named_rooms(text):
    """The rooms named in backticks with a trailing slash: `ports/null/` is ports/null."""
    return set(ROOM_NAME.findall(text))


def said(rooms):
    return ", ".join(f"{room}/" for room in sorted(rooms)) or "nothing"


def stated(room):
    """What a room's README and its row of the map say it may include: its rule, and what its
    main file may include besides."""
    return set(MAY_INCLUDE[room]) | set(MAIN_ALSO.get(room, []))


def readme_rules(src):
    """One line for each room whose README's "May include:" paragraph names other rooms than
    MAY_INCLUDE does, or has none."""
    wrong = []
    for room in MAY_INCLUDE:
        readme = src / room / "README.md"
        name = f"src/{room}/README.md"
        if not readme.exists():
            wrong.append(f"{name}: missing; each room says in its README what it may include")
            continue
        text = readme.read_text(encoding="utf-8")
        start = text.find("May include:")
        if start < 0:
            wrong.append(f"{name}: no \"May include:\" paragraph")
            continue
        # The paragraph ends at a blank line or where "Must not include" begins.
        paragraph = re.split(r"\n\s*\n|Must not include", text[start:], maxsplit=1)[0]
        if named_rooms(paragraph) != stated(room):
            wrong.append(f"{name}: may include {said(named_rooms(paragraph))}; "
                         f"MAY_INCLUDE in tools/checks/check_includes.py says {said(stated(room))}")
    return wrong


def map_rules(root):
    """One line for each room whose row in docs/architecture.md's table of rooms names other
    rooms in its "may include" column than MAY_INCLUDE does, and for each room without a row."""
    doc = root / "docs" / "architecture.md"
    if not doc.exists():
        return []  # a tree without the docs (the check's own test copies only src/)
    seen = {}
    for line in doc.read_text(encoding="utf-8").splitlines():
        cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
        if len(cells) != 3 or not cells[0].startswith("`src/"):
            continue
        folder = cells[0].strip("`")[len("src/"):]
        if folder == "platform/*.h":
            rooms = ["platform"]
        else:
            braces = re.fullmatch(r"(.*)\{([^}]*)\}/?", folder)
            parts = [braces.group(1) + name for name in braces.group(2).split(",")] if braces else [folder]
            rooms = [part.rstrip("/") for part in parts]
        for room in rooms:
            seen[room] = named_rooms(cells[2])
    wrong = []
    for room in MAY_INCLUDE:
        if room not in seen:
            wrong.append(f"docs/architecture.md: no row for src/{room}/ in the table of rooms")
        elif seen[room] != stated(room):
            wrong.append(f"docs/architecture.md: src/{room}/ may include {said(seen[room])}; "
                         f"MAY_INCLUDE in tools/checks/check_includes.py says {said(stated(room))}")
    return wrong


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
        allowed = MAY_INCLUDE[room] + (MAIN_ALSO.get(room, []) if MAIN.fullmatch(file.name) else [])
        for number, line in enumerate(file.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            target = match.group(1)
            if not (src / target).exists():
                continue  # a generated header or one beside the file
            other = room_of(target)
            if other != room and other not in allowed:
                wrong.append(f"src/{relative}:{number}: {room} may not include {target} ({other})")
    libraries = library_rooms(src.parent)
    rules = readme_rules(src) + map_rules(src.parent)
    for line in wrong + libraries + rules:
        print(line)
    if wrong or libraries or rules:
        print(f"{len(wrong)} include(s) against the rooms' order, {len(libraries)} librar(y/ies) across rooms,"
              f" {len(rules)} README or map line(s) against MAY_INCLUDE; see each room's README")
        return 1
    print("includes point down, every library keeps to its room, and the READMEs and the map say so")
    return 0


if __name__ == "__main__":
    sys.exit(main())
