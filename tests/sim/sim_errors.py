#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""What the simulator refuses, and how it says so: each case runs trovenza-sim in a scratch
folder (with or without Niveles/) and checks the exit status and the message. A message is
one printable line that quotes at most 60 bytes of what it complains about. Hostile scripts
(a FIFO, a device, a 3 GB file) are refused at once, and worlds that cannot be written (a
full disk, a closed output) are a failure, never an exit 0.

Usage: sim_errors.py TROVENZA_SIM ASSETS_FOLDER   (ASSETS_FOLDER holds Niveles/)
"""

import os
import shutil
import subprocess
import sys
import tempfile

TOKEN_10MB = b"x" * 10_000_000
HASH = b"0" * 64
HEADER = b"# Trovenza 1.0.0: one game update a line\n"

# name, arguments (SCRIPT stands for the script's path; folder, fifo and huge.txt are made in
# the scratch folder), script bytes, Niveles/ present, standard output (pipe, full or closed),
# exit status, texts the message must hold, worlds printed (None: not counted). A run that
# ends 0 with no text expected must print nothing on stderr.
CASES = [
    ("a folder as the script", ["folder"], None, True, "pipe", 2, [b'"folder": not a regular file'], None),
    ("a FIFO as the script", ["fifo"], None, True, "pipe", 2, [b'"fifo": not a regular file'], None),
    ("/dev/zero as the script", ["/dev/zero"], None, True, "pipe", 2, [b'"/dev/zero": not a regular file'], None),
    ("a 3 GB sparse script", ["huge.txt"], None, True, "pipe", 2, [b"line 2: longer than 4096 bytes"], None),
    ("a missing script", ["missing.txt"], None, True, "pipe", 2, [b'"missing.txt": No such file'], None),
    ("no Niveles/", ["SCRIPT"], b"16\n", False, "pipe", 2, [b"no Niveles/ folder"], None),
    ("no Niveles/ with --no-levels", ["--no-levels", "SCRIPT"], b"16\n", False, "pipe", 0,
     [b"level Niveles/nivel1.txt not read"], 2),
    ("a time step past the largest float", ["SCRIPT"], b"16\n# note\n1e999 LEFT\n", True, "pipe", 2,
     [b'line 3: time step "1e999" is too large'], None),
    ("a NUL and an escape sequence", ["SCRIPT"], b"16 LEFT\n16 A\x00\x1b[2J\n", True, "pipe", 2,
     [b"line 2: not text: byte 0x00 at column 5"], None),
    ("bytes past ASCII in a key", ["SCRIPT"], b"16 LEFT\n16 A\xc3\xa9\xff\n", True, "pipe", 2,
     [b'line 2: unknown key "A\\xc3\\xa9\\xff"'], None),
    ("a 4000-byte word", ["SCRIPT"], b"16\n" + b"x" * 4000 + b"\n", True, "pipe", 2,
     [b'line 2: malformed time step "' + b"x" * 60 + b'"... (4000 bytes)'], None),
    ("a 10 MB word", ["SCRIPT"], b"16\n" + TOKEN_10MB + b"\n", True, "pipe", 2,
     [b"line 2: longer than 4096 bytes: not a script line"], None),
    ("a last line without its newline", ["SCRIPT"], b"16 RIGHT\n16 LEFT", True, "pipe", 0, [], 3),
    ("a recording with its end line", ["SCRIPT"], HEADER + b"16\n16 LEFT\n# end 2 updates\n", True, "pipe",
     0, [], 3),
    ("a recording without its end line", ["SCRIPT"], HEADER + b"16\n16 LEFT\n", True, "pipe", 0,
     [b"warning: script.txt ends early (no end line", b"played as far as it goes, 2 updates"], 3),
    ("a recording cut in its last line", ["SCRIPT"], HEADER + b"16\n16 LEFT\n16 RI", True, "pipe", 0,
     [b"its last line, 4, is cut short and left out; played as far as it goes, 2 updates"], 3),
    ("a header naming a file outside Niveles/", ["SCRIPT"],
     HEADER + b"# level /etc/passwd sha256 " + HASH + b"\n16\n", True, "pipe", 2,
     [b"line 2: a level line names one of the game's level files"], None),
    ("a header naming the Niveles/ folder", ["SCRIPT"], HEADER + b"# level Niveles sha256 0\n16\n", True,
     "pipe", 2, [b"line 2: a level line"], None),
    ("the worlds to /dev/full", ["SCRIPT"], b"16\n", True, "full", 1,
     [b"cannot write the worlds to standard output: No space left on device"], None),
    ("the worlds to a closed standard output", ["SCRIPT"], b"16\n", True, "closed", 1,
     [b"cannot write the worlds to standard output: Bad file descriptor"], None),
    ("an unknown option", ["--fast", "SCRIPT"], b"16\n", True, "pipe", 2, [b"usage: trovenza-sim"], None),
    ("no script", [], None, True, "pipe", 2, [b"usage: trovenza-sim"], None),
    ("two scripts", ["SCRIPT", "SCRIPT"], b"16\n", True, "pipe", 2, [b"usage: trovenza-sim"], None),
]


def run_case(sim, work, args, stdout):
    """Runs the simulator with standard output a pipe, /dev/full, or closed."""
    argv = [sim] + ["script.txt" if a == "SCRIPT" else a for a in args]
    if stdout == "full":
        with open("/dev/full", "wb") as full:
            result = subprocess.run(argv, cwd=work, stdout=full, stderr=subprocess.PIPE, timeout=60)
        return result.returncode, b"", result.stderr
    closing = (lambda: os.close(1)) if stdout == "closed" else None
    result = subprocess.run(argv, cwd=work, capture_output=True, timeout=60, preexec_fn=closing)
    return result.returncode, result.stdout, result.stderr


def main():
    sim, assets = os.path.abspath(sys.argv[1]), sys.argv[2]
    failures = 0
    for name, args, script, levels, stdout, status, texts, worlds in CASES:
        with tempfile.TemporaryDirectory(prefix="trovenza_sim_errors_") as work:
            os.mkdir(os.path.join(work, "folder"))
            os.mkfifo(os.path.join(work, "fifo"))
            with open(os.path.join(work, "huge.txt"), "wb") as f:
                f.write(b"16\n")
                f.truncate(3 << 30)
            if levels:
                shutil.copytree(os.path.join(assets, "Niveles"), os.path.join(work, "Niveles"))
            if script is not None:
                with open(os.path.join(work, "script.txt"), "wb") as f:
                    f.write(script)
            returncode, out, err = run_case(sim, work, args, stdout)
        problems = []
        if returncode != status:
            problems.append(f"exit {returncode}, expected {status}")
        for text in texts:
            if text not in err:
                problems.append(f"no {text!r} in the message")
        if status == 0 and not texts and err:
            problems.append("a message where none was due")
        if worlds is not None and len(out.splitlines()) != worlds:
            problems.append(f"{len(out.splitlines())} worlds printed, expected {worlds}")
        if status != 0 and not texts[0].startswith(b"usage"):
            line = err.rstrip(b"\n")
            if b"\n" in line or len(line) > 400 or any(c < 0x20 or c >= 0x7f for c in line):
                problems.append("the message is not one short printable line")
        print(f"{'ok  ' if not problems else 'FAIL'} {name}: {err[:200]!r}")
        for problem in problems:
            print(f"     {problem}")
        failures += bool(problems)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
