#!/usr/bin/env python3
"""The running game's picture at the intro's moments: the title at about 2 s, "PRESENTA" on
black at 5 s, the story at 10 s, "READY" over the field at 19 s and the game alone at 24 s.

Starts its own X server of 800 x 600 (xvfb-run, on a free display) and re-runs itself in
it. There it starts the game, waits for its first frame (the "FPS: ..." title), takes a
screenshot of the root window at each moment with ImageMagick's import, keeps them as PNG
files and checks each one for what that phase shows. Every wait has a timeout.

usage: e2e_screens.py GAME DATA_DIR OUT_DIR
"""
import os
import subprocess
import sys
import time

WIDTH, HEIGHT = 800, 600


def read_ppm(path):
    """The screenshot's pixels as rows of (r, g, b), the top row first."""
    data = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], check=True,
                          capture_output=True, timeout=30).stdout
    fields, pos = [], 0
    while len(fields) < 4:  # magic, width, height, maximum
        while data[pos:pos + 1].isspace():
            pos += 1
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    pos += 1
    w, h = int(fields[1]), int(fields[2])
    pixels = data[pos:pos + w * h * 3]
    return [[tuple(pixels[(y * w + x) * 3:(y * w + x) * 3 + 3]) for x in range(w)] for y in range(h)]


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


def in_xvfb():
    """Two servers started at the same moment may pick the same display; the one that
    loses fails to start, and is started again."""
    for attempt in range(4):
        run = subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 800x600x24", sys.executable,
                              os.path.abspath(__file__)] + sys.argv[1:],
                             env=dict(os.environ, TROVENZA_SCREENS_INSIDE="1"),
                             stdin=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                             timeout=240)
        sys.stderr.write(run.stderr)
        if run.returncode in (0, CHECK_FAILED) or "Xvfb failed to start" not in run.stderr:
            return 0 if run.returncode == 0 else 1
        time.sleep(1 + attempt)
    return 1


def main():
    if not os.environ.get("TROVENZA_SCREENS_INSIDE"):
        return in_xvfb()
    game, data_dir, out_dir = sys.argv[1:4]
    os.makedirs(out_dir, exist_ok=True)
    env = dict(os.environ, SDL_VIDEODRIVER="x11", TROVENZA_NO_DIALOGS="1", SDL_AUDIODRIVER="dummy")
    launched = time.monotonic()
    process = subprocess.Popen([game], cwd=data_dir, env=env, stdin=subprocess.DEVNULL)
    failures = []
    try:
        # The first frame writes the frames-per-second title; the intro's clock started
        # just before it.
        deadline = time.monotonic() + 30
        start = None
        while time.monotonic() < deadline and process.poll() is None:
            found = subprocess.run(["xdotool", "search", "--name", "^FPS"], capture_output=True,
                                   timeout=10)
            if found.returncode == 0:
                start = time.monotonic()
                break
            time.sleep(0.01)
        if start is None:
            print("the game showed no frame within 30 s", file=sys.stderr)
            return CHECK_FAILED
        # An upper bound of start-up to the first frame: the title is polled, not signalled.
        print("first frame %.0f ms after launch" % ((start - launched) * 1000))
        shots = []
        for at, name in [(2, "title"), (5, "presenta"), (10, "story"), (19, "ready"), (24, "game")]:
            time.sleep(max(0.0, start + at - time.monotonic()))
            path = os.path.join(out_dir, "%02d-%s.png" % (at, name))
            taken = time.monotonic() - start
            subprocess.run(["import", "-window", "root", path], check=True, timeout=20)
            shots.append((taken, name, path))
        # Checked once all are taken, so that reading one does not delay the next.
        for taken, name, path in shots:
            fails = check(name, read_ppm(path))
            print("%5.1f s %-9s %s" % (taken, name, "; ".join(fails) or "ok"))
            failures += ["%s: %s" % (name, f) for f in fails]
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
