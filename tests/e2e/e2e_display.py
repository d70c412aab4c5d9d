#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""How the game's picture reaches screens of other sizes, under an Xvfb of 1920 x 1080.

- No display at all: exit status 1 and one line on stderr, within a second (10 in the
  sanitized build, whose exit scans the heap for leaks).
- The default: full screen at the desktop's resolution, the field filling the centred 4:3
  area (x 240..1680) with black bars either side.
- --mode-switch: the screen has no 800 x 600 mode, so the message and exit status 1 (given,
  the switch is not traded for the scaled full screen, as a kept one is: e2e_mode_fallback.py).
- --window: an 800 x 600 window; resized by xdotool to 1000 x 750 the picture follows it;
  Alt+Enter goes full screen (the picture scaled into the centred area) and back, and so
  does F11.
- A window size kept for a larger screen (2400 x 1500): the window opens within this one,
  and the settings file keeps the size as it was.

The script starts its own X server through xvfb-run and re-runs itself inside it.
Screenshots are left in the --out folder. Standard library only.
"""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e_sdl  # noqa: E402
from e2e_sdl import Failure, log, run  # noqa: E402

SCREEN_W, SCREEN_H = 1920, 1080
XVFB_ARGS = f"-screen 0 {SCREEN_W}x{SCREEN_H}x24 -noreset"
STEP_TIMEOUT_S = 20.0
# What a refused switch says, and what a kept one that falls back says instead.
REFUSED = "ERROR: Modo de visualización no compatible"
MISSING = "Trovenza: Esta pantalla no tiene el modo de 800 x 600"
NO_DISPLAY_LIMIT_S = e2e_sdl.SANITIZED_EXIT_LIMIT_S if e2e_sdl.SANITIZED else 1.0


def game_env(extra=None):
    # Leak-checked in a sanitized build, with the GL driver kept loaded (see e2e_sdl.py).
    return e2e_sdl.game_env(dict({"SDL_AUDIODRIVER": "dummy"}, **(extra or {})))


# --- Screenshots ------------------------------------------------------------------------

class Shot:
    """The root window's pixels; a PNG copy is kept to look at."""

    def __init__(self, path):
        ppm = path + ".ppm"
        run(["import", "-window", "root", "-depth", "8", ppm], timeout=20)
        run(["convert", ppm, path + ".png"], timeout=20, check=False)
        with open(ppm, "rb") as f:
            data = f.read()
        os.remove(ppm)
        fields, at = [], 0
        while len(fields) < 4:
            while data[at:at + 1].isspace():
                at += 1
            if data[at:at + 1] == b"#":
                at = data.index(b"\n", at)
                continue
            end = at
            while not data[end:end + 1].isspace():
                end += 1
            fields.append(data[at:end])
            at = end
        self.width, self.height = int(fields[1]), int(fields[2])
        self.data = data[at + 1:at + 1 + self.width * self.height * 3]

    def pixel(self, x, y):
        """x, y from the top left, as X counts them."""
        i = (y * self.width + x) * 3
        return self.data[i], self.data[i + 1], self.data[i + 2]

    def bright_bounds(self, x0, y0, x1, y1, step=1):
        """The box (x0, y0, x1, y1) around the pixels brighter than dark grey, or None."""
        xs, ys = [], []
        for y in range(y0, y1, step):
            for x in range(x0, x1, step):
                if max(self.pixel(x, y)) > 60:
                    xs.append(x)
                    ys.append(y)
        if not xs:
            return None
        return min(xs), min(ys), max(xs) + 1, max(ys) + 1

    def dark_share(self, x0, y0, x1, y1, step=4):
        pixels = [self.pixel(x, y) for y in range(y0, y1, step) for x in range(x0, x1, step)]
        return sum(1 for p in pixels if max(p) < 24) / max(1, len(pixels))


# --- The game ---------------------------------------------------------------------------

class Game:
    def __init__(self, binary, args, out, name, env=None):
        self.name = name
        self.stderr_path = os.path.join(out, name + "-stderr.txt")
        self.stderr = open(self.stderr_path, "w")
        self.process = subprocess.Popen([binary] + args, cwd=os.path.dirname(binary), env=env or game_env(),
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=self.stderr)
        self.window = None
        self.first_frame = None

    def wait_first_frame(self):
        """The first frame writes the frames-per-second title; the intro began just before it."""
        deadline = time.monotonic() + STEP_TIMEOUT_S
        while time.monotonic() < deadline and self.process.poll() is None:
            found = run(["xdotool", "search", "--name", "^FPS"], check=False)
            if found.stdout.split():
                self.window = found.stdout.split()[0]
                self.first_frame = time.monotonic()
                return
            time.sleep(0.05)
        raise Failure(f"{self.name}: no frame within {STEP_TIMEOUT_S} s")

    def at(self, seconds):
        """Waits until the intro has run for about this long."""
        time.sleep(max(0.0, self.first_frame + seconds - time.monotonic()))

    def geometry(self):
        """The window's (x, y, width, height) on the screen."""
        out = run(["xdotool", "getwindowgeometry", "--shell", self.window]).stdout
        values = dict(line.split("=", 1) for line in out.split())
        return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])

    def wait_geometry(self, width, height):
        deadline = time.monotonic() + STEP_TIMEOUT_S
        while time.monotonic() < deadline:
            g = self.geometry()
            if g[2:] == (width, height):
                return g
            time.sleep(0.1)
        raise Failure(f"{self.name}: the window stayed {g[2]} x {g[3]}, not {width} x {height}")

    def escape(self):
        """Holds Escape until the game ends; its status."""
        run(["xdotool", "keydown", "Escape"])
        try:
            return self.process.wait(timeout=STEP_TIMEOUT_S)
        finally:
            run(["xdotool", "keyup", "Escape"], check=False)

    def fps(self):
        return run(["xdotool", "getwindowname", self.window], check=False).stdout.strip()

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()  # SDL turns it into a close request
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait(timeout=10)
        self.stderr.close()
        with open(self.stderr_path) as f:
            text = f.read()
        if "runtime error:" in text or "ERROR: AddressSanitizer" in text or "ERROR: LeakSanitizer" in text:
            raise Failure(f"{self.name}: sanitizer error:\n{text}")


def press(keys, hold_s=0.25):
    run(["xdotool", "keydown", keys])
    time.sleep(hold_s)
    run(["xdotool", "keyup", keys])


def near(found, expected, slack=3):
    return found is not None and all(abs(a - b) <= slack for a, b in zip(found, expected))


def expect_bounds(found, expected, what, slack=3):
    """A picture's box against the box expected, each edge within slack pixels."""
    if not near(found, expected, slack):
        raise Failure(f"{what}: the picture is at {found}, expected about {expected}")
    log(f"  {what}: picture at {found}")


def shot_when_fitted(path, area, expected, what):
    """Screenshots of the area until the picture in it has the box expected (a loaded machine
    drawing 8 frames a second at 1920 x 1080 may take a few seconds to show the first frame of a
    new size), then the check on the last one."""
    deadline = time.monotonic() + STEP_TIMEOUT_S
    while True:
        time.sleep(0.5)
        shot = Shot(path)
        if near(frame_bounds(shot, area), expected) or time.monotonic() > deadline:
            break
    expect_bounds(frame_bounds(shot, area), expected, what)
    return shot


# --- The checks ---------------------------------------------------------------------------

def no_display(binary):
    log("no display")
    env = {k: v for k, v in game_env().items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
    # Taken twice and the quicker kept, so that a moment of load on the machine does not count.
    best = None
    for _ in range(2):
        started = time.monotonic()
        result = subprocess.run([binary], env=env, capture_output=True, text=True, timeout=30,
                                stdin=subprocess.DEVNULL)
        took = time.monotonic() - started
        if result.returncode != 1:
            raise Failure(f"without a display the game ended with status {result.returncode}")
        lines = result.stderr.splitlines()
        if len(lines) != 1 or "display" not in lines[0]:
            raise Failure(f"without a display stderr was not one line about it: {result.stderr!r}")
        best = took if best is None else min(best, took)
    log(f"  status 1 in {best * 1000:.0f} ms: {lines[0]}")
    if best >= NO_DISPLAY_LIMIT_S:
        raise Failure(f"without a display the game took {best:.2f} s to fail")


def desktop_default(binary, out):
    log("default: full screen at the desktop's resolution")
    game = Game(binary, [], out, "desktop")
    try:
        game.wait_first_frame()
        # The field, which fills the whole frame from the end of the intro on. (The title
        # picture, on for the intro's first 3.5 s, may be over by the first frame on a busy
        # machine: the textures are loaded after the intro's clock has started.)
        game.at(23.0)
        shot = Shot(os.path.join(out, "desktop-field"))
        geometry = game.geometry()
        if geometry[2:] != (SCREEN_W, SCREEN_H):
            raise Failure(f"the full-screen window is {geometry[2]} x {geometry[3]}")
        if shot.dark_share(0, 0, 240, SCREEN_H) < 0.999 or shot.dark_share(1680, 0, SCREEN_W, SCREEN_H) < 0.999:
            raise Failure("the bars either side of the picture are not black")
        if shot.dark_share(240, 0, 1680, SCREEN_H) > 0.5:
            raise Failure("the field does not fill the centred area")
        expect_bounds(shot.bright_bounds(0, 0, SCREEN_W, SCREEN_H, 2), (240, 0, 1680, SCREEN_H),
                      "the field at 1920 x 1080")
        log(f"  {game.fps()}")
    finally:
        game.stop()


def mode_switch_refused(binary):
    log("--mode-switch on a screen without an 800 x 600 mode")
    result = subprocess.run([binary, "--mode-switch"], cwd=os.path.dirname(binary), env=game_env(),
                            capture_output=True, text=True, timeout=60, stdin=subprocess.DEVNULL)
    # Given, the switch is refused: the run does not fall back on the scaled full screen.
    if result.returncode != 1 or REFUSED not in result.stderr or MISSING in result.stderr:
        raise Failure(f"--mode-switch: status {result.returncode}, stderr {result.stderr!r}")
    log("  refused: the message, then status 1")


def frame_bounds(shot, area):
    """The lit picture's box inside an area of the screen, relative to the area."""
    x, y, w, h = area
    b = shot.bright_bounds(x, y, x + w, y + h, 2)
    return None if b is None else (b[0] - x, b[1] - y, b[2] - x, b[3] - y)


def window_mode(binary, out):
    log("--window: resized, then Alt+Enter and F11")
    game = Game(binary, ["--window"], out, "window")
    try:
        game.wait_first_frame()
        x, y, w, h = game.wait_geometry(800, 600)
        log(f"  a window of 800 x 600 at ({x}, {y})")
        # From the end of the intro on, the field fills the whole frame: wherever the frame
        # is shown, the lit picture's box is the frame's.
        game.at(23.0)
        log(f"  {game.fps()}")
        expect_bounds(frame_bounds(Shot(os.path.join(out, "window-800x600")), (x, y, 800, 600)),
                      (0, 0, 800, 600), "the 800 x 600 window")

        run(["xdotool", "windowsize", game.window, "1000", "750"])
        x, y, w, h = game.wait_geometry(1000, 750)
        shot_when_fitted(os.path.join(out, "window-1000x750"), (x, y, 1000, 750), (0, 0, 1000, 750),
                         "resized to 1000 x 750")

        press("alt+Return")
        game.wait_geometry(SCREEN_W, SCREEN_H)
        shot = shot_when_fitted(os.path.join(out, "window-alt-enter"), (0, 0, SCREEN_W, SCREEN_H),
                                (240, 0, 1680, SCREEN_H), "Alt+Enter: full screen")
        if shot.dark_share(0, 0, 240, SCREEN_H) < 0.999 or shot.dark_share(1680, 0, SCREEN_W, SCREEN_H) < 0.999:
            raise Failure("Alt+Enter: the bars either side of the picture are not black")

        press("alt+Return")
        game.wait_geometry(1000, 750)
        log("  Alt+Enter again: back to the 1000 x 750 window")
        press("F11")
        game.wait_geometry(SCREEN_W, SCREEN_H)
        press("F11")
        game.wait_geometry(1000, 750)
        log("  F11: full screen and back")
        if game.process.poll() is not None:
            raise Failure("the game ended while the display was toggled")
    finally:
        game.stop()


def keep_settings(env, text):
    """The settings file of the game's environment, holding text; its path."""
    folder = os.path.join(env["XDG_CONFIG_HOME"], "trovenza")
    os.makedirs(folder, exist_ok=True)
    conf = os.path.join(folder, "trovenza.conf")
    with open(conf, "w") as f:
        f.write(text)
    return conf


def still_kept(conf, text):
    """A Failure unless the settings file conf still holds text alone."""
    with open(conf) as f:
        now = f.read()
    if now != text:
        raise Failure(f"the settings file changed to {now!r}")


def window_fits(binary, out):
    log("a kept window size larger than the screen")
    env = game_env()
    kept = "display = window\nwindow-size = 2400x1500\n"
    conf = keep_settings(env, kept)
    game = Game(binary, [], out, "fits", env=env)
    try:
        game.wait_first_frame()
        x, y, w, h = game.wait_geometry(SCREEN_W, SCREEN_H)
        log(f"  opened {w} x {h} at ({x}, {y})")
    finally:
        game.stop()
    still_kept(conf, kept)
    log("  the settings file keeps 2400 x 1500")


def inside_xvfb(args):
    binary, out = e2e_sdl.game_and_out(args, ("xdotool", "import", "convert"))
    no_display(binary)
    desktop_default(binary, out)
    mode_switch_refused(binary)
    window_mode(binary, out)
    window_fits(binary, out)
    log(f"screenshots in {out}")


def main():
    return e2e_sdl.script_main(__file__, inside_xvfb, xvfb_args=XVFB_ARGS)


if __name__ == "__main__":
    sys.exit(main())
