#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""What a player keeps, and what the pause and the level display look like, in the real game.

One run, full screen on an 800 x 600 screen (the frame at a scale of 1, so the screen is the
window's pixels), with --skip-intro --level-display --record and the player's folders of its
own: in play, "NIVEL 1/10" in the top left corner; paused, the whole picture at no more than
0.4 of full brightness but for the white "PAUSA" below the middle; F12 keeps a PNG equal to the
screen, a second F12 a second file; --record alone writes a whole recording named by the date
and time in $XDG_DATA_HOME/trovenza/recordings; stderr names each file.

Standard library only; the X server and keys come from e2e_sdl.py beside this file.
"""

import glob
import os
import struct
import sys
import time
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e_sdl as e2e  # noqa: E402
from e2e_sdl import Failure, log, press  # noqa: E402

READY_TO_PLAY_S = 5.0  # with --skip-intro: READY and GO, then play
W, H = 800, 600
DIMMED_MOST = 103  # 0.4 of 255, and one for rounding


def read_png(path):
    """(width, height, rgb) of an 8-bit RGB PNG whose rows are filtered by none."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise Failure(f"{path}: not a PNG")
    at, idat, width, height = 8, b"", 0, 0
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if zlib.crc32(kind + body) != struct.unpack(">I", data[at + 8 + length:at + 12 + length])[0]:
            raise Failure(f"{path}: chunk {kind} has a bad CRC")
        if kind == b"IHDR":
            width, height = struct.unpack(">II", body[:8])
            if body[8:] != b"\x08\x02\x00\x00\x00":
                raise Failure(f"{path}: not 8-bit RGB")
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    raw = zlib.decompress(idat)
    row = width * 3
    if any(raw[y * (row + 1)] != 0 for y in range(height)):
        raise Failure(f"{path}: a row is filtered")
    return width, height, b"".join(raw[y * (row + 1) + 1:(y + 1) * (row + 1)] for y in range(height))


def pixel(shot, x, y):
    """The pixel at (x, y) of a screenshot, y from the top."""
    at = (y * shot[0] + x) * 3
    return shot[2][at], shot[2][at + 1], shot[2][at + 2]


def count(shot, x0, y0, x1, y1, test):
    return sum(1 for y in range(y0, y1) for x in range(x0, x1) if test(pixel(shot, x, y)))


def until(what, check, timeout=e2e.STEP_TIMEOUT_S):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        found = check()
        if found:
            return found
        time.sleep(0.1)
    raise Failure("never: " + what)


def inside(args):
    with e2e.run_folders(args, "keepsakes") as (binary, out, work):
        folder = os.path.join(work, "game")
        os.mkdir(folder)
        e2e.lay_out_data(os.path.dirname(binary), folder)
        pictures = os.path.join(work, "Bilder", "Trovenza")
        recordings = os.path.join(work, "share", "trovenza", "recordings")
        env = e2e.game_env({"SDL_AUDIODRIVER": "dummy", "XDG_PICTURES_DIR": os.path.join(work, "Bilder"),
                            "XDG_DATA_HOME": os.path.join(work, "share")})
        game = e2e.Game(binary, folder, env, "keepsakes", ["--skip-intro", "--level-display", "--record"])
        try:
            e2e.find_window("FPS: ", time.monotonic() + e2e.STEP_TIMEOUT_S)
            time.sleep(READY_TO_PLAY_S + 1.0)

            playing = e2e.screenshot(os.path.join(out, "level-display"))
            # "NIVEL 1/10" on its plate: world y 570 to 594 is screen rows 6 to 30.
            corner = (4, 4, 10 + 10 * 12 + 6, 32)
            white = count(playing, *corner, lambda p: p == (255, 255, 255))
            black = count(playing, *corner, lambda p: p == (0, 0, 0))
            if white < 50 or black < 500:
                raise Failure(f"no level display in the top left corner ({white} white, {black} black pixels)")
            log(f"  in play: the level display ({white} white pixels on its plate)")

            press("p", 0.3)
            time.sleep(1.5)
            paused = e2e.screenshot(os.path.join(out, "paused"))
            text = (360, H - 176, 440, H - 140)  # "PAUSA", its baseline at world y 150
            letters = count(paused, *text, lambda p: p == (255, 255, 255))
            bright = count(paused, 0, 0, W, H, lambda p: max(p) > DIMMED_MOST) - \
                count(paused, *text, lambda p: max(p) > DIMMED_MOST)
            if letters < 50 or bright > 0:
                raise Failure(f"paused: {letters} white pixels of PAUSA, {bright} undimmed pixels elsewhere")
            if count(playing, 0, 0, W, H, lambda p: max(p) > DIMMED_MOST) < W * H // 10:
                raise Failure("the picture in play is too dark to show the pause's dimming")
            log("  paused: the picture dimmed, PAUSA below the middle")

            shots = []
            for n in (1, 2):
                press("F12", 0.2)
                made = until(f"screenshot {n}", lambda: sorted(
                    p for p in glob.glob(os.path.join(pictures, "*.png")) if p not in shots))
                shots.append(made[0])
                png = read_png(made[0])
                screen = e2e.screenshot()
                if png != screen:
                    differ = sum(1 for a, b in zip(png[2], screen[2]) if a != b) if png[:2] == screen[:2] else -1
                    raise Failure(f"{made[0]}: {png[0]} x {png[1]}, {differ} bytes other than the screen's")
            if len(set(shots)) != 2:
                raise Failure(f"two presses, files {shots}")
            log(f"  F12 twice: {', '.join(os.path.basename(s) for s in shots)}, each the screen's pixels")

            status = e2e.escape_until_exit(game)
        finally:
            text_err = game.stop()
        e2e.check_sanitizer_report(game.name, text_err)
        if status != 0:
            raise Failure(f"exit status {status}")
        for shot in shots:
            if f'screenshot saved as "{shot}"' not in text_err:
                raise Failure(f"stderr does not name {shot}")
        made = glob.glob(os.path.join(recordings, "*.rec"))
        if len(made) != 1 or f'recording to "{made[0]}"' not in text_err:
            raise Failure(f"--record alone: {made} in {recordings}")
        with open(made[0]) as f:
            lines = f.read().splitlines()
        if not lines or not lines[-1].startswith("# end ") or len(e2e.steps_of(made[0])) < 10:
            raise Failure(f"{made[0]}: not a whole recording")
        log(f"  --record: {os.path.basename(made[0])}, {len(e2e.steps_of(made[0]))} updates")
    log(f"screenshots in {out}")


def main():
    return e2e.script_main(__file__, inside, ("--out",))


if __name__ == "__main__":
    sys.exit(main())
