#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The browser's frames, pixel for pixel, against reference screenshots.

The page runs on a stepped clock (stepped_clock.js: 50 ms a frame), so frame N shows the same
moment in every run: each intro phase (the title, PRESENTA, the story, the grey fade, READY
and GO over the field), then play with keys pressed between held frames (the penguin moving
and firing, the formation's fire) and the PAUSA text. Before that the intro is run straight through once, and no frame of it may
come more than STALL_MS after the one before (the longest wait is printed) (the clock is stepped, the wait is timed in
real time). Through both runs no frame may make a WebGL call that waits for the browser's GPU
process or makes an object there (gl_census.js), beyond the vertex buffer growing a few times.
Each screenshot of the 800 x 600 canvas
must equal the one in tests/web/frames/ exactly; a difference is saved with its count and box.

The references were taken from the build that drew through emscripten's own GL emulation;
`--update` takes them again from the build given.

usage: web_frames.py BUILD_DIR OUT_DIR [--update]
"""
import os
import sys
import zlib
import struct

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, Failure, Server, build_and_out, decode_png, log, report, test_main  # noqa: E402

# A stall: a frame that comes this long after the one before. The intro's frames should come
# within 100 ms; a machine busy with other builds delays some by that much, so only a stall
# of this length (a shader linked in the middle of the intro, say) fails.
STALL_MS = 1000
INTRO_FRAMES = 440
# The vertex buffer doubles from 16 kB until it holds the story's 550 letters.
BUFFER_GROWTHS = 4
HERE = os.path.dirname(os.path.abspath(__file__))
REFERENCES = os.path.join(HERE, "frames")

# (frame to hold at, keys to press there (+) or release (-), name of the screenshot or None).
# The intro starts at the click: frame N is at N * 50 ms.
TIMELINE = [
    (20, [], "title"),            # 1.0 s
    (90, [], "presenta"),         # 4.5 s
    (200, [], "story"),           # 10 s
    (330, [], "fade"),            # 16.5 s: the grey of the fade
    (380, [], "ready"),           # 19 s
    (420, [], "go"),              # 21 s
    (436, ["+ArrowRight"], None),  # held as play starts at frame 440
    (446, ["+Space", "-Space"], None),  # a tap between two frames: it still fires, once
    (452, [], "fire"),            # the bolt leaves the penguin, which leans right
    (470, ["-ArrowRight", "+KeyA", "+ArrowLeft"], None),
    (476, ["-ArrowLeft", "-KeyA"], None),
    (480, [], "play"),
    (520, [], "play-late"),       # the formation has marched and fired
    (521, ["+KeyP"], None),
    (523, ["-KeyP"], None),
    (526, [], "pause"),
]


def write_png(path, width, height, rows):
    """An RGB PNG, compressed hard: the references live in the source tree."""
    raw = b"".join(b"\0" + row for row in rows)
    chunk = lambda kind, body: (struct.pack(">I", len(body)) + kind + body
                                + struct.pack(">I", zlib.crc32(kind + body) & 0xffffffff))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def rgb_rows(png):
    width, height, channels, rows = decode_png(png)
    if channels == 3:
        return width, height, rows
    return width, height, [bytes(b for i, b in enumerate(row) if i % 4 != 3) for row in rows]


def differences(rows, reference):
    """(pixels that differ, their box (x0, y0, x1, y1) from the top left) between two frames."""
    count, box = 0, None
    for y, (a, b) in enumerate(zip(rows, reference)):
        if a == b:
            continue
        for x in range(len(a) // 3):
            if a[3 * x:3 * x + 3] != b[3 * x:3 * x + 3]:
                count += 1
                box = (x, y, x, y) if box is None else (min(box[0], x), min(box[1], y),
                                                        max(box[2], x), max(box[3], y))
    return count, box


def start_page(browser, server, query=""):
    """The page at 800 x 600 on the stepped clock, started; the canvas's box."""
    browser.show_at(800, 600)
    browser.load_game(server.url + query)
    # Only the canvas is compared: the page's corner over it (the game's title and the
    # full-screen button) is taken away.
    browser.eval("document.getElementById('bar').style.display = 'none'")
    browser.eval("document.getElementById('start').click()")
    rect = browser.rect("#canvas")
    if rect is None or round(rect["width"]) != 800 or round(rect["height"]) != 600:
        raise Failure("the canvas is %r, not 800 x 600 at the page's scale" % rect)
    return rect


def census_problems(browser, where):
    """The WebGL calls that a frame must not make, seen since the page's frames began."""
    counts = browser.eval("window.glCensus()")
    grown = counts.pop("bufferData", 0)
    problems = ["%s: %d x %s" % (where, n, name) for name, n in sorted(counts.items())]
    if grown > BUFFER_GROWTHS:
        problems.append("%s: the vertex buffer was sized anew %d times" % (where, grown))
    return problems


def run_to(browser, frame, timeout=240):
    if not browser.wait_for("steppedClock.runTo(%d)" % frame, timeout, pause=0.02):
        raise Failure("frame %d not reached within %d s (at %s)"
                      % (frame, timeout, browser.eval("steppedClock.frames()")))


def main():
    build_dir, out_dir = build_and_out()
    update = "--update" in sys.argv[3:]
    os.makedirs(REFERENCES, exist_ok=True)
    failures = []
    with Server(build_dir) as server, Browser(800, 600) as browser:
        for script in ("stepped_clock.js", "gl_census.js"):
            browser.before_each_page(script)
        if not update:
            # The intro straight through first: no screenshot holds its frames up.
            start_page(browser, server)
            run_to(browser, INTRO_FRAMES)
            took, at = browser.eval("steppedClock.longest()")
            log("  the intro's longest wait for a frame: %.0f ms (frame %d)" % (took, at))
            if took > STALL_MS:
                failures.append("frame %d of the intro came %.0f ms after the one before" % (at, took))
            failures += census_problems(browser, "the intro's frames")
        rect = start_page(browser, server)
        for frame, keys, name in TIMELINE:
            run_to(browser, frame)
            for key in keys:
                browser.key(key[1:], key[0] == "+")
            if not name:
                continue
            width, height, rows = rgb_rows(browser.screenshot(rect))
            reference = os.path.join(REFERENCES, name + ".png")
            if update:
                write_png(reference, width, height, rows)
                log("  %-10s frame %d taken" % (name, frame))
                continue
            if not os.path.exists(reference):
                failures.append("%s: no reference %s" % (name, reference))
                continue
            ref_width, ref_height, ref_rows = rgb_rows(open(reference, "rb").read())
            count, box = differences(rows, ref_rows) if (width, height) == (ref_width, ref_height) \
                else (width * height, None)
            log("  %-10s frame %d: %s" % (name, frame, "same pixels" if not count else
                                           "%d pixels differ in %s" % (count, box)))
            if count:
                write_png(os.path.join(out_dir, "frame-%s.png" % name), width, height, rows)
                failures.append("%s: %d pixels differ from the reference, in %s" % (name, count, box))
        failures += census_problems(browser, "the frames up to play")
        failures += browser.problems() + ["server: " + f for f in server.failed]
    report(failures)


if __name__ == "__main__":
    sys.exit(test_main(main))
