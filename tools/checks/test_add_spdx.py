#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""tools/add_spdx.py on a folder of small files of every kind: each source gets its line in its
own comment style and place, data and prose get none, bytes around the line are kept, a
second run changes nothing, and --check tells the two states apart."""

import os
import subprocess
import sys
import tempfile

TOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "add_spdx.py")
L = "SPDX-License-Identifier: GPL-3.0-or-later"

# name, before, after (None: left as it was)
CASES = [
    ("src/a.cpp", b"int a;\n", f"// {L}\nint a;\n".encode()),
    ("tools/b.py", b"#!/usr/bin/env python3\nx = 1\n", f"#!/usr/bin/env python3\n# {L}\nx = 1\n".encode()),
    (".ci/run", b"#!/usr/bin/env bash\nset -e", f"#!/usr/bin/env bash\n# {L}\nset -e".encode()),
    ("CMakeLists.txt", b"project(X)\n", f"# {L}\nproject(X)\n".encode()),
    ("web/page.css", b"body {}\n", f"/* {L} */\nbody {{}}\n".encode()),
    ("web/index.html", b"<!doctype html>\n<html>\n", f"<!doctype html>\n<!-- {L} -->\n<html>\n".encode()),
    ("dist/x.metainfo.xml.in", b'<?xml version="1.0"?>\n<c/>\n',
     b'<?xml version="1.0"?>\n<!-- SPDX-License-Identifier: CC0-1.0 -->\n<c/>\n'),
    ("dist/x.6.in", b".TH X 6\n", f'.\\" {L}\n.TH X 6\n'.encode()),
    ("dist/w.nsi", b"Name x\r\n", f"; {L}\r\nName x\r\n".encode()),
    ("src/bom.h", b"\xef\xbb\xbf#pragma once\n\xe9\n", b"\xef\xbb\xbf" + f"// {L}\n#pragma once\n".encode() + b"\xe9\n"),
    ("src/has.cpp", f"// {L}\nint b;\n".encode(), None),
    ("src/has_after_comment.cpp", b"// The rules.\n// SPDX-License-Identifier: MIT\n", None),
    ("assets/Niveles/nivel1.txt", b"1 2 3\n", None),
    ("tests/demos/a.rec", b"# Trovenza\n16\n", None),
    ("docs/a.md", b"# Doc\n", None),
    ("dist/linux/changelog.in", b"trovenza (1) unstable; urgency=low\n", None),
    ("x.json", b"{}\n", None),
    ("Zelvorantes/a.BMP", b"BM\x00\xff", None),
    ("no_suffix_data", b"plain words\n", None),
]


def run(root, *flags):
    return subprocess.run([sys.executable, TOOL, *flags, root], capture_output=True, text=True)


def main():
    failures = []
    with tempfile.TemporaryDirectory() as root:
        for name, before, _ in CASES:
            os.makedirs(os.path.dirname(os.path.join(root, name)) or root, exist_ok=True)
            with open(os.path.join(root, name), "wb") as f:
                f.write(before)
        if run(root, "--check").returncode != 1:
            failures.append("--check passed a folder of files without the line")
        for attempt in ("first run", "second run"):
            if run(root).returncode != 0:
                failures.append(f"{attempt} failed")
            for name, before, after in CASES:
                with open(os.path.join(root, name), "rb") as f:
                    got = f.read()
                if got != (after if after is not None else before):
                    failures.append(f"{attempt}: {name}: {got!r}")
        checked = run(root, "--check")
        if checked.returncode != 0:
            failures.append(f"--check after the run:\n{checked.stdout}")
    for failure in failures:
        print(f"FAILED: {failure}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
