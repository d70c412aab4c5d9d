#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The game's start-up and memory against their floors, under an X server of its own.

  bench_startup.py --game build/trovenza --floor build/trovenza-floor [--what startup|memory]

startup: the game and the floor (a bare SDL program that opens the same full-screen OpenGL
window, clears it once and swaps) are started in turns, --runs times each; each reports its
steps on stderr (TROVENZA_STARTUP_TIMES=1) on the monotonic clock this script also reads.
Prints the median of each step, process start to window, window to GL context, font, level,
textures, first frame, and the ratio of the totals.

memory: the game, then the floor's loop (the same 87 textures, the quads of a frame of play),
each read from /proc at --seconds (25) into its run: peak resident memory (VmHWM) and the
ratio.

Either fails only above --max-ratio, a ceiling meant for a far slower or larger game, not for
a loaded machine. Standard library only.
"""

import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "e2e"))
import e2e_sdl  # noqa: E402

# The screen the game is tested on everywhere: the frame's own size.
XVFB_ARGS = "-screen 0 800x600x24 -noreset"
GAME_STEPS = ["window", "context", "font", "level", "textures", "frame"]
FLOOR_STEPS = ["window", "context", "frame"]
# The game uncapped, as the floor is: by default its first swap would wait for the display.
GAME_OPTIONS = ["--vsync=off"]


def bench_env():
    env = e2e_sdl.game_env({"TROVENZA_STARTUP_TIMES": "1"})
    env.pop("TROVENZA_OPTIONS", None)
    return env


def startup_once(binary, steps, options=()):
    """Starts binary in its own folder and returns {step: seconds since the start}."""
    started = time.monotonic()
    process = subprocess.Popen([binary, *options], cwd=os.path.dirname(binary), env=bench_env(),
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    seen = {}
    other = []
    try:
        for line in process.stderr:
            words = line.split()
            if len(words) == 4 and words[:2] == ["trovenza:", "startup"]:
                seen[words[2]] = float(words[3]) - started
                if words[2] == "frame":
                    break
            else:
                other.append(line.rstrip())
    finally:
        process.terminate()
        try:
            process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
    missing = [step for step in steps if step not in seen]
    if missing:
        raise e2e_sdl.Failure(f"{binary} did not report {missing}; stderr: {other[-5:]}")
    return seen


def phases(times, steps):
    """Each step's own length: from the previous step's end (the process start for the first)."""
    out, before = {}, 0.0
    for step in steps:
        out[step] = times[step] - before
        before = times[step]
    return out


def bench_startup(args):
    games, floors = [], []
    # One unmeasured run of each warms the file cache and the X server.
    startup_once(args.game, GAME_STEPS, GAME_OPTIONS)
    startup_once(args.floor, FLOOR_STEPS)
    for _ in range(args.runs):
        games.append(phases(startup_once(args.game, GAME_STEPS, GAME_OPTIONS), GAME_STEPS))
        floors.append(phases(startup_once(args.floor, FLOOR_STEPS), FLOOR_STEPS))

    def median(runs, step):
        return statistics.median(run[step] for run in runs) * 1000.0

    names = {"window": "process start to window", "context": "window to GL context",
             "font": "font", "level": "level", "textures": "textures", "frame": "first frame"}
    print(f"start-up to the first frame, median of {args.runs} interleaved runs (ms)")
    print(f"  {'step':26} {'game':>8} {'floor':>8}")
    for step in GAME_STEPS:
        floor = f"{median(floors, step):8.1f}" if step in FLOOR_STEPS else f"{'':8}"
        print(f"  {names[step]:26} {median(games, step):8.1f} {floor}")
    game_total = statistics.median(sum(run.values()) for run in games) * 1000.0
    floor_total = statistics.median(sum(run.values()) for run in floors) * 1000.0
    ratio = game_total / floor_total
    print(f"  {'total':26} {game_total:8.1f} {floor_total:8.1f}")
    print(f"ratio {ratio:.2f} (game / floor)")
    return ratio


def status_kb(pid, field):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    raise e2e_sdl.Failure(f"no {field} in /proc/{pid}/status")


def memory_once(binary, args, seconds):
    process = subprocess.Popen([binary, *args], cwd=os.path.dirname(binary), env=bench_env(),
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(seconds)
        if process.poll() is not None:
            raise e2e_sdl.Failure(f"{binary} ended early with status {process.returncode}")
        return status_kb(process.pid, "VmHWM"), status_kb(process.pid, "VmRSS")
    finally:
        process.kill()
        process.wait()


def bench_memory(args):
    game = memory_once(args.game, GAME_OPTIONS, args.seconds)
    floor = memory_once(args.floor, ["--loop"], args.seconds)
    print(f"memory {args.seconds:.0f} s into a run (MB)")
    print(f"  {'':12} {'peak':>8} {'resident':>9}")
    print(f"  {'game':12} {game[0] / 1024:8.1f} {game[1] / 1024:9.1f}")
    print(f"  {'floor':12} {floor[0] / 1024:8.1f} {floor[1] / 1024:9.1f}")
    ratio = game[0] / floor[0]
    print(f"ratio {ratio:.2f} (game / floor, peak)")
    return ratio


def inside(args):
    args.game = os.path.abspath(args.game)
    args.floor = os.path.abspath(args.floor)
    ratio = bench_startup(args) if args.what == "startup" else bench_memory(args)
    if ratio > args.max_ratio:
        raise e2e_sdl.Failure(f"ratio {ratio:.2f} above the ceiling of {args.max_ratio}")


def more_options(parser):
    parser.add_argument("--what", choices=("startup", "memory"), default="startup")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--seconds", type=float, default=25.0)
    parser.add_argument("--max-ratio", type=float, default=3.0)


if __name__ == "__main__":
    sys.exit(e2e_sdl.script_main(__file__, inside, ("--floor",), timeout=600, more_options=more_options,
                                 xvfb_args=XVFB_ARGS))
