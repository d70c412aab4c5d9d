#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The settings file, the rest while paused, taps and the window's class, in the real game.

Run one (a settings file with a comment and an unknown key, --window --skip-intro --record,
the program copied under another name): the window's class is the desktop entry's
StartupWMClass; three taps of Space, each shorter
than a frame, are three single updates with SPACE in the recording; a paused game uses under
5 % of a core; M and Alt+Enter are written to the file at once, the player's lines kept.
Run two (no options): the game starts muted and full screen from the file; M, F11 and a
resized window are written back. Run three (--no-config --window): the file is neither used
nor changed.

Standard library only; the X server and keys come from e2e_sdl.py beside this file.
"""

import os
import re
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e_sdl as e2e  # noqa: E402
from e2e_sdl import Failure, log, press, run  # noqa: E402

SCREEN_W, SCREEN_H = 1024, 768  # larger than the window, so that full screen shows
XVFB_ARGS = f"-screen 0 {SCREEN_W}x{SCREEN_H}x24 -noreset"
STEP_TIMEOUT_S = e2e.STEP_TIMEOUT_S
READY_TO_PLAY_S = 5.0  # with --skip-intro: READY and GO, then play
PAUSED_CPU_LIMIT = 0.05
PLAYER_FILE = "# my settings\nfuture-option = 3\nvolume = 80\n"


def geometry(window):
    found = dict(re.findall(r"(\w+)=(\d+)", run(["xdotool", "getwindowgeometry", "--shell", window]).stdout))
    return int(found["WIDTH"]), int(found["HEIGHT"])


def until(what, check, timeout=STEP_TIMEOUT_S):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if check():
            return
        time.sleep(0.1)
    raise Failure("never: " + what)


def settings(path):
    with open(path) as f:
        return f.read()


def has_line(path, line):
    return line in settings(path).splitlines()


def cpu_share(pid, seconds):
    """The share of one core the process used over the next seconds, from /proc."""
    def ticks():
        with open(f"/proc/{pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return int(fields[11]) + int(fields[12])  # utime and stime
    start, began = ticks(), time.monotonic()
    time.sleep(seconds)
    return (ticks() - start) / os.sysconf("SC_CLK_TCK") / (time.monotonic() - began)


def window_class(desktop_file):
    with open(desktop_file) as f:
        return re.search(r"^StartupWMClass=(.*)$", f.read(), re.M).group(1)


def start(binary, work, config, options, name, renamed=False):
    """The game in a folder of its own with the data laid out; renamed, a copy of the program
    under another name runs (the window's class must not follow the file's name)."""
    folder = os.path.join(work, name.replace(" ", "-"))
    os.mkdir(folder)
    e2e.lay_out_data(os.path.dirname(binary), folder)
    if renamed:
        copy = os.path.join(folder, "renamed-game")
        shutil.copy2(binary, copy)
        binary = copy
    env = e2e.game_env({"SDL_AUDIODRIVER": "dummy", "XDG_CONFIG_HOME": config})
    game = e2e.Game(binary, folder, env, name, options)
    window = e2e.find_window("FPS: ", time.monotonic() + STEP_TIMEOUT_S)
    return game, window


def finish(game):
    status = e2e.escape_until_exit(game)
    text = game.stop()
    e2e.check_sanitizer_report(game.name, text)
    if status != 0:
        raise Failure(f"{game.name}: exit status {status}")
    return text


def run_one(binary, work, config, conf, desktop_file):
    log("run 1: a settings file, taps, the pause's rest, M and Alt+Enter")
    recording = os.path.join(work, "taps.rec")
    # Uncapped, so that the paused game's rest is measured against play at full speed.
    game, window = start(binary, work, config, ["--window", "--skip-intro", "--vsync=off", f"--record={recording}"],
                         "run 1",
                         renamed=True)
    try:
        wm_class = window_class(desktop_file)
        for how in ("--classname", "--class"):
            if window not in run(["xdotool", "search", how, f"^{wm_class}$"], check=False).stdout.split():
                raise Failure(f"the window's {how[2:]} is not the desktop entry's StartupWMClass '{wm_class}'")
        log(f"  the window's class is {wm_class}")
        if geometry(window) != (800, 600):
            raise Failure(f"--window: {geometry(window)}, not 800 x 600")
        # Play has begun once the recording holds an update (it is flushed every second).
        until("play begins", lambda: os.path.exists(recording) and e2e.steps_of(recording),
              READY_TO_PLAY_S + STEP_TIMEOUT_S)

        for _ in range(3):  # press and release at once: far shorter than a frame
            run(["xdotool", "key", "--delay", "0", "space"])
            time.sleep(0.5)

        playing = cpu_share(game.process.pid, 3.0)
        press("p", 0.3)
        time.sleep(1.0)
        paused = cpu_share(game.process.pid, 5.0)
        log(f"  CPU: {playing:.1%} of a core in play, {paused:.1%} paused")
        if paused >= PAUSED_CPU_LIMIT:
            raise Failure(f"paused, the game used {paused:.1%} of a core")
        press("p", 0.3)

        press("m", 0.3)
        until("M written to the settings file", lambda: has_line(conf, "mute = on"))
        run(["xdotool", "key", "alt+Return"])
        until("Alt+Enter written to the settings file", lambda: has_line(conf, "display = fullscreen"))
        until("full screen", lambda: geometry(window) == (SCREEN_W, SCREEN_H))
    finally:
        text = finish(game) if game.running() else game.stop()
    if "trovenza.conf:2: unknown setting 'future-option'" not in text:
        raise Failure("no warning for the unknown key on line 2")
    expected = PLAYER_FILE + "mute = on\ndisplay = fullscreen\n"
    if settings(conf) != expected:
        raise Failure(f"settings file:\n{settings(conf)}\nexpected:\n{expected}")
    log("  the file holds M and Alt+Enter below the player's own lines")

    taps = [i for i, step in enumerate(e2e.steps_of(recording)) if "SPACE" in step.split()[1:]]
    log(f"  Space in updates {taps}")
    if len(taps) != 3 or any(b - a < 2 for a, b in zip(taps, taps[1:])):
        raise Failure(f"three taps of Space: {len(taps)} updates saw it, {taps}")


def run_two(binary, work, config, conf):
    log("run 2: the next start takes the file; M, F11 and a resize are written back")
    game, window = start(binary, work, config, ["--skip-intro"], "run 2")
    try:
        until("full screen from the file", lambda: geometry(window) == (SCREEN_W, SCREEN_H))
        time.sleep(READY_TO_PLAY_S)  # M works once the game has started
        press("m", 0.3)  # the file said muted: M turns the sound on
        until("M written", lambda: has_line(conf, "mute = off"))
        run(["xdotool", "key", "F11"])
        until("F11 written", lambda: has_line(conf, "display = window"))
        until("a window", lambda: geometry(window) == (800, 600))
        run(["xdotool", "windowsize", window, "640", "480"])
        until("the window's size written", lambda: has_line(conf, "window-size = 640x480"))
    finally:
        finish(game) if game.running() else game.stop()
    log("  started muted and full screen; M, F11 and the new size are in the file")


def run_three(binary, work, config, conf):
    log("run 3: --no-config neither reads nor writes the file")
    before = settings(conf)
    game, window = start(binary, work, config, ["--no-config", "--window", "--skip-intro"], "run 3")
    try:
        if geometry(window) != (800, 600):
            raise Failure(f"--no-config: the window is {geometry(window)}, not the default 800 x 600")
        time.sleep(READY_TO_PLAY_S)
        press("m", 0.3)
        time.sleep(1.0)
    finally:
        finish(game) if game.running() else game.stop()
    if settings(conf) != before:
        raise Failure("--no-config: the settings file changed")
    log("  the file is as it was")


def inside_xvfb(args):
    binary = os.path.abspath(args.game)
    with tempfile.TemporaryDirectory(prefix="trovenza_settings_") as work:
        config = os.path.join(work, "config")
        os.makedirs(os.path.join(config, "trovenza"))
        conf = os.path.join(config, "trovenza", "trovenza.conf")
        with open(conf, "w") as f:
            f.write(PLAYER_FILE)
        run_one(binary, work, config, conf, os.path.abspath(args.desktop))
        run_two(binary, work, config, conf)
        run_three(binary, work, config, conf)


def main():
    return e2e.script_main(__file__, inside_xvfb, ("--desktop",), xvfb_args=XVFB_ARGS)


if __name__ == "__main__":
    sys.exit(main())
