#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The player's own keys in the real game under Xvfb, given with real keys.

Run one (a window, --skip-intro, a settings folder of its own): F1, down to the keys' page;
Enter on "Tecla izquierda" and Z, Enter on "Tecla disparo" and Left Ctrl; both kept in the
settings file; Escape closes the screen.
Run two (the same settings folder): the arrow Left and Space held do nothing, the recording
holds no LEFT nor SPACE.
Run three (the same folder, --record, --dump-world): Z held moves left and Left Ctrl fires;
the recording holds LEFT and SPACE, and trovenza-sim and --play --fast --no-config (the
default keys) end in the world the game dumped.

Standard library only; the helpers are those of e2e_sdl.py and e2e_options.py.
"""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e_sdl as e2e  # noqa: E402
from e2e_options import (KEY_GAP_S, READY_TO_PLAY_S, STEP_TIMEOUT_S, finish, frame_of, hold,  # noqa: E402
                         keys, settings_lines, until, wait_for_page)
from e2e_sdl import Failure, log  # noqa: E402

XVFB_ARGS = "-screen 0 1024x768x24 -noreset"


def start(binary, work, config, name, args=()):
    folder = os.path.join(work, name.replace(" ", "_"))
    os.mkdir(folder)
    e2e.lay_out_data(os.path.dirname(binary), folder)
    env = e2e.game_env({"SDL_AUDIODRIVER": "dummy", "XDG_CONFIG_HOME": config})
    return e2e.Game(binary, folder, env, name, ["--window", "--skip-intro", *args]), folder


def give_keys(binary, out, work, config):
    log("run 1: Z for left and Left Ctrl for fire, given on the options screen")
    conf = os.path.join(config, "trovenza", "trovenza.conf")
    game, _ = start(binary, work, config, "run 1")
    try:
        window = e2e.find_window("FPS: ", time.monotonic() + STEP_TIMEOUT_S)
        time.sleep(READY_TO_PLAY_S + 1.0)
        keys("F1")
        wait_for_page(out, "remap-open", frame_of(window))
        keys("Up", "Down")  # up from the first row is the settings' last; down is the first key's row
        keys("Return", "z")
        until("'key-left = Z' written", lambda: "key-left = Z" in settings_lines(conf))
        keys("Down", "Down", "Down", "Return", "Control_L")
        until("'key-fire = LeftCtrl' written", lambda: "key-fire = LeftCtrl" in settings_lines(conf))
        e2e.screenshot(os.path.join(out, "remap-keys-page"))
        hold(["Escape"], 0.5)
        wait_for_page(out, "remap-closed", frame_of(window), shown=False)
        log("  both kept: " + ", ".join(line for line in settings_lines(conf) if line.startswith("key-")))
        finish(game)
    finally:
        game.stop()


def steps(path):
    return [line.split() for line in e2e.steps_of(path)]


def play_recorded(binary, work, config, name, recording, held_keys, args=()):
    """A game started with the settings kept and recorded: held_keys held three times once
    play begins, then Escape. Returns the game's folder."""
    if os.path.exists(recording):  # an earlier run's would read as play begun
        os.remove(recording)
    game, folder = start(binary, work, config, name, [f"--record={recording}", *args])
    try:
        e2e.find_window("FPS: ", time.monotonic() + STEP_TIMEOUT_S)
        until("play begins", lambda: os.path.exists(recording) and e2e.steps_of(recording),
              READY_TO_PLAY_S + STEP_TIMEOUT_S)
        for _ in range(3):
            hold(held_keys, 0.6)
            time.sleep(KEY_GAP_S)
        finish(game)
    finally:
        game.stop()
    return folder


def old_keys_do_nothing(binary, out, work, config):
    log("run 2: the arrow Left and Space are no action's now")
    recording = os.path.join(out, "old_keys.rec")
    play_recorded(binary, work, config, "run 2", recording, ["Left", "space"])
    held = {key for step in steps(recording) for key in step[1:]}
    if held & {"LEFT", "SPACE"}:
        raise Failure(f"the old keys still count: {sorted(held)}")
    log(f"  {len(steps(recording))} updates, none with LEFT or SPACE")


def new_keys_play(binary, sim, out, work, config):
    log("run 3: Z and Left Ctrl play; the recording replays with the default keys")
    recording = os.path.join(out, "new_keys.rec")
    dump = os.path.join(out, "new_keys.world.json")
    folder = play_recorded(binary, work, config, "run 3", recording, ["z", "Control_L"], [f"--dump-world={dump}"])
    held = {key for step in steps(recording) for key in step[1:]}
    if not {"LEFT", "SPACE"} <= held:
        raise Failure(f"Z and Left Ctrl did not move left and fire: {sorted(held)}")
    dumped = open(dump, "rb").read()
    result = subprocess.run([sim, recording], cwd=os.path.dirname(binary), capture_output=True, timeout=60)
    if result.returncode != 0 or result.stdout.splitlines(keepends=True)[-1] != dumped:
        raise Failure(f"trovenza-sim: status {result.returncode}, or another world than {dumped!r}")
    status, world = e2e.fast_replay(binary, folder, recording, ["--no-config"])
    if status != 0 or world != dumped:
        raise Failure(f"--play --fast with the default keys: status {status}, or another world")
    log("  LEFT and SPACE recorded; trovenza-sim and --play --fast end in the dumped world")


def inside_xvfb(args):
    with e2e.run_folders(args, "remap", ("xdotool",)) as (binary, out, work):
        config = os.path.join(work, "config")
        os.mkdir(config)
        give_keys(binary, out, work, config)
        old_keys_do_nothing(binary, out, work, config)
        new_keys_play(binary, os.path.abspath(args.sim), out, work, config)
    log(f"screenshots in {out}")


def main():
    return e2e.script_main(__file__, inside_xvfb, ("--sim", "--out"), timeout=300, xvfb_args=XVFB_ARGS)


if __name__ == "__main__":
    sys.exit(main())
