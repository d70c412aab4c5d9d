#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The settings file's lock and a slow disk never stop the game's frames.

Run one: another process holds the settings folder's lock for ever. In play, M; then F1
opens the options screen, its marker moves row by row, M there mutes, and Alt+Enter makes
the window full screen with the screen drawn over it: each of these is seen on the screen,
so the frames go on while every write waits for the lock. Escape closes the screen, and a
second Escape ends the game within a second or two; the settings file is as it was, whole,
with nothing left beside it, and one warning says why.
Run two: a flush of the settings file takes 25 s (tests/e2e/slow_settings_fsync.c,
preloaded). Game A presses M, whose write then flushes, holding the lock; a second game B,
started meanwhile, presses M too, and waits for that lock. Both open the options screen
within seconds, and both end at Escape within a second or two.

Standard library only; the X server and keys come from e2e_sdl.py, the options screen's
checks from e2e_options.py beside this file.
"""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e_options as screen  # noqa: E402
import e2e_sdl as e2e  # noqa: E402
from e2e_sdl import Failure, log, run  # noqa: E402

# Wide enough for two windows side by side, so that each game has the keys when the pointer
# is over it, whatever the other does.
SCREEN_W, SCREEN_H = 1600, 768
XVFB_ARGS = f"-screen 0 {SCREEN_W}x{SCREEN_H}x24 -noreset"
FULL = ((SCREEN_W - SCREEN_H * 4 // 3) // 2, 0, (SCREEN_W + SCREEN_H * 4 // 3) // 2, SCREEN_H)  # 4:3, bars beside
STEP_TIMEOUT_S = e2e.STEP_TIMEOUT_S
READY_TO_PLAY_S = 5.0  # with --skip-intro: READY and GO, then play
SLOW_FSYNC_MS = 25000
SEEN_WITHIN_S = 8.0  # a frame on a loaded machine: far less; a frame held by the flush: 25 s
QUIT_WITHIN_S = 2.0  # the end's wait for the writes is half a second
PLAYER_FILE = "# my settings\nvolume = 80\n"

LOCK_HOLDER = """
import fcntl, os, sys, time
fd = os.open(sys.argv[1], os.O_RDONLY | os.O_DIRECTORY)
fcntl.flock(fd, fcntl.LOCK_EX)
print("held", flush=True)
while True:
    time.sleep(3600)
"""


def start(binary, work, config, name, extra_env=None, x=None):
    folder = os.path.join(work, name.replace(" ", "-"))
    os.mkdir(folder)
    e2e.lay_out_data(os.path.dirname(binary), folder)
    env = e2e.game_env({"SDL_AUDIODRIVER": "dummy", "XDG_CONFIG_HOME": config, **(extra_env or {})})
    known = set(run(["xdotool", "search", "--name", "^FPS: "], check=False).stdout.split())
    game = e2e.Game(binary, folder, env, name, ["--window", "--skip-intro"])
    deadline = time.monotonic() + STEP_TIMEOUT_S
    while time.monotonic() < deadline:
        new = [w for w in run(["xdotool", "search", "--name", "^FPS: "], check=False).stdout.split() if w not in known]
        if new:
            if x is not None:
                run(["xdotool", "windowmove", new[0], str(x), "84"])
                screen.until(f"{name} at x = {x}", lambda: screen.placement(new[0])[0] == x)
            return game, new[0]
        time.sleep(0.2)
    raise Failure(f"{name}: no window")


def point_at(window):
    """With no window manager the keys go to the window under the pointer: the pointer comes
    into it from outside (the game sees the focus come) and the focus is given to it."""
    x, y, width, height = screen.placement(window)
    run(["xdotool", "mousemove", str(SCREEN_W - 1), str(SCREEN_H - 1)])
    run(["xdotool", "mousemove", str(x + width // 2), str(y + height // 2)])
    run(["xdotool", "windowfocus", window], check=False)


def options_open_soon(game, window, out, name):
    """F1 (again while it is not seen: a tap may fall between two frames' reads), and the
    screen drawn within SEEN_WITHIN_S."""
    began = time.monotonic()
    while time.monotonic() - began < SEEN_WITHIN_S:
        screen.keys("F1")
        for _ in range(8):
            if screen.options_page_shown(e2e.screenshot(), screen.frame_of(window)):
                log(f"  {game.name}: the options screen {time.monotonic() - began:.1f} s after F1")
                return
            time.sleep(0.1)
    e2e.screenshot(os.path.join(out, name))
    raise Failure(f"{game.name}: the options screen not drawn within {SEEN_WITHIN_S:.0f} s: the frames stopped")


def quit_soon(game, frame, out, name):
    """Escape closes the screen drawn in frame (again while it is seen: a tap may fall between
    two frames' reads); Escape again, held, ends the game within QUIT_WITHIN_S."""
    if not screen.options_page_shown(e2e.screenshot(), frame):
        raise Failure(f"{game.name}: no options screen to close")
    began = time.monotonic()
    while screen.options_page_shown(e2e.screenshot(), frame):
        if time.monotonic() - began > SEEN_WITHIN_S:
            e2e.screenshot(os.path.join(out, name))
            raise Failure(f"{game.name}: Escape did not close the options screen within {SEEN_WITHIN_S:.0f} s")
        screen.keys("Escape")
    run(["xdotool", "keydown", "Escape"])
    began = time.monotonic()
    try:
        status = game.wait_exit(STEP_TIMEOUT_S)
    finally:
        run(["xdotool", "keyup", "Escape"], check=False)
    took = time.monotonic() - began
    e2e.check_sanitizer_report(game.name, game.stop())
    log(f"  {game.name}: ended {took:.2f} s after Escape, status {status}")
    if status != 0 or took > QUIT_WITHIN_S:
        raise Failure(f"{game.name}: status {status} {took:.2f} s after Escape")
    return game.stop()


def settings_folder(work, name):
    config = os.path.join(work, name)
    os.makedirs(os.path.join(config, "trovenza"))
    with open(os.path.join(config, "trovenza", "trovenza.conf"), "w") as f:
        f.write(PLAYER_FILE)
    return config, os.path.join(config, "trovenza")


def check_whole(folder):
    with open(os.path.join(folder, "trovenza.conf")) as f:
        text = f.read()
    if text != PLAYER_FILE or os.listdir(folder) != ["trovenza.conf"]:
        raise Failure(f"the settings folder: {os.listdir(folder)}, the file {text!r}")


def run_one_lock_held(binary, out, work):
    log("run 1: the settings' lock held for ever by another process")
    config, folder = settings_folder(work, "config-one")
    holder = subprocess.Popen([sys.executable, "-c", LOCK_HOLDER, folder], stdout=subprocess.PIPE, text=True)
    game = None
    try:
        if holder.stdout.readline().strip() != "held":
            raise Failure("the lock holder did not take the lock")
        game, window = start(binary, work, config, "run 1")
        point_at(window)
        time.sleep(READY_TO_PLAY_S)
        e2e.press("m", 0.3)
        options_open_soon(game, window, out, "lock-m")
        frame = screen.frame_of(window)
        screen.move_to(2, frame, out)  # Sonido: each step seen before the next
        screen.keys("m")
        screen.move_to(1, frame, out)
        log("  M in play, F1, the rows one by one, M on the screen: all drawn")
        run(["xdotool", "key", "alt+Return"])
        screen.until("full screen", lambda: screen.geometry(window) == (SCREEN_W, SCREEN_H), SEEN_WITHIN_S)
        screen.wait_for_page(out, "lock-fullscreen", FULL)
        screen.move_to(0, FULL, out)
        log("  Alt+Enter: full screen, the options screen drawn over it")
        text = quit_soon(game, FULL, out, "lock-escape")
    finally:
        if game is not None:
            game.stop()
        holder.kill()
        holder.wait()
    check_whole(folder)
    warnings = [line for line in text.splitlines() if "not written" in line]
    if len(warnings) != 1:
        raise Failure(f"one warning expected, the game said: {warnings}")
    log(f"  the file is as it was; {warnings[0]}")


def run_two_slow_disk(binary, out, work, shim):
    log(f"run 2: a flush of the settings file takes {SLOW_FSYNC_MS // 1000} s")
    config, folder = settings_folder(work, "config-two")
    slow = {"LD_PRELOAD": ":".join(filter(None, [os.environ.get("TROVENZA_E2E_PRELOAD"), shim])),
            "TROVENZA_SLOW_FSYNC_MS": str(SLOW_FSYNC_MS)}
    a = b = None
    try:
        a, window_a = start(binary, work, config, "game A", slow, x=0)
        point_at(window_a)
        time.sleep(READY_TO_PLAY_S)
        e2e.press("m", 0.3)
        flushing_since = time.monotonic()
        options_open_soon(a, window_a, out, "slow-a")
        b, window_b = start(binary, work, config, "game B", x=SCREEN_W // 2)
        point_at(window_b)
        time.sleep(READY_TO_PLAY_S)
        e2e.press("m", 0.3)  # its write waits for the lock game A's flush holds
        options_open_soon(b, window_b, out, "slow-b")
        quit_soon(b, screen.frame_of(window_b), out, "slow-b-escape")
        point_at(window_a)
        quit_soon(a, screen.frame_of(window_a), out, "slow-a-escape")
        if time.monotonic() - flushing_since > SLOW_FSYNC_MS / 1000:
            raise Failure("game A's flush was over before both games had been seen: make it longer")
    finally:
        for game in (a, b):
            if game is not None:
                game.stop()
    log("  both games drew and ended while game A's flush went on")


def inside_xvfb(args):
    with e2e.run_folders(args, "locked_settings") as (binary, out, work):
        run_one_lock_held(binary, out, work)
        run_two_slow_disk(binary, out, work, os.path.abspath(args.slow_fsync))
    log(f"screenshots in {out}")


def main():
    return e2e.script_main(__file__, inside_xvfb, ("--out", "--slow-fsync"), timeout=300,
                           xvfb_args=XVFB_ARGS)


if __name__ == "__main__":
    sys.exit(main())
