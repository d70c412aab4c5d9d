#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The Windows build's display choices under Wine, on a 1920 x 1080 Xvfb screen.

- --fullscreen: a borderless window over the whole screen, no mode change; the 800 x 600
  frame fills the centred 4:3 area (x 240..1680), black bars either side.
- Alt+Enter: a window of 800 x 600 client pixels; resized (xdotool, standing in for a window
  manager) to 1000 x 750 the frame fills it, to
  1100 x 740 it is scaled to 987 x 740 between black bars;
  Alt+Enter back to full screen, F11 there and back; the game goes on throughout;
- P tapped for less than a frame (down and up in one go) shows PAUSA, a second such tap
  takes it away: the keyboard's taps are latched, as on the other platforms; F12 tapped
  while paused keeps a PNG equal to the screen in the user's Pictures\\Trovenza;
- three Downs 60 ms apart on the options screen (F1) move its marker three rows;
- P, on a game started again unmanaged (with no window manager, Wine gives only such a
  window the focus its keyboard needs), then Escape ends it with status 0;
- `display = mode-switch` kept in the settings file, where Wine's display has no 800 x 600
  mode: one message, the scaled full screen over the whole screen, status 0 at Escape, the
  file as it was.

Every step waits for what it checks to show, within a minute: a loaded machine draws
slowly, and the checks do not depend on how slowly.

usage: wine_display.py [--wine64 PATH] EXE DATA_DIR OUT_DIR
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
import e2e_keepsakes  # noqa: E402
from wine_e2e import own_home, Screen, end_session, find_wine64, find_wineserver, run, test_main, wait_for  # noqa: E402

SCREEN_W, SCREEN_H = 1920, 1080
# How long a step may take to show. Far more than an idle machine needs (a second or two):
# a step that works shows within it at any load the tests are run under.
STEP_S = 60
# Where the frame's PAUSA is printed (frame pixels), and how many more white pixels it
# brings there than the picture alone.
PAUSA_BOX = (360, 425, 440, 460)  # printed at (370, 150) of the world, below the middle
PAUSA_PIXELS = 30


def fit(w, h):
    """Where the frame goes in a client of w x h: the largest centred 4:3 rectangle."""
    if w * 600 > h * 800:
        fw, fh = (h * 800 + 300) // 600, h
    else:
        fw, fh = w, (w * 600 + 400) // 800
    return (w - fw) // 2, (h - fh) // 2, fw, fh


class Shot:
    def __init__(self, path):
        self.width, self.height, self.rgb = e2e_sdl.screenshot(path)

    def dark_share(self, x0, y0, x1, y1, step=4):
        """Share of the pixels in the box that are black or nearly."""
        dark = total = 0
        for y in range(max(0, y0), min(self.height, y1), step):
            row = y * self.width * 3
            for x in range(max(0, x0), min(self.width, x1), step):
                total += 1
                i = row + x * 3
                if max(self.rgb[i:i + 3]) < 24:
                    dark += 1
        return dark / max(1, total)


def expect_frame(shot, client, what):
    """The frame fills fit(client) and everything else in the client is black."""
    cx, cy, cw, ch = client
    fx, fy, fw, fh = fit(cw, ch)
    fx, fy = cx + fx, cy + fy
    inner = 6  # the edge's pixels are blended with the bars
    if shot.dark_share(fx + inner, fy + inner, fx + fw - inner, fy + fh - inner) > 0.5:
        raise AssertionError(f"{what}: the frame does not fill ({fx}, {fy}) {fw} x {fh}")
    bars = []
    if fx - cx > 2 * inner:
        bars += [(cx, cy, fx - inner, cy + ch), (fx + fw + inner, cy, cx + cw, cy + ch)]
    if fy - cy > 2 * inner:
        bars += [(cx, cy, cx + cw, fy - inner), (cx, fy + fh + inner, cx + cw, cy + ch)]
    for bar in bars:
        if shot.dark_share(*bar) < 0.999:
            raise AssertionError(f"{what}: the bar {bar} is not black")
    print(f"  {what}: frame at x {fx}..{fx + fw}, y {fy}..{fy + fh}, bars black", flush=True)


def frame_shown(path, client, what):
    """Waits until expect_frame holds; a failure is the last attempt's."""
    failures = []

    def attempt():
        try:
            expect_frame(Shot(path), client, what)
            return True
        except AssertionError as failure:
            failures[:] = [failure]
            return False

    try:
        wait_for(what, attempt, STEP_S, interval=0.5)
    except AssertionError:
        raise failures[0] if failures else AssertionError(f"{what}: no screenshot")


ROWS_SHOWN = 10
STEP = 224 / ROWS_SHOWN


def selected_row(shot):
    """The options screen's row whose yellow marker shows on the full-screen frame, or None:
    row i has its marker at x 36, baseline y 510 - STEP i of the 800 x 600 picture, where the
    ten rows Windows shows share the room eight would have at 28."""
    fx, fy, fw, _ = fit(SCREEN_W, SCREEN_H)
    scale = fw / 800
    for row in range(6):
        top = 600 - (510 - STEP * row) - 14
        x0, y0 = int(fx + 36 * scale), int(fy + top * scale)
        x1, y1 = int(fx + 48 * scale), int(fy + (top + 16) * scale)
        yellow = 0
        for y in range(y0, y1):
            for x in range(x0, x1):
                i = (y * shot.width + x) * 3
                r, g, b = shot.rgb[i:i + 3]
                if r > 200 and g > 170 and b < 90:
                    yellow += 1
        if yellow > 8:
            return row
    return None


def white_in_pausa_box(shot):
    """White pixels where the full-screen frame prints PAUSA."""
    fx, fy, fw, _ = fit(SCREEN_W, SCREEN_H)
    scale = fw / 800
    x0, y0, x1, y1 = (int(fx + PAUSA_BOX[0] * scale), int(fy + PAUSA_BOX[1] * scale),
                      int(fx + PAUSA_BOX[2] * scale), int(fy + PAUSA_BOX[3] * scale))
    count = 0
    for y in range(y0, y1):
        row = y * shot.width * 3
        for x in range(x0, x1):
            i = row + x * 3
            if min(shot.rgb[i:i + 3]) > 230:
                count += 1
    return count


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--wine64")
    parser.add_argument("exe")
    parser.add_argument("data_dir")
    parser.add_argument("out_dir")
    args = parser.parse_args()
    exe, data_dir, out_dir = (os.path.abspath(p) for p in (args.exe, args.data_dir, args.out_dir))
    wine64 = args.wine64 or find_wine64()
    os.makedirs(out_dir, exist_ok=True)
    workdir = tempfile.mkdtemp(prefix="wine-display-", dir=out_dir)
    env = dict(os.environ)
    env.update(WINEPREFIX=os.path.join(workdir, "prefix"), WINEARCH="win64", WINEDEBUG="-all",
               WINEDLLOVERRIDES="mscoree,mshtml=", TROVENZA_NO_DIALOGS="1")
    own_home(env, workdir)
    wineserver = find_wineserver(wine64)
    screen = game = None
    started = time.monotonic()
    try:
        screen = Screen(workdir, (SCREEN_W, SCREEN_H))
        env["DISPLAY"] = os.environ["DISPLAY"] = screen.display
        result = run([wine64, "regedit", "/S", os.path.join(HERE, "prefix.reg")], env, timeout=90,
                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        assert result.returncode == 0, f"regedit failed with {result.returncode}"
        stderr_path = os.path.join(out_dir, "stderr.txt")

        def start_game(managed, stderr_mode):
            """The game full screen from READY, its windows managed by Wine's X11 driver or not."""
            reg = os.path.join(workdir, "managed.reg")
            with open(reg, "w") as f:
                f.write('REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\n"Managed"="%s"\n'
                        % ("Y" if managed else "N"))
            run([wine64, "regedit", "/S", reg], env, timeout=60, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            with open(stderr_path, stderr_mode) as stderr_file:
                return subprocess.Popen([wine64, exe, "--fullscreen", "--skip-intro"], cwd=data_dir, env=env,
                                        stdout=subprocess.DEVNULL, stderr=stderr_file)

        # Managed, as under a window manager: a size given from outside (xdotool, standing in
        # for the manager) reaches the game, and the X window is the client area alone.
        game = start_game(True, "wb")

        def window():
            found = run(["xdotool", "search", "--name", "^FPS: "], env, timeout=10, capture_output=True, text=True)
            return found.stdout.split()[0] if found.returncode == 0 and found.stdout.strip() else None

        def geometry():
            out = run(["xdotool", "getwindowgeometry", "--shell", wid], env, timeout=10,
                      capture_output=True, text=True).stdout
            values = dict(line.split("=", 1) for line in out.split() if "=" in line)
            return tuple(int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))

        def wait_size(w, h):
            return wait_for(f"a window of {w} x {h}", lambda: (g := geometry())[2:] == (w, h) and g, STEP_S)

        def alive(what):
            assert game.poll() is None, f"the game ended {what} with {game.returncode}"

        def press(keys):
            # As a player presses a key: for a while.
            run(["xdotool", "keydown", keys], env)
            time.sleep(0.4)
            run(["xdotool", "keyup", keys], env)

        def escape_status():
            # Held until the game ends: its status.
            run(["xdotool", "keydown", "Escape"], env)
            try:
                return game.wait(timeout=STEP_S)
            finally:
                run(["xdotool", "keyup", "Escape"], env)

        def tap(key):
            # Down and up in one go: shorter than any frame.
            run(["xdotool", "keydown", key, "keyup", key], env)

        wid = wait_for('the "FPS: ..." title', lambda: game.poll() is None and window(), 2 * STEP_S)
        run(["xdotool", "mousemove", "960", "540"], env)
        wait_size(SCREEN_W, SCREEN_H)
        print("--fullscreen on 1920 x 1080:", flush=True)
        frame_shown(os.path.join(out_dir, "fullscreen"), (0, 0, SCREEN_W, SCREEN_H), "full screen")

        press("alt+Return")
        x, y, w, h = wait_for("a window", lambda: (g := geometry())[2] < SCREEN_W and g, STEP_S)
        # Wine draws the frame and caption of an unmanaged window itself: the client is the
        # 800 x 600 inside them, the border as wide at the bottom as at the sides.
        border = (w - 800) // 2
        caption = h - 600 - border
        print(f"Alt+Enter: a window {w} x {h}, client 800 x 600 at ({x + border}, {y + caption})", flush=True)
        run(["xdotool", "mousemove", str(x + w // 2), str(y + h // 2)], env)
        frame_shown(os.path.join(out_dir, "window-800x600"), (x + border, y + caption, 800, 600),
                    "window 800 x 600")
        # Both still on the screen from where the window stands.
        for cw, ch in ((1000, 750), (1100, 740)):
            run(["xdotool", "windowsize", wid, str(cw + 2 * border), str(ch + caption + border)], env)
            x, y, _, _ = wait_size(cw + 2 * border, ch + caption + border)
            frame_shown(os.path.join(out_dir, f"window-{cw}x{ch}"), (x + border, y + caption, cw, ch),
                        f"resized to {cw} x {ch}")
        alive("in a window")

        run(["xdotool", "mousemove", str(x + 200), str(y + 200)], env)
        press("alt+Return")
        wait_size(SCREEN_W, SCREEN_H)
        frame_shown(os.path.join(out_dir, "alt-enter-fullscreen"), (0, 0, SCREEN_W, SCREEN_H),
                    "Alt+Enter: full screen")
        run(["xdotool", "mousemove", "960", "540"], env)
        press("F11")
        wait_for("a window", lambda: geometry()[2] < SCREEN_W, STEP_S)
        print("F11: a window", flush=True)
        x, y, w, h = geometry()
        run(["xdotool", "mousemove", str(x + w // 2), str(y + h // 2)], env)
        press("F11")
        wait_size(SCREEN_W, SCREEN_H)
        print("F11: full screen", flush=True)
        alive("after the toggles")
        before = run(["xdotool", "getwindowname", wid], env, capture_output=True, text=True).stdout.strip()
        print(f"the game goes on: {before}", flush=True)

        # The keys read through DirectInput reach only the foreground window, and with no
        # window manager Wine hands a managed window no focus: the taps are played on a game
        # started again unmanaged, as Wine then gives its window the focus itself.
        game.kill()
        game.wait(timeout=STEP_S)
        game = start_game(False, "ab")
        wid = wait_for('the "FPS: ..." title again', lambda: game.poll() is None and window(), 2 * STEP_S)
        run(["xdotool", "mousemove", "960", "540"], env)
        wait_size(SCREEN_W, SCREEN_H)
        # P counts once play has begun, 4 s after the first frame (before the window's title),
        # by the game's clock, which is the wall clock however slowly frames come.
        time.sleep(6)
        frame_shown(os.path.join(out_dir, "before-pause"), (0, 0, SCREEN_W, SCREEN_H), "full screen, unmanaged")
        plain = white_in_pausa_box(Shot(os.path.join(out_dir, "before-pause")))
        tap("p")
        wait_for("PAUSA after a tap of P", lambda: white_in_pausa_box(Shot(os.path.join(out_dir, "paused")))
                 >= plain + PAUSA_PIXELS, STEP_S, interval=0.5)
        still = Shot(os.path.join(out_dir, "paused-a")).rgb
        time.sleep(1.0)
        assert Shot(os.path.join(out_dir, "paused-b")).rgb == still, "PAUSA shown, but the picture kept changing"
        print("a tap of P shorter than a frame: PAUSA, and the picture stood still for a second", flush=True)
        # F12 keeps the window's pixels, here the whole screen, in the user's Pictures folder.
        pictures = os.path.join(env["WINEPREFIX"], "drive_c", "users")
        tap("F12")
        made = wait_for("a screenshot in Pictures\\Trovenza", lambda: glob.glob(
            os.path.join(pictures, "*", "Pictures", "Trovenza", "*.png")), STEP_S, interval=0.5)
        shot = Shot(None)
        assert e2e_keepsakes.read_png(made[0]) == (shot.width, shot.height, shot.rgb), \
            f"{made[0]}: not the screen's pixels"
        print(f"F12: {os.path.basename(made[0])}, the screen's pixels", flush=True)
        tap("p")
        wait_for("PAUSA gone after a second tap of P",
                 lambda: white_in_pausa_box(Shot(os.path.join(out_dir, "resumed"))) < plain + PAUSA_PIXELS,
                 STEP_S, interval=0.5)
        print("a second tap: PAUSA gone", flush=True)
        alive("after the pause")

        # Three Downs 60 ms apart on the options screen move its marker three rows: each press
        # ends the loop's wait for messages, which the exclusive keyboard may send none of.
        tap("F1")
        wait_for("the options screen's marker on its first row", lambda: selected_row(Shot(None)) == 0, STEP_S,
                 interval=0.5)
        run(["xdotool", "key", "--delay", "60", "Down", "Down", "Down"], env)
        try:
            wait_for("the marker three rows down", lambda: selected_row(Shot(None)) == 3, 10, interval=0.5)
        finally:
            print(f"three Downs 60 ms apart: the marker on row {selected_row(Shot(None))}", flush=True)
        tap("F1")
        wait_for("the options screen closed", lambda: selected_row(Shot(None)) is None, STEP_S, interval=0.5)
        alive("after the options screen")

        status = escape_status()
        assert status == 0, f"exit status {status} after Escape"

        # A switched display kept in the settings file, where Wine's display offers no 800 x 600
        # mode: one message, the scaled full screen, status 0 at Escape, the file as it was.
        folder = glob.glob(os.path.join(env["WINEPREFIX"], "drive_c", "users", "*", "AppData", "Roaming"))[0]
        conf = os.path.join(folder, "Trovenza", "trovenza.conf")
        os.makedirs(os.path.dirname(conf), exist_ok=True)
        kept = "display = mode-switch\n"
        with open(conf, "w", newline="") as f:
            f.write(kept)
        kept_stderr = os.path.join(out_dir, "kept-switch-stderr.txt")
        with open(kept_stderr, "wb") as stderr_file:
            game = subprocess.Popen([wine64, exe, "--skip-intro"], cwd=data_dir, env=env,
                                    stdout=subprocess.DEVNULL, stderr=stderr_file)
        wid = wait_for('the "FPS: ..." title of a kept switch', lambda: game.poll() is None and window(), 2 * STEP_S)
        run(["xdotool", "mousemove", "960", "540"], env)
        wait_size(SCREEN_W, SCREEN_H)
        frame_shown(os.path.join(out_dir, "kept-switch"), (0, 0, SCREEN_W, SCREEN_H), "a kept switch, scaled")
        status = escape_status()
        assert status == 0, f"a kept switch: exit status {status} after Escape"
        with open(kept_stderr, encoding="utf-8", errors="replace") as f:
            said = f.read()
        assert said.count("Esta pantalla no tiene el modo de 800 x 600") == 1 and "no compatible" not in said, \
            f"a kept switch: not one message about the missing mode: {said!r}"
        with open(conf, newline="") as f:
            assert f.read() == kept, "a kept switch: the settings file changed"
        print("display = mode-switch kept: one message, scaled full screen, status 0, the file as it was", flush=True)
        print(f"passed in {time.monotonic() - started:.1f} s", flush=True)
        return 0
    finally:
        end_session(env, wineserver, screen, workdir, game)


if __name__ == "__main__":
    test_main(main)
