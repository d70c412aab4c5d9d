#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The page scales its canvas as --scaling asks, in headless Chromium.

- The canvas's box and filter for each mode, from the address (?scaling=) and from the kept
  settings (scaling = ...), the address winning: smooth as the page always was (as large as
  fits, filtered), sharp as large with nearest pixels, integer at the largest whole multiple
  of 800 x 600 CSS pixels that fits (1 at 1366 x 768, 2 at 2560 x 1440) and as smooth where
  none fits; a window resized to another size takes another multiple.
- On the stepped clock at 1366 x 768, the READY banner's frame: integer shows the frame
  itself, sharp scales it with no colour the frame lacks, smooth blends new ones.

usage: web_scaling.py BUILD_DIR OUT_DIR
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, Failure, Frame, Server, build_and_out, log, report, test_main  # noqa: E402
from web_frames import run_to  # noqa: E402

SETTINGS = "trovenza.conf"
READY_FRAME = 10  # with the intro skipped, frames 1 to 40 are READY's still frame

CANVAS = """(() => { const c = document.getElementById('canvas'); const r = c.getBoundingClientRect();
    return [getComputedStyle(c).imageRendering, Math.round(r.width), Math.round(r.height)]; })()"""

# (screen, address, kept settings, what the canvas is: its filter, width and height)
CASES = [
    ((1366, 768), "", "", ["auto", 1024, 768]),
    ((1366, 768), "?scaling=smooth", "", ["auto", 1024, 768]),
    ((1366, 768), "?scaling=sharp", "", ["pixelated", 1024, 768]),
    ((1366, 768), "?scaling=integer", "", ["pixelated", 800, 600]),
    ((2560, 1440), "?scaling=integer", "", ["pixelated", 1600, 1200]),
    ((700, 500), "?scaling=integer", "", ["auto", 667, 500]),
    ((1920, 1080), "", "scaling = integer\n", ["pixelated", 800, 600]),
    ((1920, 1080), "?scaling=smooth", "scaling = integer\n", ["auto", 1440, 1080]),
]


def screen(browser, width, height):
    browser.call("Emulation.setDeviceMetricsOverride",
                 {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})


def style_faults(browser, server):
    fails = []
    for (width, height), query, kept, expected in CASES:
        screen(browser, width, height)
        browser.navigate(server.url)
        browser.eval("localStorage.setItem(%s, %s)" % (json.dumps(SETTINGS), json.dumps(kept)))
        browser.navigate(server.url + query)
        shown = browser.eval(CANVAS)
        what = "%d x %d, %r, kept %r" % (width, height, query, kept)
        if shown != expected:
            fails.append("%s: the canvas is %r, not %r" % (what, shown, expected))
        else:
            log("  %s: %s, %d x %d" % (what, *shown))
    # The same page on a larger screen: the next multiple.
    screen(browser, 1366, 768)
    browser.navigate(server.url + "?scaling=integer")
    screen(browser, 2560, 1440)
    shown = browser.wait_for("(() => { const r = %s; return r[1] === 1600 ? r : null; })()" % CANVAS, 10)
    if shown is None:
        fails.append("integer: resized to 2560 x 1440 the canvas is %r" % browser.eval(CANVAS))
    else:
        log("  integer, resized from 1366 x 768 to 2560 x 1440: %s, %d x %d" % tuple(shown))
    browser.eval("localStorage.removeItem(%s)" % json.dumps(SETTINGS))
    return fails


def ready_frame(browser, server, mode, out_dir):
    """The canvas as shown at READY's frame with the given scaling, at 1366 x 768."""
    screen(browser, 1366, 768)
    browser.call("Emulation.setScrollbarsHidden", {"hidden": True})
    browser.navigate(server.url + "?skip-intro&scaling=" + mode)
    if not browser.wait_for("!!window.Module && !!Module.calledRun", 60):
        raise Failure("the program did not load within 60 s")
    browser.eval("document.getElementById('bar').style.display = 'none'")
    browser.eval("document.getElementById('start').click()")
    run_to(browser, READY_FRAME)
    rect = browser.rect("#canvas")
    frame = Frame(browser.screenshot(rect))
    frame.save(os.path.join(out_dir, "scaling-" + mode + ".png"))
    return frame


def pixel_faults(browser, server, out_dir):
    own = ready_frame(browser, server, "integer", out_dir)
    if (own.width, own.height) != (800, 600):
        return ["integer: the canvas is shown %d x %d at 1366 x 768" % (own.width, own.height)]
    palette = set(own.region(0, 0, 800, 600))
    fails = []
    blended = {}
    for mode in ("sharp", "smooth"):
        shown = ready_frame(browser, server, mode, out_dir)
        pixels = shown.region(0, 0, 800, 600)
        blended[mode] = sum(1 for p in pixels if p not in palette)
        log("  %s, %d x %d: %d pixels in colours the frame does not have"
            % (mode, shown.width, shown.height, blended[mode]))
    if blended["sharp"] != 0:
        fails.append("sharp: %d blended pixels" % blended["sharp"])
    if blended["smooth"] < 1024 * 768 // 100:
        fails.append("smooth blends too little for the check to tell it from sharp")
    return fails


def main():
    build_dir, out_dir = build_and_out()
    failures = []
    with Server(build_dir) as server:
        with Browser(1366, 768) as browser:
            browser.before_each_page("stepped_clock.js")
            failures += style_faults(browser, server)
            failures += pixel_faults(browser, server, out_dir)
            failures += browser.problems()
        failures += ["server: " + f for f in server.failed]
    report(failures)


if __name__ == "__main__":
    sys.exit(test_main(main))
