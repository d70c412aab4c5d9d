#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The player's own fire and left keys in the Windows build under Wine, given with real keys.

On an 800 x 600 Xvfb screen, which the full-screen game fills, in a Wine prefix of its own:
Run one (--skip-intro): F1 opens the options screen; Up goes round to the settings' last
row, Down to the keys' first (left), three more Downs to fire; Enter, then Left Ctrl:
`key-fire = LeftCtrl`; three Ups to left, Enter, then Z: `key-left = Z`, both kept in
%APPDATA%\\Trovenza\\trovenza.conf; Escape closes the screen and, held, ends the game with
status 0.
Run two (the same prefix, --record): Space and Left, each held three times, fire and move no
more: the recording holds no SPACE and no LEFT.
Run three (the same prefix, --record, --dump-world): Left Ctrl and Z held three times fire
and move: the recording holds SPACE and LEFT, and trovenza-sim ends it, with the default
keys, in the world the game dumped.

usage: wine_remap.py [--wine64 PATH] --sim TROVENZA_SIM EXE DATA_DIR OUT_DIR
  DATA_DIR holds Zelvorantes/, Mascaras/ and Niveles/ (trovenza-sim reads the levels there);
  OUT_DIR receives the screenshots, the recordings and the game's stderr.
"""
import argparse
import glob
import os
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
import e2e_sdl  # noqa: E402
from e2e_options import KEY_GAP_S, hold, options_page_shown, settings_lines  # noqa: E402
from wine_display import STEP_S  # noqa: E402
from wine_e2e import Screen, end_session, find_wine64, find_wineserver, own_home, run, test_main, wait_for  # noqa: E402

FRAME = (0, 0, 800, 600)  # the screen, all of it the game's picture
# With --skip-intro play begins 4 s after the first frame, by the game's clock, which is the
# wall clock however slowly frames come: F1 waits for it.
READY_TO_PLAY_S = 6.0


class Game:
    """trovenza.exe started in the prefix, its stderr kept in the out folder."""

    def __init__(self, wine64, exe, data_dir, env, out_dir, name, args):
        self.name, self.env = name, env
        with open(os.path.join(out_dir, name + ".stderr.txt"), "wb") as stderr_file:
            self.process = subprocess.Popen([wine64, exe, "--skip-intro", *args], cwd=data_dir, env=env,
                                            stdout=subprocess.DEVNULL, stderr=stderr_file)
        self.window = wait_for(f'{name}: the "FPS: ..." title', self.fps_window, 2 * STEP_S)
        # Without a window manager, the keys go to the window under the pointer.
        run(["xdotool", "mousemove", "400", "300"], env)

    def fps_window(self):
        assert self.process.poll() is None, f"{self.name}: the game ended with {self.process.returncode}"
        found = e2e_sdl.run(["xdotool", "search", "--name", "^FPS: "], check=False)
        return found.stdout.split()[0] if found.stdout.strip() else None

    def quit(self):
        """Escape held until the game ends: a tap can fall between two reads of the keyboard."""
        run(["xdotool", "keydown", "Escape"], self.env)
        try:
            status = self.process.wait(timeout=STEP_S)
        finally:
            run(["xdotool", "keyup", "Escape"], self.env)
        assert status == 0, f"{self.name}: exit status {status} after Escape"


def tap(name):
    """Held a little, as a player presses a key, then a pause before the next."""
    hold([name], 0.2)
    time.sleep(KEY_GAP_S)


def page_shown(out_dir, name, shown=True):
    wait_for(f"{name}: the options screen {'open' if shown else 'closed'}",
             lambda: options_page_shown(e2e_sdl.screenshot(), FRAME) == shown, STEP_S, interval=0.2)
    e2e_sdl.screenshot(os.path.join(out_dir, name))


def give_fire_and_left(start, out_dir, env):
    print("run 1: Left Ctrl for fire and Z for left, given on the options screen", flush=True)
    game = start("run1", [])
    time.sleep(READY_TO_PLAY_S)
    hold(["F1"], 0.5)
    page_shown(out_dir, "remap-open")

    def give(key, line, shot):
        def kept():
            found = glob.glob(os.path.join(env["WINEPREFIX"], "drive_c", "users", "*", "AppData", "Roaming",
                                           "Trovenza", "trovenza.conf"))
            return found and line in settings_lines(found[0]) and found[0]

        # The row waiting for its key reads the keyboard as it is now: held until it is taken.
        run(["xdotool", "keydown", key], env)
        try:
            return wait_for(f"'{line}' in the settings file", kept, STEP_S, interval=0.2)
        finally:
            run(["xdotool", "keyup", key], env)
            e2e_sdl.screenshot(os.path.join(out_dir, shot))

    for key in ("Up", "Down", "Down", "Down", "Down", "Return"):
        tap(key)
    give("Control_L", "key-fire = LeftCtrl", "remap-fire-given")
    for key in ("Up", "Up", "Up", "Return"):
        tap(key)
    conf = give("z", "key-left = Z", "remap-left-given")
    hold(["Escape"], 0.5)
    page_shown(out_dir, "remap-closed", shown=False)
    game.quit()
    print("  kept: " + ", ".join(line for line in settings_lines(conf) if line.startswith("key-")), flush=True)


def held_recorded(start, out_dir, name, held_keys, args=()):
    """A game recorded with the kept settings: each of held_keys held three times in play,
    then Escape. Returns the recording's steps, each its words (the time, the keys)."""
    recording = os.path.join(out_dir, name + ".rec")
    if os.path.exists(recording):  # an earlier run's would read as play begun
        os.remove(recording)
    game = start(name, ["--record=Z:" + recording, *args])
    wait_for(f"{name}: play begins", lambda: os.path.exists(recording) and e2e_sdl.steps_of(recording),
             READY_TO_PLAY_S + STEP_S, interval=0.2)
    for held_key in held_keys:
        for _ in range(3):
            hold([held_key], 0.6)
            time.sleep(KEY_GAP_S)
    game.quit()
    return recording, [line.split() for line in e2e_sdl.steps_of(recording)]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--wine64")
    parser.add_argument("--sim", required=True, help="the native trovenza-sim")
    parser.add_argument("exe")
    parser.add_argument("data_dir")
    parser.add_argument("out_dir")
    args = parser.parse_args()
    exe, data_dir, out_dir, sim = (os.path.abspath(p) for p in (args.exe, args.data_dir, args.out_dir, args.sim))
    wine64 = args.wine64 or find_wine64()
    assert wine64, "wine64 not found"
    os.makedirs(out_dir, exist_ok=True)
    workdir = tempfile.mkdtemp(prefix="wine-remap-")
    env = dict(os.environ)
    env.update(WINEPREFIX=os.path.join(workdir, "prefix"), WINEARCH="win64", WINEDEBUG="-all",
               WINEDLLOVERRIDES="mscoree,mshtml=", TROVENZA_NO_DIALOGS="1")
    own_home(env, workdir)
    wineserver = find_wineserver(wine64)
    screen = None
    games = []
    started = time.monotonic()

    def start(name, game_args):
        games.append(Game(wine64, exe, data_dir, env, out_dir, name, game_args))
        return games[-1]

    try:
        screen = Screen(workdir)
        env["DISPLAY"] = os.environ["DISPLAY"] = screen.display
        result = run([wine64, "regedit", "/S", os.path.join(HERE, "prefix.reg")], env, timeout=90,
                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        assert result.returncode == 0, f"regedit failed with {result.returncode}"

        give_fire_and_left(start, out_dir, env)

        print("run 2: Space and Left are no action's now", flush=True)
        _, steps = held_recorded(start, out_dir, "old_key", ("space", "Left"))
        held = {key for step in steps for key in step[1:]}
        assert "SPACE" not in held and "LEFT" not in held, f"Space or Left still holds its action: {sorted(held)}"
        print(f"  {len(steps)} updates, none with SPACE or LEFT", flush=True)

        print("run 3: Left Ctrl fires, Z moves left; the recording replays with the default keys", flush=True)
        dump = os.path.join(out_dir, "new_key.world.json")
        recording, steps = held_recorded(start, out_dir, "new_key", ("Control_L", "z"), ["--dump-world=Z:" + dump])
        held = {key for step in steps for key in step[1:]}
        assert "SPACE" in held and "LEFT" in held, f"Left Ctrl did not fire or Z did not move: {sorted(held)}"
        with open(dump, "rb") as f:
            dumped = f.read()
        replay = subprocess.run([sim, recording], cwd=data_dir, capture_output=True, timeout=120)
        lines = replay.stdout.splitlines(keepends=True)
        assert replay.returncode == 0 and lines and lines[-1] == dumped, \
            f"trovenza-sim: status {replay.returncode}, or another world than {dumped!r}"
        print(f"  SPACE in {sum('SPACE' in step for step in steps)}, LEFT in {sum('LEFT' in step for step in steps)} "
              f"of {len(steps)} updates; "
              "trovenza-sim ends in the dumped world", flush=True)
        print(f"passed in {time.monotonic() - started:.1f} s", flush=True)
        return 0
    finally:
        end_session(env, wineserver, screen, workdir, games[-1].process if games else None)


if __name__ == "__main__":
    test_main(main)
