#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The rules built for WebAssembly give the same worlds as the native build.

Runs the simulator built for node (trovenza-sim.js, reading files straight from the disk) and
the native trovenza-sim side by side on the kept recordings and the simulator's scripts, good
and bad, and on the command lines that fail: standard output, standard error and exit status
must be the same bytes. The recordings include level changes, a death, game over and a
continue, so the float arithmetic, the formation's random generator and the level files are
all exercised.

usage: web_sim.py NODE WEB_SIM_JS NATIVE_SIM SOURCE_DIR
"""
import glob
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

SHORT_SCRIPT = b"# from standard input\n16 RIGHT SPACE\n16\n\n33 LEFT A\n100 2\n"


def cases(source):
    """(name, arguments, standard input, folder): 'levels' is a folder holding Niveles/,
    'empty' one without it."""
    scripts = sorted(glob.glob(os.path.join(source, "tests", "demos", "*.rec")) +
                     glob.glob(os.path.join(source, "tests", "sim", "golden", "*.txt")))
    table = [(os.path.basename(s), [s], None, "levels") for s in scripts]
    sweep = os.path.join(source, "tests", "sim", "golden", "sweep.txt")
    return table + [
        ("standard input", ["-"], SHORT_SCRIPT, "levels"),
        ("--no-levels", ["--no-levels", sweep], None, "empty"),
        ("no Niveles/ here", [sweep], None, "empty"),
        ("missing script", ["no-such-script.txt"], None, "levels"),
        ("script is a folder", ["Niveles"], None, "levels"),
        ("no arguments", [], None, "levels"),
    ]


def run(command, stdin, cwd):
    began = time.monotonic()
    result = subprocess.run(command, input=stdin or b"", cwd=cwd, capture_output=True, timeout=300)
    return result, time.monotonic() - began


def tail(text, lines=3):
    """The last lines of a program's output and its first line naming an error, each cut to
    200 bytes (node's report of an uncaught error quotes a whole line of minified code)."""
    all_lines = text.strip().splitlines()
    named = [line for line in all_lines[:-lines] if b"Error" in line][:1]
    return [line[:200] for line in named + all_lines[-lines:]] or [b"(nothing)"]


def difference(native, web):
    """The first line of standard output where the two differ, and how each ended."""
    out_a, out_b = native.stdout.splitlines(), web.stdout.splitlines()
    at = next((i for i, (a, b) in enumerate(zip(out_a, out_b)) if a != b), min(len(out_a), len(out_b)))
    text = ["  standard output from line %d:" % (at + 1)]
    for who, lines in (("native", out_a), ("node", out_b)):
        text.append("    %-6s %r" % (who, lines[at][:300] if at < len(lines) else b"(ends)"))
    for who, result in (("native", native), ("node", web)):
        text.append("  %s: exit %d, standard error ends:" % (who, result.returncode))
        text += ["    %r" % line for line in tail(result.stderr)]
    return "\n".join(text)


def main():
    node, web_sim, native_sim, source = sys.argv[1:4] + [os.path.abspath(sys.argv[4])]
    for path in (web_sim, native_sim):
        if not os.path.isfile(path):
            print("FAIL no %s" % path, file=sys.stderr)
            return 1
    work = tempfile.mkdtemp(prefix="trovenza-web-sim-")
    folders = {"levels": os.path.join(work, "levels"), "empty": os.path.join(work, "empty")}
    shutil.copytree(os.path.join(source, "assets", "Niveles"), os.path.join(folders["levels"], "Niveles"))
    os.makedirs(folders["empty"])
    failures, seen_levels, seen_states = [], set(), set()
    try:
        for name, args, stdin, folder in cases(source):
            native, native_s = run([os.path.abspath(native_sim)] + args, stdin, folders[folder])
            web, web_s = run([node, os.path.abspath(web_sim)] + args, stdin, folders[folder])
            differ = [what for what, a, b in (("exit status", native.returncode, web.returncode),
                                              ("standard output", native.stdout, web.stdout),
                                              ("standard error", native.stderr, web.stderr)) if a != b]
            print("%-22s exit %d, %5d lines: %s (native %.2f s, node %.2f s)"
                  % (name, native.returncode, native.stdout.count(b"\n"), ", ".join(differ) + " differ" if differ else "same",
                     native_s, web_s), flush=True)
            if differ:
                failures.append("%s: %s differ\n%s" % (name, ", ".join(differ), difference(native, web)))
            if native.returncode == 0 and folder == "levels":
                for line in native.stdout.splitlines():
                    world = json.loads(line)
                    seen_levels.add(world["currentLevel"])
                    seen_states.add(world["gameState"])
    finally:
        shutil.rmtree(work, ignore_errors=True)
    # The comparison is only as good as the play it covers.
    if max(seen_levels, default=1) < 2 or not {1, 2} <= seen_states:
        failures.append("the scripts reach levels %s and game states %s: no level change or no death"
                        % (sorted(seen_levels), sorted(seen_states)))
    for failure in failures:
        print("FAIL " + failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
