#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A pad in the real game under Xvfb: a virtual game controller that a preloaded shim
(virtual_pad.c) plugs in and holds as this script tells it. No key is pressed but Escape to end.

Run one (full screen, a settings folder of its own, the intro played): once play begins the
pad's north button opens the options screen; down to "Saltar la intro" and south turns it on;
on the pad's page, south on "Boton izquierda" then the left shoulder, and on "Boton disparo"
then east; each kept in the settings file; north closes the screen and play goes on.
Run two (the same settings folder, --record, --dump-world): the intro is skipped; the d-pad's
left and south, the old buttons, do nothing; then in rounds (the aliens may hit the penguin,
and back plays on) the d-pad's right, as it was, takes the penguin away from the left edge it
starts at, the left shoulder moves it left and east fires. The recording replays in
trovenza-sim to the world the game dumped, and the simulator's worlds show the move and the
shot while the penguin was in play.

Standard library only; the helpers are those of e2e_sdl.py and e2e_options.py.
"""

import json
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e_sdl as e2e  # noqa: E402
from e2e_options import STEP_TIMEOUT_S, finish, settings_lines, until  # noqa: E402
from e2e_sdl import Failure, log  # noqa: E402

# The options screen's rows, from the first: the settings' page, where up from the first row
# is its last and down from there the keys' page; the pad's page follows the eight keys.
SKIP_INTRO_ROW = 3
KEY_ROWS = 8
PAD_FIRE_AFTER_LEFT = 3
# With the intro skipped play begins after READY and GO; with it, after 22 s.
SKIPPED_INTRO_LIMIT_S = 15.0
ROUNDS = 6
EXPLOSION_S = 1.6  # of the game's clock, which keeps to the wall's


class Pad:
    """The shim's script: lines appended, each taken by the game in a frame of its own."""

    def __init__(self, folder):
        self.path = os.path.join(folder, "pad.txt")
        open(self.path, "w").close()
        self.sent = 0

    def seen(self):
        try:
            with open(self.path + ".seen") as f:
                return int(f.read())
        except (OSError, ValueError):
            return -1

    def plugged_in(self, timeout):
        until("the virtual pad plugged in", lambda: self.seen() >= 0, timeout)

    def send(self, *lines):
        with open(self.path, "a") as f:
            f.write("".join(line + "\n" for line in lines))
        self.sent += len(lines)
        until(f"the game took '{lines[-1]}'", lambda: self.seen() >= self.sent)

    def tap(self, *controls):
        """Each down in one frame and up in the next: taken, the press has been read."""
        for control in controls:
            self.send(f"{control} 1", f"{control} 0")

    def hold(self, control, seconds):
        self.send(f"{control} 1")
        time.sleep(seconds)
        self.send(f"{control} 0")


def start(binary, work, config, shim, name, args=()):
    folder = os.path.join(work, name.replace(" ", "_"))
    os.mkdir(folder)
    e2e.lay_out_data(os.path.dirname(binary), folder)
    pad = Pad(folder)
    env = e2e.game_env({"SDL_AUDIODRIVER": "dummy", "XDG_CONFIG_HOME": config, "TROVENZA_VIRTUAL_PAD": pad.path})
    env["LD_PRELOAD"] = ":".join(filter(None, [env.get("LD_PRELOAD"), shim]))
    return e2e.Game(binary, folder, env, name, args), pad


def steps(path):
    return [line.split() for line in e2e.steps_of(path)] if os.path.exists(path) else []


def kept(conf, line):
    until(f"'{line}' written", lambda: line in settings_lines(conf))


def give_buttons(binary, out, work, config, shim):
    log("run 1: the intro skipped, left on the left shoulder and fire on east, with the pad")
    conf = os.path.join(config, "trovenza", "trovenza.conf")
    recording = os.path.join(work, "run1.rec")
    game, pad = start(binary, work, config, shim, "run 1", [f"--record={recording}"])
    try:
        e2e.find_window("FPS: ", time.monotonic() + STEP_TIMEOUT_S)
        pad.plugged_in(e2e.INTRO_S + STEP_TIMEOUT_S)
        until("play begins", lambda: steps(recording), e2e.INTRO_S + STEP_TIMEOUT_S)
        pad.tap("y")
        kept(conf, "options-seen = on")
        e2e.screenshot(os.path.join(out, "pad-options-open"))
        pad.tap(*["dpdown"] * SKIP_INTRO_ROW, "a")
        kept(conf, "skip-intro = on")
        pad.tap(*["dpup"] * (SKIP_INTRO_ROW + 1), *["dpdown"] * (KEY_ROWS + 1))
        pad.tap("a")  # "Boton izquierda" waits for its button
        e2e.screenshot(os.path.join(out, "pad-waits-for-a-button"))
        pad.tap("leftshoulder")
        kept(conf, "pad-left = left-shoulder")
        pad.tap(*["dpdown"] * PAD_FIRE_AFTER_LEFT, "a", "b")
        kept(conf, "pad-fire = east")
        e2e.screenshot(os.path.join(out, "pad-page"))
        held = len(steps(recording))
        pad.tap("y")
        until("play goes on", lambda: len(steps(recording)) > held)
        log("  kept: " + ", ".join(line for line in settings_lines(conf)
                                   if line.startswith(("pad-", "skip-intro"))))
        finish(game)
    finally:
        game.stop()


def worlds(sim, recording, cwd):
    """The simulator's worlds for the recording so far: the one before the first update, then
    one after each. Its whole lines only: the game may be writing the last."""
    with open(recording, "rb") as f:
        text = f.read()
    result = subprocess.run([sim, "-"], cwd=cwd, input=text[:text.rfind(b"\n") + 1], capture_output=True, timeout=60)
    if result.returncode != 0:
        raise Failure(f"trovenza-sim: status {result.returncode}: {result.stderr[-300:]!r}")
    return result.stdout.splitlines(keepends=True)


def moved_and_shot(recorded, states, since):
    """How far LEFT moved the penguin in play, and the most shots in the air after SPACE, in
    the updates from since on."""
    moved, shots = 0.0, 0
    for i in range(since, min(len(recorded), len(states) - 1)):
        held, before, after = recorded[i][1:], states[i], states[i + 1]
        if before["gameState"] != 0 or after["gameState"] != 0:
            continue  # hit: the penguin neither moves nor fires until the pad's back plays on
        if "LEFT" in held:
            moved += max(0.0, before["playerX"] - after["playerX"])
        if "SPACE" in held:
            shots = max(shots, len(after["playerShots"]))
    return moved, shots


def new_buttons_play(binary, sim, out, work, config, shim):
    log("run 2: the old buttons do nothing, the left shoulder moves left and east fires")
    conf = os.path.join(config, "trovenza", "trovenza.conf")
    for line in ("skip-intro = on", "pad-left = left-shoulder", "pad-fire = east"):
        if line not in settings_lines(conf):
            raise Failure(f"'{line}' is not in the settings file")
    recording = os.path.join(out, "pad.rec")
    dump = os.path.join(out, "pad.world.json")
    for old in (recording, dump):
        if os.path.exists(old):
            os.remove(old)
    cwd = os.path.dirname(binary)
    game, pad = start(binary, work, config, shim, "run 2", [f"--record={recording}", f"--dump-world={dump}"])
    try:
        e2e.find_window("FPS: ", time.monotonic() + STEP_TIMEOUT_S)
        shown = game.age()
        until("play begins", lambda: steps(recording), e2e.INTRO_S + STEP_TIMEOUT_S)
        began = game.age() - shown
        if began > SKIPPED_INTRO_LIMIT_S:
            raise Failure(f"play began {began:.1f} s after the first frame: the intro was not skipped")
        log(f"  play began {began:.1f} s after the first frame")
        pad.plugged_in(STEP_TIMEOUT_S)
        time.sleep(4.0)  # READY and GO: the penguin moves once they are over
        for old in ("dpleft", "a"):
            pad.hold(old, 0.6)
        old_end = len(steps(recording))
        # The aliens' shots may hit the penguin: rounds until one moved it left and one fired
        # while it was in play, each away from the left edge it starts at, and played on after.
        for round in range(1, ROUNDS + 1):
            pad.hold("dpright", 0.6)
            pad.hold("leftshoulder", 0.4)
            e2e.screenshot(os.path.join(out, "pad-moved-left"))
            pad.hold("b", 0.2)
            e2e.screenshot(os.path.join(out, "pad-fired"))
            # The game writes its recording out once a second: the next write holds the round.
            written = len(steps(recording))
            until("the round written out", lambda: len(steps(recording)) > written)
            moved, shots = moved_and_shot(steps(recording), [json.loads(w) for w in worlds(sim, recording, cwd)],
                                          old_end)
            if moved > 0 and shots > 0:
                break
            log(f"  round {round}: {moved:.0f} to the left, {shots} shots in play: back, and again")
            time.sleep(EXPLOSION_S)  # back plays on once a hit penguin's explosion is over
            pad.hold("back", 0.3)
        finish(game)
    finally:
        game.stop()

    recorded = steps(recording)
    held_before = {key for step in recorded[:old_end] for key in step[1:]}
    if held_before & {"LEFT", "SPACE"}:
        raise Failure(f"the d-pad's left or south still counts: {sorted(held_before)}")
    log(f"  {old_end} updates under the old buttons, none with LEFT or SPACE")
    seen = worlds(sim, recording, cwd)
    if seen[-1] != open(dump, "rb").read():
        raise Failure("trovenza-sim ended elsewhere than the game's dumped world")
    moved, shots = moved_and_shot(recorded, [json.loads(line) for line in seen], old_end)
    if moved <= 0 or shots == 0:
        raise Failure(f"the left shoulder moved the penguin {moved:.0f} to the left and east fired {shots} shots")
    log(f"  the left shoulder moved the penguin {moved:.0f} to the left, east fired {shots} shots; "
        "trovenza-sim ends in the dumped world")


def inside_xvfb(args):
    shim = os.path.abspath(args.pad_shim)
    with e2e.run_folders(args, "pad") as (binary, out, work):
        config = os.path.join(work, "config")
        os.mkdir(config)
        give_buttons(binary, out, work, config, shim)
        new_buttons_play(binary, os.path.abspath(args.sim), out, work, config, shim)
    log(f"screenshots in {out}")


def main():
    return e2e.script_main(__file__, inside_xvfb, ("--sim", "--out", "--pad-shim"), timeout=280)


if __name__ == "__main__":
    sys.exit(main())
