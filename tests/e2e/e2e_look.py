#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""How the picture is scaled, and the keys hint, in the real game under Xvfb screens of
1366 x 768, 1920 x 1080 and 2560 x 1440.

Every picture compared is one of the READY banner's: with --skip-intro the first frames are
the intro's first READY frames, two seconds of a still world (the formation where the level
put it, the penguin at the left), so runs started apart show the same frame.

- The frame itself: an 800 x 600 --window, whose pixels are the frame's own.
- --scaling=integer: full screen, the frame at the largest whole multiple that fits (1, 1 and
  2 here), centred, every pixel the frame's own (each a 2 x 2 square at 2560 x 1440), black
  around it.
- --scaling=sharp: scaled to fit (1.28, 1.8 and 2.4 here) with no colour that the frame does
  not have, where smooth blends its sprites' edges into new ones.
- --scaling=smooth is the default's picture, pixel for pixel.
- At 1366 x 768 the options screen's Escalado row, chosen with keys: entero places the frame
  1 x, centred, from the next frames on, and the settings file keeps scaling = integer.
- At 1920 x 1080 the keys hint: with no settings file it shows at the top of the first
  seconds of play; F1 keeps options-seen = on and the hint is gone at once, and in the next
  run; with --no-config it never shows, the frame's top as with options-seen kept.

Each screen size is an X server of its own, started through xvfb-run. Screenshots are left in
the --out folder. Standard library only.
"""

import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e_display  # noqa: E402
import e2e_options  # noqa: E402
import e2e_sdl  # noqa: E402
from e2e_display import Shot  # noqa: E402
from e2e_sdl import Failure, log  # noqa: E402

SIZES = ((1366, 768), (1920, 1080), (2560, 1440))
READY_SHOT_S = 0.8        # into the two seconds of READY
PLAY_STARTS_S = 4.0       # after READY and GO
FRAME_W, FRAME_H = 800, 600
# The hint's plate, in the frame's pixels from its top left: "F1: teclas y opciones" is 21
# glyphs of 12, centred, its baseline at world y 576.
HINT_BOX = (272, 8, 528, 28)
BANNER_RED = bytes((255, 0, 0))
BLACK = bytes(3)
WHITE = bytes((255, 255, 255))


class Game(e2e_display.Game):
    """e2e_display's game, with the settings' folder of the test's choosing."""

    def __init__(self, binary, args, out, name, config_home=None):
        self.name = name
        self.stderr_path = os.path.join(out, name + "-stderr.txt")
        self.stderr = open(self.stderr_path, "w")
        extra = {"SDL_AUDIODRIVER": "dummy"}
        if config_home:
            extra["XDG_CONFIG_HOME"] = config_home
        self.process = subprocess.Popen([binary] + args, cwd=os.path.dirname(binary), env=e2e_sdl.game_env(extra),
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=self.stderr)
        self.window = None
        self.first_frame = None


def row(shot, x0, y, w):
    """w pixels of a row of the screen (y from the top) as their bytes."""
    at = (y * shot.width + x0) * 3
    return shot.data[at:at + w * 3]


def crop(shot, x0, y0, w, h):
    """The pixels of a w x h box of the screen, row by row from the top, each its 3 bytes."""
    pixels = []
    for y in range(y0, y0 + h):
        line = row(shot, x0, y, w)
        pixels.extend(line[i:i + 3] for i in range(0, len(line), 3))
    return pixels


def ready_shot(binary, args, out, name, tries=3):
    """A screenshot of READY's still frame: taken again in a new run where a loaded machine
    let it fall after READY's two seconds (no red banner on it)."""
    for _ in range(tries):
        game = Game(binary, ["--skip-intro"] + args, out, name)
        try:
            game.wait_first_frame()
            game.at(READY_SHOT_S)
            shot = Shot(os.path.join(out, name))
            geometry = game.geometry()
        finally:
            game.stop()
        if shot.data.count(BANNER_RED) > 100:
            return shot, geometry
        log(f"  {name}: the screenshot missed READY, again")
    raise Failure(f"{name}: no screenshot of READY in {tries} runs")


def has_banner(frame_pixels):
    return sum(1 for p in frame_pixels if p == BANNER_RED) > 100


def integer_place(w, h):
    times = min(w // FRAME_W, h // FRAME_H)
    return (w - FRAME_W * times) // 2, (h - FRAME_H * times) // 2, times


def fit_place(w, h):
    """The largest 4:3 box that fits, centred (x, y from the top left, width, height)."""
    if w * FRAME_H > h * FRAME_W:
        fw, fh = (h * FRAME_W + FRAME_H // 2) // FRAME_H, h
    else:
        fw, fh = w, (w * FRAME_H + FRAME_W // 2) // FRAME_W
    return (w - fw) // 2, (h - fh) // 2, fw, fh


def scaling_modes(binary, out, w, h):
    log(f"{w} x {h}: the frame itself, in an 800 x 600 window")
    shot, (x, y, ww, wh) = ready_shot(binary, ["--window"], out, f"{w}x{h}-window")
    if (ww, wh) != (FRAME_W, FRAME_H):
        raise Failure(f"the window is {ww} x {wh}")
    frame = crop(shot, x, y, FRAME_W, FRAME_H)
    if not has_banner(frame):
        raise Failure("no READY banner in the window's frame")
    palette = set(frame)

    log(f"{w} x {h}: --scaling=integer")
    shot, _ = ready_shot(binary, ["--scaling=integer"], out, f"{w}x{h}-integer")
    x0, y0, times = integer_place(w, h)
    # Each screen row as it must be: black, the frame's row with each pixel times over, black.
    frame_rows = [b"".join(p * times for p in frame[y * FRAME_W:(y + 1) * FRAME_W]) for y in range(FRAME_H)]
    black_row = BLACK * w
    left, right = BLACK * x0, BLACK * (w - x0 - FRAME_W * times)
    wrong_rows = []
    for sy in range(h):
        fy = (sy - y0) // times
        expected = left + frame_rows[fy] + right if sy >= y0 and fy < FRAME_H else black_row
        if row(shot, 0, sy, w) != expected:
            wrong_rows.append(sy)
    if wrong_rows:
        raise Failure(f"integer at {w} x {h}: {len(wrong_rows)} screen rows other than the frame's {times} x "
                      f"with black around it (the first: {wrong_rows[0]})")
    log(f"  the frame {times} x at ({x0}, {y0}), {FRAME_W * times} x {FRAME_H * times}, pixel for pixel, "
        "black around it")

    fx0, fy0, fw, fh = fit_place(w, h)
    new_colours = {}
    for mode in ("sharp", "smooth"):
        log(f"{w} x {h}: --scaling={mode}")
        shot, _ = ready_shot(binary, [f"--scaling={mode}"], out, f"{w}x{h}-{mode}")
        area = crop(shot, fx0, fy0, fw, fh)
        if not has_banner(area):
            raise Failure(f"{mode}: no READY banner")
        new_colours[mode] = sum(1 for p in area if p not in palette)
        log(f"  {new_colours[mode]} of {fw * fh} pixels in colours the frame does not have")
        if mode == "smooth":
            smooth_area = area
    if new_colours["sharp"] != 0:
        raise Failure(f"sharp at {w} x {h}: {new_colours['sharp']} blended pixels")
    if new_colours["smooth"] < fw * fh // 100:
        raise Failure(f"smooth at {w} x {h} blends too little for the check to tell it from sharp")

    log(f"{w} x {h}: the default")
    shot, _ = ready_shot(binary, [], out, f"{w}x{h}-default")
    differing = sum(1 for a, b in zip(crop(shot, fx0, fy0, fw, fh), smooth_area) if a != b)
    if differing:
        raise Failure(f"the default differs from --scaling=smooth in {differing} pixels")
    log("  the same picture as --scaling=smooth")


def scaling_row(binary, out, w, h):
    """F1 in play, up to Escalado (up from the first row is the last, Idioma), Left: from suave
    round to entero."""
    log(f"{w} x {h}: entero chosen on the options screen")
    with tempfile.TemporaryDirectory(prefix="trovenza_look_") as work:
        config = os.path.join(work, "config")
        settings = os.path.join(config, "trovenza", "trovenza.conf")
        game = Game(binary, ["--skip-intro"], out, "scaling-row", config)
        try:
            game.wait_first_frame()
            game.at(PLAY_STARTS_S)
            fx0, fy0, fw, fh = fit_place(w, h)
            fitted = (fx0, fy0, fx0 + fw, fy0 + fh)
            x0, y0, times = integer_place(w, h)
            whole = (x0, y0, x0 + FRAME_W * times, y0 + FRAME_H * times)
            e2e_options.keys("F1")
            e2e_options.wait_for_page(out, "scaling-row-open", fitted)
            e2e_options.move_to(e2e_options.ROWS_SHOWN - 2, fitted, out)
            e2e_options.change("Left", settings, "scaling = integer")
            # The page, dark blue, fills the 800 x 600 box alone, black all around it, within a
            # few frames (the change is written as the frame that saw Left begins).
            around = [(fx0, fy0, x0, fy0 + fh), (x0 + FRAME_W * times, fy0, fx0 + fw, fy0 + fh),
                      (x0, 0, x0 + FRAME_W * times, y0), (x0, y0 + FRAME_H * times, x0 + FRAME_W * times, h)]
            deadline = time.monotonic() + e2e_display.STEP_TIMEOUT_S
            while True:
                shot = e2e_sdl.screenshot()
                lit = sum(e2e_options.count(shot, box, lambda r, g, b: r or g or b) for box in around)
                if lit == 0 and e2e_options.options_page_shown(shot, whole):
                    break
                if time.monotonic() > deadline:
                    e2e_sdl.screenshot(os.path.join(out, "scaling-row-not-integer"))
                    raise Failure(f"entero: {lit} pixels still lit around the 800 x 600 frame")
                time.sleep(0.1)
            e2e_sdl.screenshot(os.path.join(out, "scaling-row-integer"))
            if e2e_options.selected_row(whole) != e2e_options.ROWS_SHOWN - 2:
                raise Failure("entero: the marker is not on Escalado in the frame placed 1 x")
        finally:
            game.stop()
    log(f"  the frame 1 x at ({x0}, {y0}) with black around it, its marker still on Escalado; "
        "scaling = integer kept")


def hint_box(shot, w, h):
    x0, y0, times = integer_place(w, h)
    bx0, by0, bx1, by1 = HINT_BOX
    return crop(shot, x0 + bx0, y0 + by0, bx1 - bx0, by1 - by0)


def hint_shown(box):
    white = sum(1 for p in box if p == WHITE)
    black = sum(1 for p in box if p == BLACK)
    return white > 150 and white + black == len(box)


def play_shot(binary, args, out, name, config_home, then=None):
    """A screenshot 1.5 s into play, integer-scaled (the frame's own pixels)."""
    game = Game(binary, ["--skip-intro", "--scaling=integer"] + args, out, name, config_home)
    try:
        game.wait_first_frame()
        game.at(PLAY_STARTS_S + 1.5)
        shot = Shot(os.path.join(out, name))
        later = then(game) if then else None
        return shot, later
    finally:
        game.stop()


def keys_hint(binary, out, w, h):
    with tempfile.TemporaryDirectory(prefix="trovenza_look_") as work:
        config = os.path.join(work, "config")
        settings = os.path.join(config, "trovenza", "trovenza.conf")

        def open_options_once(game):
            e2e_sdl.press("F1")
            deadline = time.monotonic() + e2e_display.STEP_TIMEOUT_S
            while time.monotonic() < deadline:
                if os.path.exists(settings) and "options-seen = on" in open(settings).read():
                    break
                time.sleep(0.1)
            else:
                raise Failure("F1 did not keep options-seen = on")
            e2e_sdl.press("F1")  # closed again, well within the hint's six seconds
            time.sleep(1.0)
            return Shot(os.path.join(out, "hint-after-f1"))

        log(f"{w} x {h}: the keys hint on a fresh start")
        shot, after = play_shot(binary, [], out, "hint-fresh", config, open_options_once)
        if not hint_shown(hint_box(shot, w, h)):
            raise Failure("no hint in the first seconds of play on a fresh start")
        log("  shown in play; F1 kept options-seen = on")
        if hint_shown(hint_box(after, w, h)):
            raise Failure("the hint is still there after the options screen was opened")
        log("  gone once the options screen has been opened")

        seen, _ = play_shot(binary, [], out, "hint-seen", config)
        no_config, _ = play_shot(binary, ["--no-config"], out, "hint-no-config", os.path.join(work, "other"))
        for name, s in (("options-seen kept", seen), ("--no-config", no_config)):
            if hint_shown(hint_box(s, w, h)):
                raise Failure(f"{name}: the hint is shown")
        if hint_box(seen, w, h) != hint_box(no_config, w, h):
            raise Failure("the top of the field differs between options-seen kept and --no-config")
        log("  never with options-seen kept or --no-config, the field there the same in both")


def inside_xvfb(args):
    w, h = (int(v) for v in args.size.split("x"))
    binary, out = e2e_sdl.game_and_out(args, ("xdotool", "import", "convert"))
    scaling_modes(binary, out, w, h)
    if (w, h) == (1366, 768):
        scaling_row(binary, out, w, h)
    if (w, h) == (1920, 1080):
        keys_hint(binary, out, w, h)
    log(f"screenshots in {out}")


def main():
    if "--inside" in sys.argv:
        return e2e_sdl.script_main(__file__, inside_xvfb, ("--out", "--size"))
    status = 0
    for w, h in SIZES:
        status |= e2e_sdl.start_xvfb(sys.argv[1:] + ["--size", f"{w}x{h}"], __file__, timeout=240,
                                     xvfb_args=f"-screen 0 {w}x{h}x24 -noreset")
    return status


if __name__ == "__main__":
    sys.exit(main())
