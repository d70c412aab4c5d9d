#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Plays the game's rules through trovenza-sim and prints the script it played, one update a
line: the source of the kept recordings in this folder (play it in the game with
--play=SCRIPT --fast --record=NAME.rec to make a recording of the game itself).

  autopilot.py --sim build/trovenza-sim --levels build  --goal level2   > script.txt
  autopilot.py --sim build/trovenza-sim --levels build  --goal continue > script.txt

level2: clears level 1, dodging the aliens' shots, and plays a little of level 2.
continue: shoots without dodging until hit, waits for the game-over picture, presses V and
plays on for a few seconds.
moves: the end-to-end test's play: shots, then Right and Left in turns, V after a hit.
"""

import argparse
import json
import os
import subprocess
import sys

DT = 16


class Sim:
    def __init__(self, binary, levels):
        # Line-buffered output: one world comes back for every line sent.
        self.process = subprocess.Popen(["stdbuf", "-oL", os.path.abspath(binary), "-"], cwd=levels, text=True,
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.world = json.loads(self.process.stdout.readline())
        self.lines = []

    def step(self, keys):
        line = " ".join([str(DT)] + keys)
        self.lines.append(line)
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()
        self.world = json.loads(self.process.stdout.readline())
        return self.world

    def close(self):
        self.process.stdin.close()
        self.process.wait()


def target_x(world):
    """Where the player stands to hit the nearest living alien: the shot's box is 35..42 units
    right of the player, the aliens' boxes end 10 units left of their anchor."""
    player = world["playerX"]
    best = None
    for state, sprite, x, _y, _clock in world["aliens"]:
        if state != 0:
            continue
        centre = x - (45 if sprite == 0 else 35)
        want = centre - 38.5
        if best is None or abs(want - player) < abs(best - player):
            best = want
    return best


def danger(world):
    """-1 or +1: the side to move to, away from a shot falling onto the player; 0 when none."""
    player = world["playerX"]
    for x, y in world["enemyShots"]:
        left, right = x - 17, x - 7
        if y < 260 and right > player + 5 and left < player + 75:
            return -1 if (left + right) / 2 > player + 40 and player > 100 else 1
    return 0


def play(sim, goal):
    fired = False
    hit_at = None
    reached = None
    while True:
        world = sim.world
        if goal == "level2" and world["currentLevel"] == 2:
            if reached is None:
                reached = world["update"]
            if world["update"] > reached + 60:
                return
        if world["gameState"] != 0:
            if goal == "level2":
                sys.exit("autopilot: hit on the way to level 2; change the dodging")
            if hit_at is None:
                hit_at = world["update"]
            # V only counts once the game-over picture is up, after the explosion.
            sim.step(["V"] if world["gameState"] == 2 else [])
            continue
        if hit_at is not None:
            for _ in range(150):
                sim.step(["LEFT", "SPACE"] if len(sim.lines) % 2 else ["LEFT"])
            return
        keys = []
        side = danger(world) if goal == "level2" else 0
        want = target_x(world)
        if side:
            keys.append("LEFT" if side < 0 else "RIGHT")
        elif want is not None and abs(want - world["playerX"]) > 3:
            keys.append("LEFT" if want < world["playerX"] else "RIGHT")
        if want is not None and abs(want - world["playerX"]) < 8 and not fired:
            keys.append("SPACE")
        fired = "SPACE" in keys
        sim.step(keys)
        if len(sim.lines) > 20000:
            sys.exit("autopilot: no end in sight")


def moves(sim):
    """Two shots, then Right and Left held in turns of about 3 s for 25 s; V after each hit."""
    for keys in [[]] * 10 + [["SPACE"]] * 3 + [[]] * 30 + [["SPACE"]] * 3:
        sim.step(keys)
    while len(sim.lines) < 25000 // DT:
        if sim.world["gameState"] == 2:
            sim.step(["V"])
        else:
            sim.step(["RIGHT"] if (len(sim.lines) // 190) % 2 == 0 else ["LEFT"])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--sim", required=True)
    parser.add_argument("--levels", required=True, help="a folder holding Niveles/")
    parser.add_argument("--goal", choices=["level2", "continue", "moves"], required=True)
    args = parser.parse_args()
    sim = Sim(args.sim, args.levels)
    if args.goal == "moves":
        moves(sim)
    else:
        play(sim, args.goal)
    sim.close()
    print("\n".join(sim.lines))


if __name__ == "__main__":
    main()
