#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Recorded play in the real game under Xvfb: the game, its recordings and the simulator agree.

Run one: about 20 s of play driven by xdotool (held and tapped keys) with --record and
--dump-world. trovenza-sim on that recording must end in the dumped world byte for byte, and
--play --fast of it must dump the same world again.
Run two, beside that replay: the kept recordings level2 and continue in tests/demos/ are
played with --play --fast and must dump the worlds kept beside them.

Standard library only; the helpers are those of e2e_sdl.py.
"""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_sdl import (INTRO_S, STEP_TIMEOUT_S, Failure, Game, check_sanitizer_report,  # noqa: E402
                     escape_until_exit, find_window, game_env, log, press, run, run_folders, script_main)

DEMOS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "demos")
REPLAY_TIMEOUT_S = INTRO_S + 240  # the intro, then a fast replay, slow under sanitizers
# Level 2 reached; a hit, the game-over picture and V. (moves.rec is e2e_sdl.py's, in real time.)
KEPT = ("level2", "continue")


def hold(keys, seconds):
    run(["xdotool", "keydown", *keys])
    time.sleep(seconds)
    run(["xdotool", "keyup", *keys])


def play_by_hand():
    """About 20 s of play: moves held, shots tapped, a boost, a level key, V in case of a hit."""
    for _ in range(2):
        hold(["Right"], 1.5)
        press("space", 0.25)
        hold(["Left", "a"], 0.8)
        for _ in range(3):
            press("space", 0.25)
            time.sleep(0.2)
        hold(["Right", "space"], 1.0)
        press("v", 0.25)
        hold(["Left"], 1.2)
    press("2", 0.25)
    for _ in range(4):
        hold(["Right", "space"], 0.5)
        press("v", 0.25)
        hold(["Left"], 0.5)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def finish(game, timeout):
    status = game.wait_exit(timeout)
    check_sanitizer_report(game.name, game.stop())
    if status != 0:
        raise Failure(f"{game.name}: exit status {status}")


def last_world(sim, recording, levels):
    result = subprocess.run([sim, recording], cwd=levels, capture_output=True, timeout=60)
    if result.returncode != 0:
        raise Failure(f"trovenza-sim {recording}: status {result.returncode}: {result.stderr.decode()}")
    lines = result.stdout.splitlines(keepends=True)
    return lines[-1], len(lines) - 1


def replay_fast(binary, work, recording, name):
    dump = os.path.join(work, name + ".world.json")
    game = Game(binary, work, game_env({"SDL_AUDIODRIVER": "dummy"}), name,
                ["--play=" + recording, "--fast", "--dump-world=" + dump])
    return game, dump


def record_and_compare(binary, sim, out, work):
    log("run 1: play by hand, recorded; the simulator and a replay end in the same world")
    recording = os.path.join(out, "by_hand.rec")
    dump = os.path.join(out, "by_hand.world.json")
    game = Game(binary, work, game_env({"SDL_AUDIODRIVER": "dummy"}), "recorded play",
                ["--record=" + recording, "--dump-world=" + dump])
    try:
        find_window("FPS: ", time.monotonic() + STEP_TIMEOUT_S)
        time.sleep(max(0.0, INTRO_S + 1.0 - game.age()))
        play_by_hand()
        status = escape_until_exit(game)
        check_sanitizer_report(game.name, game.stop())
        if status != 0:
            raise Failure(f"{game.name}: exit status {status}")
    finally:
        game.stop()

    with open(recording) as f:
        text = f.read()
    header = [line for line in text.splitlines() if line.startswith("#")]
    steps = [line for line in text.splitlines() if line and not line.startswith("#")]
    if not header or not header[0].startswith("# Trovenza ") or "# level Niveles/nivel1.txt sha256 " not in text:
        raise Failure(f"recording header: {header[:2]}")
    if not text.endswith(f"\n# end {len(steps)} updates\n") or not steps[-1].endswith("ESCAPE"):
        raise Failure(f"the recording's last lines: {text.splitlines()[-2:]!r}")
    log(f"  recorded {len(steps)} updates, {sum(float(s.split()[0]) for s in steps) / 1000:.1f} s of play")

    world, updates = last_world(sim, recording, os.path.dirname(binary))
    dumped = read(dump)
    if world != dumped:
        raise Failure(f"the simulator ends elsewhere:\n  sim:  {world!r}\n  game: {dumped!r}")
    log(f"  trovenza-sim ends in the dumped world after {updates} updates")
    return recording, dumped


def replay_all(binary, out, work, by_hand, by_hand_world):
    log("run 2: --play --fast of that recording and of the kept ones, side by side")
    expected = {"by_hand": (by_hand, by_hand_world)}
    for name in KEPT:
        expected[name] = (os.path.join(DEMOS, name + ".rec"), read(os.path.join(DEMOS, name + ".world.json")))
    games = {}
    try:
        for name, (recording, _) in expected.items():
            games[name] = replay_fast(binary, work, recording, "replay_" + name)
        for name, (game, dump) in games.items():
            finish(game, REPLAY_TIMEOUT_S)
            if read(dump) != expected[name][1]:
                raise Failure(f"{name}: the replay ends elsewhere:\n  replay:   {read(dump)!r}\n"
                              f"  expected: {expected[name][1]!r}")
            log(f"  {name}: the replay dumps the expected world")
    finally:
        for game, _ in games.values():
            game.stop()


def inside_xvfb(args):
    with run_folders(args, "replay") as (binary, out, work):
        by_hand, world = record_and_compare(binary, os.path.abspath(args.sim), out, work)
        replay_all(binary, out, work, by_hand, world)


def main():
    return script_main(__file__, inside_xvfb, ("--sim", "--out"), timeout=400)


if __name__ == "__main__":
    sys.exit(main())
