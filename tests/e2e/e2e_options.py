#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The options screen in the real game under Xvfb, driven with real keys.

Run one (full screen, --skip-intro --record --dump-world, a settings folder of its own): F1
opens the screen over a picture that stands still; the arrows and Enter set the volume to
70, the sound off, skip-intro on and the display to a window, which it becomes at once;
Escape, held, closes the screen and the game plays on; F1 opens and closes it again; each
change is in the settings file. The recording made across both openings ends, in the
simulator and in --play --fast, in the world the game dumped.
Run two (the same recording, --play in real time): the screen held open in the middle of the
replay changes nothing of where it ends.
Run three (no options, the same settings folder): the game starts in a window, skips the
intro and is muted: the sound-off mark shows early in play and is gone after it; M brings
the sound back at the volume of 70 chosen in run one.

Screenshots are left in the --out folder. Standard library only; the X server, screenshots
and keys come from e2e_sdl.py beside this file.
"""

import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e_sdl as e2e  # noqa: E402
from e2e_sdl import Failure, log, press, run  # noqa: E402

SCREEN_W, SCREEN_H = 1024, 768  # larger than the window, so that full screen shows
XVFB_ARGS = f"-screen 0 {SCREEN_W}x{SCREEN_H}x24 -noreset"
STEP_TIMEOUT_S = e2e.STEP_TIMEOUT_S
READY_TO_PLAY_S = 4.0  # with --skip-intro: READY and GO, then play
# A key counts when a frame sees it down after one that saw it up: on a loaded machine a
# frame of the software renderer can take a few tenths of a second, so taps come this far apart.
KEY_GAP_S = 0.6


def until(what, check, timeout=STEP_TIMEOUT_S):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if check():
            return
        time.sleep(0.1)
    raise Failure("never: " + what)


def placement(window):
    found = dict(re.findall(r"(\w+)=(\d+)", run(["xdotool", "getwindowgeometry", "--shell", window]).stdout))
    return int(found["X"]), int(found["Y"]), int(found["WIDTH"]), int(found["HEIGHT"])


def geometry(window):
    return placement(window)[2:]


def frame_of(window):
    """Where the window's picture is on the screen: (x0, y0, x1, y1)."""
    x, y, width, height = placement(window)
    return x, y, x + width, y + height


def count(shot, box, test):
    """How many pixels of box (x0, y0, x1, y1, rows from the top) pass test(r, g, b)."""
    width, _, data = shot
    x0, y0, x1, y1 = box
    return sum(1 for y in range(y0, y1) for x in range(x0, x1)
               if test(data[(y * width + x) * 3], data[(y * width + x) * 3 + 1], data[(y * width + x) * 3 + 2]))


def page_blue(r, g, b):
    return r < 12 and g < 12 and 20 <= b <= 45


def yellow(r, g, b):
    return r > 200 and g > 170 and b < 90


def white(r, g, b):
    return r > 220 and g > 220 and b > 220


def red(r, g, b):
    return r > 200 and g < 80 and b < 80


def options_page_shown(shot, frame):
    """The page covers the frame (x0, y0, x1, y1 on the screen) in its dark blue, with the
    yellow title along its top."""
    x0, y0, x1, y1 = frame
    area = (x1 - x0) * (y1 - y0)
    step = 4  # every fourth pixel of every fourth row is enough to tell
    width, _, data = shot
    blue = sum(1 for y in range(y0, y1, step) for x in range(x0, x1, step)
               if page_blue(*data[(y * width + x) * 3:(y * width + x) * 3 + 3]))
    title_rows = (y0, y0 + (y1 - y0) * 12 // 100)
    title = count(shot, (x0, title_rows[0], x1, title_rows[1]), yellow)
    return blue * step * step > area * 0.7 and title > 50


FULL = (0, 0, SCREEN_W, SCREEN_H)


def wait_for_page(out, name, frame, shown=True):
    deadline = time.monotonic() + STEP_TIMEOUT_S
    while True:
        shot = e2e.screenshot()
        if options_page_shown(shot, frame) == shown:
            e2e.screenshot(os.path.join(out, name))
            return shot
        if time.monotonic() > deadline:
            e2e.screenshot(os.path.join(out, name))
            raise Failure(f"{name}: the options screen is {'not ' if shown else ''}shown")
        time.sleep(0.1)


def keeps_moving(out, name):
    """Two screenshots half a second apart differ: the aliens march. A player who was hit
    sits on the still game-over picture; V plays on."""
    for _ in range(3):
        a = e2e.screenshot(os.path.join(out, name + "-a"))
        time.sleep(0.5)
        b = e2e.screenshot(os.path.join(out, name + "-b"))
        if a[2] != b[2]:
            return True
        log("  the picture stood still; the player may have been hit: V and again")
        time.sleep(1.6)
        press("v", 0.3)
    return False


def keys(*names):
    """Taps, each far shorter than a frame, with a pause between them as a player's."""
    for name in names:
        run(["xdotool", "key", "--delay", "0", name])
        time.sleep(KEY_GAP_S)


# The settings' rows the desktop shows, sharing the room eight would have at 28 units apart.
ROWS_SHOWN = 10
ROW_STEP = 224 / ROWS_SHOWN


def selected_row(frame):
    """The row the yellow marker stands at, or None: the frame (x0, y0, x1, y1) on the screen
    shows the 800 x 600 picture, whose row i has its marker at x 36, baseline y 510 - ROW_STEP i."""
    x0, y0, x1, y1 = frame
    scale = (x1 - x0) / 800
    shot = e2e.screenshot()
    for row in range(ROWS_SHOWN):
        top = round(600 - (510 - ROW_STEP * row) - 14)
        box = (x0 + int(36 * scale), y0 + int(top * scale), x0 + int(48 * scale), y0 + int((top + 16) * scale))
        if count(shot, box, yellow) > 8:
            return row
    return None


def move_to(row, frame, out):
    """Down (or up) one tap at a time, each seen on the screen before the next: a loaded
    machine may draw a frame only every few tenths of a second."""
    deadline = time.monotonic() + STEP_TIMEOUT_S
    while time.monotonic() < deadline:
        at = selected_row(frame)
        if at == row:
            return
        if at is None:
            time.sleep(0.1)
            continue
        keys("Down" if at < row else "Up")
        moved = time.monotonic() + STEP_TIMEOUT_S / 4
        while selected_row(frame) == at and time.monotonic() < moved:
            time.sleep(0.1)
    e2e.screenshot(os.path.join(out, "row-not-reached"))
    raise Failure(f"the marker never reached row {row} (at {selected_row(frame)})")


def change(key, conf, line):
    """One tap that changes the selected row, seen in the settings file before the next."""
    keys(key)
    until(f"'{line}' written", lambda: line in settings_lines(conf))
    time.sleep(KEY_GAP_S)  # written as the frame that saw the key began: let it and the next pass


def hold(names, seconds):
    run(["xdotool", "keydown", *names])
    time.sleep(seconds)
    run(["xdotool", "keyup", *names])


def settings_lines(path):
    with open(path) as f:
        return f.read().splitlines()


def finish(game):
    status = e2e.escape_until_exit(game)
    e2e.check_sanitizer_report(game.name, game.stop())
    if status != 0:
        raise Failure(f"{game.name}: exit status {status}")


def run_one_changes_kept_and_replayed(binary, sim, out, work, config):
    log("run 1: F1 in full screen; volume, sound, intro and display changed; the recording replays")
    folder = os.path.join(work, "one")
    os.mkdir(folder)
    e2e.lay_out_data(os.path.dirname(binary), folder)
    recording = os.path.join(out, "across_options.rec")
    dump = os.path.join(out, "across_options.world.json")
    for old in (recording, dump):  # an earlier run's would read as play begun
        if os.path.exists(old):
            os.remove(old)
    env = e2e.game_env({"SDL_AUDIODRIVER": "dummy", "XDG_CONFIG_HOME": config})
    game = e2e.Game(binary, folder, env, "run 1", ["--skip-intro", f"--record={recording}", f"--dump-world={dump}"])
    conf = os.path.join(config, "trovenza", "trovenza.conf")
    try:
        window = e2e.find_window("FPS: ", time.monotonic() + STEP_TIMEOUT_S)
        until("full screen", lambda: geometry(window) == (SCREEN_W, SCREEN_H))
        # Play has begun once the recording holds an update (it is flushed every second).
        until("play begins", lambda: os.path.exists(recording) and e2e.steps_of(recording),
              READY_TO_PLAY_S + STEP_TIMEOUT_S)
        hold(["Right"], 0.6)
        keys("space")

        keys("F1")
        wait_for_page(out, "open-fullscreen", FULL)
        a = e2e.screenshot()
        time.sleep(1.0)
        if e2e.screenshot()[2] != a[2]:
            raise Failure("F1: the picture under the options screen kept changing")
        log("  F1: the options screen, standing still for a second")

        # The rows: display, volume, sound, skip the intro, ...
        move_to(1, FULL, out)
        for line in ("volume = 90", "volume = 80", "volume = 70"):
            change("Left", conf, line)
        move_to(2, FULL, out)
        change("Return", conf, "mute = on")
        move_to(3, FULL, out)
        change("Right", conf, "skip-intro = off")  # this run was started with --skip-intro
        change("Right", conf, "skip-intro = on")
        move_to(0, FULL, out)
        change("Left", conf, "display = window")  # from full screen to a window
        until("a window at once", lambda: geometry(window) == (800, 600))
        framed = frame_of(window)
        wait_for_page(out, "open-window", framed)
        log("  volume 70, sound off, intro skipped and a window: in effect and in the file")

        hold(["Escape"], 0.5)  # held well past a frame: it must not quit once the screen is shut
        wait_for_page(out, "closed-escape", framed, shown=False)
        if not game.running() or not keeps_moving(out, "after-escape"):
            raise Failure("Escape: the game did not play on after the options screen closed")
        log("  Escape closed the screen; the game plays on")

        hold(["Left", "space"], 0.6)
        keys("F1")
        wait_for_page(out, "open-again", framed)
        time.sleep(0.5)
        keys("F1")
        wait_for_page(out, "closed-f1", framed, shown=False)
        hold(["Right"], 1.5)
        hold(["Left", "space"], 1.5)  # the replay below needs a few seconds of play after the screen
        log("  F1 opened and closed it again")
        finish(game)
    finally:
        game.stop()

    lines = settings_lines(conf)
    for line in ("volume = 70", "mute = on", "skip-intro = on", "display = window"):
        if line not in lines:
            raise Failure(f"the settings file lacks '{line}': {lines}")

    result = subprocess.run([sim, recording], cwd=os.path.dirname(binary), capture_output=True, timeout=60)
    if result.returncode != 0:
        raise Failure(f"trovenza-sim: status {result.returncode}: {result.stderr.decode()}")
    dumped = open(dump, "rb").read()
    if result.stdout.splitlines(keepends=True)[-1] != dumped:
        raise Failure(f"the simulator ends elsewhere:\n  sim:  {result.stdout.splitlines()[-1]!r}\n  game: {dumped!r}")
    log(f"  trovenza-sim ends in the world the game dumped ({len(e2e.steps_of(recording))} updates)")

    status, world = e2e.fast_replay(binary, folder, recording)
    if status != 0 or world != dumped:
        raise Failure(f"--play --fast: status {status}, or another world")
    log("  --play --fast ends in the same world")
    return recording, dumped


def run_two_replay_held_by_the_screen(binary, out, work, recording, dumped):
    log("run 2: --play in real time, the options screen held open in its middle")
    folder = os.path.join(work, "two")
    os.mkdir(folder)
    e2e.lay_out_data(os.path.dirname(binary), folder)
    replay_dump = os.path.join(folder, "real-time.world.json")
    game = e2e.Game(binary, folder, e2e.game_env({"SDL_AUDIODRIVER": "dummy"}), "replay",
                    ["--skip-intro", "--window", f"--play={recording}", f"--dump-world={replay_dump}"])
    try:
        window = e2e.find_window("FPS: ", time.monotonic() + STEP_TIMEOUT_S)
        time.sleep(READY_TO_PLAY_S + 1.0)  # READY and GO from about the first frame, then a second of play
        # F1 counts once play has begun; a slow start-up may still show GO: again until it opens.
        for _ in range(10):
            keys("F1")
            deadline = time.monotonic() + 1.5
            while time.monotonic() < deadline and not options_page_shown(e2e.screenshot(), frame_of(window)):
                time.sleep(0.1)
            if options_page_shown(e2e.screenshot(), frame_of(window)) or not game.running():
                break
        wait_for_page(out, "replay-open", frame_of(window))
        time.sleep(2.0)
        keys("F1")
        wait_for_page(out, "replay-closed", frame_of(window), shown=False)
        status = game.wait_exit(STEP_TIMEOUT_S + 60)
        e2e.check_sanitizer_report(game.name, game.stop())
    finally:
        game.stop()
    if status != 0 or open(replay_dump, "rb").read() != dumped:
        raise Failure(f"--play held by the options screen: status {status}, or another world")
    log("  the replay held by the screen ends in the same world")


def run_three_next_start(binary, out, work, config):
    log("run 3: the next start takes the changes: a window, no intro, muted with its mark, volume 70")
    folder = os.path.join(work, "three")
    os.mkdir(folder)
    shot_samples = e2e.lay_out_data(os.path.dirname(binary), folder)
    capture = os.path.join(folder, "audio.raw")
    env = e2e.game_env({"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": capture, "XDG_CONFIG_HOME": config})
    game = e2e.Game(binary, folder, env, "run 3")
    try:
        window = e2e.find_window("FPS: ", time.monotonic() + STEP_TIMEOUT_S)
        if geometry(window) != (800, 600):
            raise Failure(f"the next start: {geometry(window)}, not the 800 x 600 window")
        # The speaker's white box and the red cross, in the window's top right corner.
        x, y, _, _ = frame_of(window)
        speaker, cross = (x + 760, y + 21, x + 768, y + 29), (x + 778, y + 19, x + 788, y + 31)
        marked = None
        deadline = time.monotonic() + READY_TO_PLAY_S + STEP_TIMEOUT_S
        while marked is None and time.monotonic() < deadline:
            shot = e2e.screenshot()
            if count(shot, speaker, white) >= 48 and count(shot, cross, red) >= 20:
                marked = game.age()
        if marked is None:
            e2e.screenshot(os.path.join(out, "no-mark"))
            raise Failure("muted at the start: no sound-off mark")
        e2e.screenshot(os.path.join(out, "sound-off-mark"))
        log(f"  the sound-off mark {marked:.1f} s after the start (the intro skipped)")
        time.sleep(6.0)
        shot = e2e.screenshot(os.path.join(out, "mark-gone"))
        if count(shot, speaker, white) >= 48 and count(shot, cross, red) >= 20:
            raise Failure("the sound-off mark stayed after the first seconds of play")
        log("  and gone a few seconds later")

        press("m", 0.3)
        level = 70 * 128 // 100  # the mixer's level for 70 %
        scaled = b"".join(int(v * level / 128).to_bytes(2, "little", signed=True)
                          for v in (int.from_bytes(shot_samples[i:i + 2], "little", signed=True)
                                    for i in range(0, 8192, 2)))
        for _ in range(3):
            before = os.path.getsize(capture)
            press("space", 0.3)
            time.sleep(1.5)
            with open(capture, "rb") as f:
                f.seek(before)
                if scaled in f.read():
                    break
            press("v", 0.3)  # the player may have been hit
            time.sleep(1.6)
            press("v", 0.3)
        else:
            raise Failure("M: the shot was not heard at the volume of 70")
        log("  M: the shot heard at 70 %")
        finish(game)
    finally:
        game.stop()


def inside_xvfb(args):
    with e2e.run_folders(args, "options", ("xdotool",)) as (binary, out, work):
        config = os.path.join(work, "config")
        os.mkdir(config)
        recording, dumped = run_one_changes_kept_and_replayed(binary, os.path.abspath(args.sim), out, work, config)
        run_two_replay_held_by_the_screen(binary, out, work, recording, dumped)
        run_three_next_start(binary, out, work, config)
    log(f"screenshots in {out}")


def main():
    return e2e.script_main(__file__, inside_xvfb, ("--sim", "--out"), timeout=420, xvfb_args=XVFB_ARGS)


if __name__ == "__main__":
    sys.exit(main())
