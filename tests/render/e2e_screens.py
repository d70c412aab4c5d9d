#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The running game's picture at the intro's moments: the title at about 2 s, "PRESENTA" on
black at 5 s, the story at 10 s, "READY" over the field at about 19 s and the game alone at
24 s.

Starts its own X server of 800 x 600 (xvfb-run, on a free display) and re-runs itself in
it. There it starts the game and times every moment from the appearance of its window: the
intro's clock starts just after the window is made, before start-up loads the pictures, so
on a slow machine the first frame (the "FPS: ..." title) comes seconds into the intro. It
takes a screenshot of the root window at each moment straight from the X server, keeps them
as PNG files and checks each one for what that phase shows. Every wait has a timeout.

usage: e2e_screens.py GAME DATA_DIR OUT_DIR
"""
import os
import subprocess
import sys
import time

# Screenshots straight from the X server: ImageMagick's import takes seconds on a loaded
# machine, and the picture it gets is that much later than the moment it was asked for.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from e2e_sdl import Failure, game_env, screenshot  # noqa: E402

WIDTH, HEIGHT = 800, 600
TITLE_ENDS_S = 3.5  # the title picture is the intro's first 3.5 s
WINDOW_NAMES = "^Trovenza|^FPS"  # the window's name until the first frame, and after it


def rows_of(shot):
    """The screenshot's pixels as rows of (r, g, b), the top row first."""
    width, height, rgb = shot
    return [[tuple(rgb[(y * width + x) * 3:(y * width + x) * 3 + 3]) for x in range(width)]
            for y in range(height)]


def region(img, x0, y0, x1, y1):
    """Pixels of world units x0..x1, y0..y1 (y up from the bottom, as the game draws)."""
    return [img[HEIGHT - 1 - y][x] for y in range(y0, y1) for x in range(x0, x1)]


def share(pixels, test):
    return sum(1 for p in pixels if test(p)) / max(1, len(pixels))


def dark(p):
    return max(p) < 24


def red(p):
    return p[0] > 200 and p[1] < 40 and p[2] < 40


def check(name, img):
    """What each phase must show; returns a list of failures."""
    whole = region(img, 0, 0, WIDTH, HEIGHT)
    fails = []
    if name == "title":
        if share(whole, dark) > 0.9 or share(whole, lambda p: min(p) > 240) > 0.9:
            fails.append("the title picture is not on screen")
    elif name == "presenta":
        card = region(img, 350, 295, 446, 322)
        if share(region(img, 0, 0, 340, HEIGHT), dark) < 0.99:
            fails.append("the card is not on black")
        if share(card, lambda p: not dark(p)) < 0.1:
            fails.append("no text at (350, 300)")
    elif name == "story":
        if share(whole, dark) < 0.8:
            fails.append("the story is not on black")
        for y in range(100, 501, 50):
            if share(region(img, 10, y, 250, y + 20), lambda p: not dark(p)) < 0.05:
                fails.append("no story line at y = %d" % y)
    elif name in ("ready", "game"):
        banner = region(img, 250, 295, 550, 320)
        if share(whole, dark) > 0.5:
            fails.append("the field is not on screen")
        reds = share(banner, red)
        if name == "ready" and reds < 0.02:
            fails.append("no red banner over the field")
        if name == "game" and reds > 0.002:
            fails.append("a banner is still shown")
    return fails


CHECK_FAILED = 3  # from inside the X server; anything else from xvfb-run is about the server
# Without -noreset the server resets whenever its last client leaves, as each search for the
# game's window does before the game connects, and for that moment refuses the next one.
XVFB_ARGS = "-screen 0 800x600x24 -noreset"


def in_xvfb():
    """Two servers started at the same moment may pick the same display; the one that
    loses fails to start, and is started again."""
    for attempt in range(4):
        run = subprocess.run(["xvfb-run", "-a", "-s", XVFB_ARGS, sys.executable,
                              os.path.abspath(__file__)] + sys.argv[1:],
                             env=dict(os.environ, TROVENZA_SCREENS_INSIDE="1"),
                             stdin=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                             timeout=240)
        sys.stderr.write(run.stderr)
        if run.returncode in (0, CHECK_FAILED) or "Xvfb failed to start" not in run.stderr:
            return 0 if run.returncode == 0 else 1
        time.sleep(1 + attempt)
    return 1


def found_at(pattern, process, deadline, pause, shown=False):
    """When a window named pattern was first seen (only once mapped if shown): the start of
    the search that found it, so late by no more than one search and the pause before it.
    None at the deadline or if the game ended."""
    search = ["xdotool", "search"] + (["--onlyvisible"] if shown else []) + ["--name", pattern]
    while time.monotonic() < deadline and process.poll() is None:
        began = time.monotonic()
        if subprocess.run(search, capture_output=True, timeout=10).returncode == 0:
            return began
        time.sleep(pause)
    return None


def main():
    if not os.environ.get("TROVENZA_SCREENS_INSIDE"):
        return in_xvfb()
    game, data_dir, out_dir = sys.argv[1:4]
    os.makedirs(out_dir, exist_ok=True)
    env = game_env({"SDL_AUDIODRIVER": "dummy"})
    launched = time.monotonic()
    process = subprocess.Popen([game], cwd=data_dir, env=env, stdin=subprocess.DEVNULL)
    failures = []
    try:
        # The game names its window when it makes it, unmapped, then makes the GL context
        # (a large part of a second on a loaded machine), shows the window and starts the
        # intro's clock; start-up then loads everything, and the first frame writes the
        # frames-per-second title. Every moment below counts from the window being shown,
        # searched for without a pause; the clock starts a tenth to half a second after it.
        made = found_at(WINDOW_NAMES, process, launched + 30, 0.0)
        start = made and found_at(WINDOW_NAMES, process, made + 30, 0.0, shown=True)
        if start is None:
            print("the game showed no window within 30 s", file=sys.stderr)
            return CHECK_FAILED
        first = found_at("^FPS", process, start + 30, 0.02)
        if first is None:
            print("the game drew no frame within 30 s of showing its window", file=sys.stderr)
            return CHECK_FAILED
        print("window made %.0f ms after launch and shown %.0f ms later; first frame %.0f ms"
              " after that" % ((made - launched) * 1000, (start - made) * 1000, (first - start) * 1000))
        # Until its first frame the window shows nothing: the title is looked for after it.
        title_at = max(2.0, first - start + 0.1)
        if title_at > TITLE_ENDS_S - 0.2:
            print("start-up took %.1f s: the title was over, or nearly, before the first frame"
                  % (first - start), file=sys.stderr)
            return CHECK_FAILED
        # "READY" is up from 18 s to 20 s of the intro's clock, which runs behind these
        # moments: at 19.2 s the shot falls near its middle.
        shots = []
        for at, name in [(title_at, "title"), (5, "presenta"), (10, "story"), (19.2, "ready"),
                         (24, "game")]:
            time.sleep(max(0.0, start + at - time.monotonic()))
            taken = time.monotonic() - start
            path = os.path.join(out_dir, "%02d-%s" % (at, name))
            shots.append((taken, name, screenshot(path)))
        # Checked once all are taken, so that reading one does not delay the next.
        for taken, name, shot in shots:
            fails = check(name, rows_of(shot))
            print("%5.1f s %-9s %s" % (taken, name, "; ".join(fails) or "ok"))
            failures += ["%s: %s" % (name, f) for f in fails]
    except Failure as error:
        print(error, file=sys.stderr)
        return CHECK_FAILED
    finally:
        if process.poll() is None:
            process.terminate()
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait(timeout=10)
    for failure in failures:
        print("FAIL " + failure, file=sys.stderr)
    return CHECK_FAILED if failures else 0


if __name__ == "__main__":
    sys.exit(main())
