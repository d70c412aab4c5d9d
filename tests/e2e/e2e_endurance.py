#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The real game under Xvfb through a tick-count wrap, a paused replay, a storm of display
toggles and a change of the screen's size.

Run one: the boot-time clock is moved on by a preloaded shim (boottime_shift.c) so that the
32-bit tick count wraps 10 s after launch; after the wrap the game still runs its updates:
Escape, which only an update reads, ends it with status 0.
Run two: a replay of 6 s is paused with P for 3 s and the process stopped (SIGSTOP) for 3 s
more; it ends within a second of its own length plus the two pauses, not in a burst.
Run three: full screen, the screen goes from 1024 x 768 to 960 x 540 (xrandr) and the picture
is fitted to the new screen; then 300 presses of F11 and Alt+Enter come as fast as a player's
hammering, and Escape still ends the game within 2 s of the last.

Screenshots are left in the --out folder. Standard library only.
"""

import os
import signal
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e_sdl as e2e  # noqa: E402
from e2e_sdl import Failure, log  # noqa: E402

XVFB_ARGS = "-screen 0 1024x768x24 -noreset"
GATE_AFTER_FIRST_FRAME_S = 3.989  # --skip-intro: READY and GO, then play
WRAP_AFTER_LAUNCH_S = 10.0
ESCAPE_WITHIN_S = 2.0
QUIET = {"SDL_AUDIODRIVER": "dummy", "TROVENZA_STARTUP_TIMES": "1"}  # no sound is listened for


def first_frame_time(game):
    """The monotonic time of the game's first frame, as TROVENZA_STARTUP_TIMES reports it."""
    deadline = time.monotonic() + e2e.STEP_TIMEOUT_S
    while time.monotonic() < deadline:
        with open(game.stderr_path) as f:
            for line in f:
                if line.startswith("trovenza: startup frame "):
                    return float(line.split()[-1])
        time.sleep(0.1)
    raise Failure(f"{game.name}: no first frame reported")


def wait_window_gone(window, game, timeout):
    """The monotonic time at which the window disappears: kill has ended the run."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if e2e.run(["xdotool", "getwindowname", window], check=False).returncode != 0:
            return time.monotonic()
        time.sleep(0.05)
    raise Failure(f"{game.name}: the window was still there after {timeout:.0f} s")


def finish(game, expected_status=0):
    status = game.wait_exit(e2e.STEP_TIMEOUT_S)
    e2e.check_sanitizer_report(game.name, game.stop())
    if status != expected_status:
        raise Failure(f"{game.name}: exit status {status}, not {expected_status}")


def tick_wrap(binary, shim, work):
    log("run 1: the tick count wraps 10 s after launch")
    launched_boot = time.clock_gettime(time.CLOCK_BOOTTIME)
    launched = time.monotonic()
    shift_ms = (2 ** 32 - int(launched_boot * 1000) - int(WRAP_AFTER_LAUNCH_S * 1000)) % 2 ** 32
    env = e2e.game_env({**QUIET, "TROVENZA_BOOTTIME_SHIFT_MS": str(shift_ms)})
    env["LD_PRELOAD"] = shim + (":" + env["LD_PRELOAD"] if env.get("LD_PRELOAD") else "")
    game = e2e.Game(binary, work, env, "run 1", ["--window", "--skip-intro"])
    try:
        e2e.find_window("FPS: ", time.monotonic() + e2e.STEP_TIMEOUT_S)
        frame = first_frame_time(game)
        wrap = launched + WRAP_AFTER_LAUNCH_S
        if frame > wrap - 0.5:
            raise Failure("start-up took too long to see the loop start before the wrap")
        log(f"  first frame {frame - launched:.1f} s after launch, the gate {frame + GATE_AFTER_FIRST_FRAME_S - launched:.1f} s,"
            f" the wrap {WRAP_AFTER_LAUNCH_S:.1f} s")
        time.sleep(max(0.0, max(wrap, frame + GATE_AFTER_FIRST_FRAME_S) + 1.5 - time.monotonic()))
        status = e2e.escape_until_exit(game)
        if status != 0:
            raise Failure(f"Escape after the wrap ended the game with status {status}")
        log("  after the wrap the game ran on: Escape ended it with status 0")
        finish(game)
    finally:
        game.stop()


def paused_replay(binary, work):
    log("run 2: a 6 s replay paused with P for 3 s and stopped for 3 s")
    recording = os.path.join(work, "six_seconds.rec")
    with open(recording, "w") as f:
        f.write("16 RIGHT\n16 LEFT\n" * 187 + "16\n")  # 375 steps of 16 ms
    game = e2e.Game(binary, work, e2e.game_env(QUIET), "run 2",
                    ["--window", "--skip-intro", "--play=" + recording])
    try:
        window = e2e.find_window("FPS: ", time.monotonic() + e2e.STEP_TIMEOUT_S)
        frame = first_frame_time(game)
        time.sleep(max(0.0, frame + GATE_AFTER_FIRST_FRAME_S + 1.0 - time.monotonic()))
        paused = time.monotonic()
        e2e.press("p", 0.2)
        time.sleep(max(0.0, paused + 3.0 - time.monotonic()))
        resumed = time.monotonic()
        e2e.press("p", 0.2)
        if not game.running():
            raise Failure("the replay ended before the pauses were over")
        time.sleep(0.5)
        game.process.send_signal(signal.SIGSTOP)
        stopped = time.monotonic()
        time.sleep(3.0)
        game.process.send_signal(signal.SIGCONT)
        continued = time.monotonic()

        ended = wait_window_gone(window, game, 30.0)
        pauses = (resumed - paused) + (continued - stopped)
        expected = frame + GATE_AFTER_FIRST_FRAME_S + 6.0 + pauses
        log(f"  ended {ended - frame:.2f} s after the first frame; its length plus {pauses:.2f} s of pauses"
            f" is {expected - frame:.2f} s")
        if abs(ended - expected) > 1.0:
            raise Failure(f"the paused replay ended {ended - expected:+.2f} s from its length plus the pauses")
        finish(game)
    finally:
        game.stop()


def set_screen(width, height):
    name = f"{width}x{height}"
    e2e.run(["xrandr", "--newmode", name, "60", str(width), str(width + 40), str(width + 80), str(width + 160),
             str(height), str(height + 3), str(height + 8), str(height + 20), "+hsync", "+vsync"])
    e2e.run(["xrandr", "--addmode", "screen", name])
    e2e.run(["xrandr", "--output", "screen", "--mode", name])


def lit_columns(shot):
    """The first and last column of the screen's middle row that are not black."""
    width, height, rgb = shot
    row = height // 2 * width * 3
    lit = [x for x in range(width) if sum(rgb[row + x * 3: row + x * 3 + 3]) > 30]
    return (lit[0], lit[-1]) if lit else None


def screen_and_storm(binary, out, work):
    log("run 3: full screen, the screen's size changes, then a storm of display toggles")
    game = e2e.Game(binary, work, e2e.game_env(QUIET), "run 3", ["--skip-intro"])
    try:
        window = e2e.find_window("FPS: ", time.monotonic() + e2e.STEP_TIMEOUT_S)
        frame = first_frame_time(game)
        set_screen(960, 540)
        # The frame fits 960 x 540 as 720 x 540, from x = 120 to 839.
        deadline = time.monotonic() + e2e.STEP_TIMEOUT_S
        while True:
            time.sleep(0.5)
            shot = e2e.screenshot(os.path.join(out, "refitted"))
            if shot[:2] == (960, 540) and lit_columns(shot) in ((120, 839), (119, 840), (120, 840), (119, 839)):
                break
            if time.monotonic() > deadline:
                raise Failure(f"the picture was not fitted to the 960 x 540 screen: {shot[:2]}, lit {lit_columns(shot)}")
        log(f"  on the 960 x 540 screen the picture spans x = {lit_columns(shot)}")

        keys = ["F11", "alt+Return"] * 150
        started = time.monotonic()
        e2e.run(["xdotool", "key", "--delay", "12"] + keys, timeout=120)
        log(f"  {len(keys)} toggle presses in {time.monotonic() - started:.1f} s")
        time.sleep(max(0.0, frame + GATE_AFTER_FIRST_FRAME_S + 0.5 - time.monotonic()))
        pressed = time.monotonic()
        e2e.run(["xdotool", "keydown", "Escape"])
        try:
            ended = wait_window_gone(window, game, e2e.STEP_TIMEOUT_S)
        finally:
            e2e.run(["xdotool", "keyup", "Escape"], check=False)
        log(f"  Escape answered {ended - pressed:.2f} s after the storm")
        if ended - pressed > ESCAPE_WITHIN_S:
            raise Failure(f"Escape took {ended - pressed:.1f} s after the storm, more than {ESCAPE_WITHIN_S:.0f} s")
        finish(game)
    finally:
        game.stop()


def inside_xvfb(args):
    with e2e.run_folders(args, "endurance", ("xdotool", "xrandr")) as (binary, out, work):
        tick_wrap(binary, os.path.abspath(args.clock_shim), work)
        paused_replay(binary, work)
        screen_and_storm(binary, out, work)
    log(f"screenshots in {out}")


def main():
    return e2e.script_main(__file__, inside_xvfb, ("--out", "--clock-shim"), xvfb_args=XVFB_ARGS)


if __name__ == "__main__":
    sys.exit(main())
