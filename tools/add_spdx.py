#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Puts the licence's SPDX line at the top of every source file, in the comment style of the
file's kind; with --check it changes nothing and names the files without one (status 1).

  tools/add_spdx.py [--check] [ROOT]          (ROOT defaults to the repository holding this file)

A file that already has an SPDX line near its top is left as it is, so running it again changes
nothing. The line goes after what must stay first: a shebang, an XML declaration, a DOCTYPE.
Data (levels, recordings, corpora, pictures, sounds, JSON) and prose (Markdown, the Debian
changelog and copyright, the Windows notes) are not sources and get none. The files looked
at are git's (tracked, and untracked but not ignored), else every file outside build folders.
"""

import argparse
import os
import subprocess
import sys

LICENCE = "GPL-3.0-or-later"
MARK = "SPDX-License-Identifier:"
NEAR_TOP = 5  # lines in which an existing SPDX line counts

SLASHES = ("// ", "")
HASH = ("# ", "")
MARKUP = ("<!-- ", " -->")
# Longest first: the first ending that matches decides.
BY_ENDING = [
    (".metainfo.xml.in", MARKUP),
    (".rc.in", SLASHES),
    (".1.in", ('.\\" ', "")),
    (".6.in", ('.\\" ', "")),
    ("CMakeLists.txt", HASH),
    ("Makefile", HASH),
    (".c", SLASHES), (".cpp", SLASHES), (".h", SLASHES), (".js", SLASHES),
    (".css", ("/* ", " */")),
    (".html", MARKUP), (".manifest", MARKUP),
    (".py", HASH), (".sh", HASH), (".cmake", HASH), (".supp", HASH), (".desktop", HASH),
    (".nsi", ("; ", "")),
]
# What must stay on the first line.
FIRST_LINES = ("#!", "<?xml", "<!DOCTYPE", "<!doctype")


def licence_of(path):
    # The AppStream metadata is given away under CC0, as the metainfo itself says.
    return "CC0-1.0" if path.endswith(".metainfo.xml.in") else LICENCE


def comment_style(path, head):
    name = os.path.basename(path)
    for ending, style in sorted(BY_ENDING, key=lambda pair: -len(pair[0])):
        if name.endswith(ending):
            return style
    if "." not in name and head.startswith(b"#!"):
        return HASH  # a script without a suffix, such as .ci/run
    return None


def with_spdx(path, data):
    """The file's bytes with its SPDX line, or None when it needs none or has one."""
    style = comment_style(path, data[:2])
    if style is None:
        return None
    bom = b"\xef\xbb\xbf" if data.startswith(b"\xef\xbb\xbf") else b""
    text = data[len(bom):].decode("utf-8", "surrogateescape")  # bytes kept as they are
    lines = text.splitlines(keepends=True)
    if any(MARK in line for line in lines[:NEAR_TOP]):
        return None
    newline = "\r\n" if lines and lines[0].endswith("\r\n") else "\n"
    spdx = f"{style[0]}{MARK} {licence_of(path)}{style[1]}{newline}"
    at = 1 if lines and lines[0].startswith(FIRST_LINES) else 0
    if at == 1 and not lines[0].endswith(("\n", "\r")):
        lines[0] += newline
    lines.insert(at, spdx)
    return bom + "".join(lines).encode("utf-8", "surrogateescape")


def files_of(root):
    listed = subprocess.run(["git", "-C", root, "ls-files", "-z", "--cached", "--others",
                             "--exclude-standard"], capture_output=True)
    if listed.returncode == 0:
        names = {name for name in listed.stdout.decode("utf-8").split("\0") if name}
        return sorted(name for name in names if os.path.isfile(os.path.join(root, name)))
    found = []
    for folder, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if d != ".git" and not d.startswith("build"))
        found += [os.path.relpath(os.path.join(folder, f), root) for f in sorted(files)]
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="change nothing; name the files without one")
    parser.add_argument("root", nargs="?", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    lacking = []
    for name in files_of(root):
        path = os.path.join(root, name)
        with open(path, "rb") as f:
            data = f.read()
        changed = with_spdx(name, data)
        if changed is None:
            continue
        lacking.append(name)
        if not args.check:
            with open(path, "r+b") as f:  # in place: the file keeps its mode
                f.write(changed)
    if args.check:
        for name in lacking:
            print(f"{name}: no '{MARK}' line at the top")
        return 1 if lacking else 0
    print(f"SPDX line added to {len(lacking)} files")
    return 0


if __name__ == "__main__":
    sys.exit(main())
