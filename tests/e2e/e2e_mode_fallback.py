#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A switched display kept in the settings file, on a 1024 x 768 Xvfb screen that has no
800 x 600 mode (xrandr lists the screen's own size alone):

- `display = mode-switch` kept: one message saying the mode is missing, the game in the scaled
  full screen (the field over the whole 4:3 screen, not an 800 x 600 corner), status 0 at
  Escape, and the settings file as it was.
- --mode-switch given: "Modo de visualización no compatible" and status 1, as always.

The script starts its own X server through xvfb-run and re-runs itself inside it.
Screenshots are left in the --out folder. Standard library only.
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e_display  # noqa: E402
import e2e_sdl  # noqa: E402
from e2e_display import Game, Shot, MISSING, REFUSED  # noqa: E402
from e2e_sdl import Failure, log, run  # noqa: E402

SCREEN_W, SCREEN_H = 1024, 768
XVFB_ARGS = f"-screen 0 {SCREEN_W}x{SCREEN_H}x24 -noreset"


def no_switched_mode():
    modes = run(["xrandr", "-q"]).stdout
    listed = [line.split()[0] for line in modes.splitlines() if line.startswith("   ")]
    if "800x600" in listed or f"{SCREEN_W}x{SCREEN_H}" not in listed:
        raise Failure(f"the screen's modes are {listed}, not {SCREEN_W}x{SCREEN_H} without 800x600")
    log(f"  xrandr lists {listed}")


def kept_switch_starts_scaled(binary, out):
    log("display = mode-switch kept, on a screen without the mode")
    env = e2e_display.game_env()
    kept = "display = mode-switch\n"
    conf = e2e_display.keep_settings(env, kept)
    game = Game(binary, ["--skip-intro"], out, "kept-switch", env=env)
    try:
        game.wait_first_frame()
        x, y, w, h = game.wait_geometry(SCREEN_W, SCREEN_H)
        log(f"  the window {w} x {h} at ({x}, {y})")
        # From READY on the field fills the frame: scaled, the frame is the whole 4:3 screen;
        # switched, it would be 800 x 600 at the top left.
        deadline = time.monotonic() + e2e_display.STEP_TIMEOUT_S
        while True:
            time.sleep(0.5)
            shot = Shot(os.path.join(out, "kept-switch"))
            found = shot.bright_bounds(0, 0, SCREEN_W, SCREEN_H, 2)
            if e2e_display.near(found, (0, 0, SCREEN_W, SCREEN_H), 4) or time.monotonic() > deadline:
                break
        e2e_display.expect_bounds(found, (0, 0, SCREEN_W, SCREEN_H), "the field over the whole screen", slack=4)
        status = game.escape()
    finally:
        game.stop()
    if status != 0:
        raise Failure(f"Escape ended the game with status {status}")
    with open(game.stderr_path) as f:
        said = f.read()
    if said.count(MISSING) != 1 or REFUSED in said:
        raise Failure(f"not one message about the missing mode: {said!r}")
    log(f"  said once: {said.strip()}")
    e2e_display.still_kept(conf, kept)
    log("  status 0 at Escape; the settings file keeps display = mode-switch")


def inside_xvfb(args):
    binary, out = e2e_sdl.game_and_out(args)
    no_switched_mode()
    kept_switch_starts_scaled(binary, out)
    e2e_display.mode_switch_refused(binary)
    log(f"screenshots in {out}")


def main():
    return e2e_sdl.script_main(__file__, inside_xvfb, xvfb_args=XVFB_ARGS)


if __name__ == "__main__":
    sys.exit(main())
