#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The options screen in the browser, in headless Chromium on the stepped clock.

With `?skip-intro&mute`, a few frames into play: F1 opens the screen over the canvas (the
browser keeps its help page to itself); its first row here is the volume (the page keeps its
own full screen): Left sets it to 90, kept in the page's storage; Down then Enter turns the
sound on; Escape closes the screen and the game plays on, with no "Fin".

usage: web_options_screen.py BUILD_DIR OUT_DIR
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, Failure, Frame, Server, log, report, share, test_main  # noqa: E402
from web_frames import run_to, start_page  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
PLAY = 85  # with --skip-intro the game starts at frame 80 (22 s - 18 s, 50 ms a frame)
KEYS = {"F1": ("F1", "F1", 112), "ArrowDown": ("ArrowDown", "ArrowDown", 40), "Enter": ("Enter", "Enter", 13),
        "ArrowLeft": ("ArrowLeft", "ArrowLeft", 37), "Escape": ("Escape", "Escape", 27)}


def tap(browser, name):
    code, key, vk = KEYS[name]
    for kind in ("keyDown", "keyUp"):
        browser.call("Input.dispatchKeyEvent", {"type": kind, "code": code, "key": key,
                                                "windowsVirtualKeyCode": vk, "nativeVirtualKeyCode": vk})


def page_blue(p):
    return p[0] < 12 and p[1] < 12 and 20 <= p[2] <= 45


def main():
    build_dir, out_dir = sys.argv[1:3]
    os.makedirs(out_dir, exist_ok=True)
    server, browser = Server(build_dir), Browser(800, 600)
    failures = []
    try:
        with open(os.path.join(HERE, "stepped_clock.js")) as f:
            browser.call("Page.addScriptToEvaluateOnNewDocument", {"source": f.read()})
        rect = start_page(browser, server, "?skip-intro&mute")
        frame = PLAY
        run_to(browser, frame)
        url = browser.eval("location.href")

        def after(name, frames=2):
            nonlocal frame
            tap(browser, name)
            frame += frames
            run_to(browser, frame)
            return Frame(browser.screenshot(rect, 800))

        shot = after("F1")
        shot.save(os.path.join(out_dir, "options-screen.png"))
        blue = share(shot.region(0, 0, 800, 600), page_blue)
        log("  F1: %.0f %% of the canvas in the options screen's blue" % (100 * blue))
        if blue < 0.7:
            failures.append("F1 did not open the options screen (%.0f %% blue)" % (100 * blue))
        if browser.eval("location.href") != url:
            failures.append("F1 left the page for %s" % browser.eval("location.href"))

        after("ArrowLeft")
        after("ArrowDown")
        after("Enter")
        kept = browser.eval("localStorage.getItem('trovenza.conf')") or ""
        log("  kept: %r" % kept)
        for line in ("volume = 90", "mute = off"):
            if line not in kept.splitlines():
                failures.append("'%s' is not kept (%r)" % (line, kept))

        shot = after("Escape")
        shot.save(os.path.join(out_dir, "options-closed.png"))
        if share(shot.region(0, 0, 800, 600), page_blue) > 0.3:
            failures.append("Escape did not close the options screen")
        before = Frame(browser.screenshot(rect, 800))
        frame += 10
        run_to(browser, frame)
        moved = Frame(browser.screenshot(rect, 800))
        if before.region(0, 0, 800, 600) == moved.region(0, 0, 800, 600):
            failures.append("the game did not play on after Escape closed the screen")
        if browser.rect("#canvas") is None:
            failures.append("Escape ended the game")
        failures += browser.problems()
    finally:
        browser.close()
        server.close()
    return report(failures)


if __name__ == "__main__":
    sys.exit(test_main(main))
