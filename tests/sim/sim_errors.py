#!/usr/bin/env python3
"""What the simulator refuses, and how it says so: each case runs trovenza-sim in a scratch
folder (with or without Niveles/) and checks the exit status and the message. A message is
one printable line that quotes at most 60 bytes of what it complains about.

Usage: sim_errors.py TROVENZA_SIM ASSETS_FOLDER   (ASSETS_FOLDER holds Niveles/)
"""

import os
import shutil
import subprocess
import sys
import tempfile

TOKEN_10MB = b"x" * 10_000_000

# name, arguments (SCRIPT stands for the script's path), script bytes, Niveles/ present,
# exit status, texts the message must hold
CASES = [
    ("a folder as the script", ["folder"], None, True, 2, [b'"folder": it is a folder']),
    ("a missing script", ["missing.txt"], None, True, 2, [b'"missing.txt": No such file']),
    ("no Niveles/", ["SCRIPT"], b"16\n", False, 2, [b"no Niveles/ folder"]),
    ("no Niveles/ with --no-levels", ["--no-levels", "SCRIPT"], b"16\n", False, 0, []),
    ("a time step past the largest float", ["SCRIPT"], b"16\n# note\n1e999 LEFT\n", True, 2,
     [b'line 3: time step "1e999" is too large']),
    ("a NUL and an escape sequence", ["SCRIPT"], b"16 LEFT\n16 A\x00\x1b[2J\n", True, 2,
     [b"line 2: not text: byte 0x00 at column 5"]),
    ("bytes past ASCII in a key", ["SCRIPT"], b"16 LEFT\n16 A\xc3\xa9\xff\n", True, 2,
     [b'line 2: unknown key "A\\xc3\\xa9\\xff"']),
    ("a 10 MB word", ["SCRIPT"], b"16\n" + TOKEN_10MB + b"\n", True, 2,
     [b'line 2: malformed time step "' + b"x" * 60 + b'"... (10000000 bytes)']),
    ("an unknown option", ["--fast", "SCRIPT"], b"16\n", True, 2, [b"usage: trovenza-sim"]),
    ("no script", [], None, True, 2, [b"usage: trovenza-sim"]),
    ("two scripts", ["SCRIPT", "SCRIPT"], b"16\n", True, 2, [b"usage: trovenza-sim"]),
]


def main():
    sim, assets = os.path.abspath(sys.argv[1]), sys.argv[2]
    failures = 0
    for name, args, script, levels, status, texts in CASES:
        with tempfile.TemporaryDirectory(prefix="trovenza_sim_errors_") as work:
            os.mkdir(os.path.join(work, "folder"))
            if levels:
                shutil.copytree(os.path.join(assets, "Niveles"), os.path.join(work, "Niveles"))
            if script is not None:
                with open(os.path.join(work, "script.txt"), "wb") as f:
                    f.write(script)
            argv = [sim] + ["script.txt" if a == "SCRIPT" else a for a in args]
            result = subprocess.run(argv, cwd=work, capture_output=True, timeout=60)
        problems = []
        if result.returncode != status:
            problems.append(f"exit {result.returncode}, expected {status}")
        for text in texts:
            if text not in result.stderr:
                problems.append(f"no {text!r} in the message")
        if status == 2 and not texts[0].startswith(b"usage"):
            line = result.stderr.rstrip(b"\n")
            if b"\n" in line or len(line) > 400 or any(c < 0x20 or c >= 0x7f for c in line):
                problems.append("the message is not one short printable line")
        print(f"{'ok  ' if not problems else 'FAIL'} {name}: {result.stderr[:200]!r}")
        for problem in problems:
            print(f"     {problem}")
        failures += bool(problems)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
