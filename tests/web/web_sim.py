#!/usr/bin/env python3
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
            for what in differ:
                a, b = {"exit status": (native.returncode, web.returncode),
                        "standard output": (native.stdout, web.stdout),
                        "standard error": (native.stderr, web.stderr)}[what]
                if isinstance(a, bytes):
                    a_lines, b_lines = a.splitlines(), b.splitlines()
                    at = next((i for i, (x, y) in enumerate(zip(a_lines, b_lines)) if x != y),
                              min(len(a_lines), len(b_lines)))
                    a, b = (text[at][:300] if at < len(text) else b"(ends)" for text in (a_lines, b_lines))
                    what += " from line %d" % (at + 1)
                failures.append("%s: %s:\n  native: %r\n  node:   %r" % (name, what, a, b))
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
