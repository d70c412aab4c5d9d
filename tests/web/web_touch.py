#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The browser version on a phone-sized touch screen, in headless Chromium.

At 412 x 915 and 915 x 412 with touch emulated: the page asks "tap to start" (the browser's
language is English), shows its buttons beside or below the canvas (never over it, all
inside the screen), the sound, full screen and options buttons among them; in landscape ◀
and ▶ side by side low in the margin, under a thumb; in portrait the buttons reach down to
the bottom of the screen. A tap starts the game. On the stepped clock (stepped_clock.js), with `?skip-intro&mute`, from the first
frame of play and each from the same frame of a fresh start, touches sent with
Input.dispatchTouchEvent:

  - the right button held: the penguin goes right;
  - the fire button tapped: a bolt rises;
  - both held at once, two fingers: both;
  - a gamepad (a stand-in for navigator.getGamepads) with its stick pushed right and its south
    button down: both, as the desktop maps them;
  - the sound button tapped: the game turns the sound on and keeps it so in the settings; the
    full screen button tapped: the page goes full screen and back; the options button held:
    the game's keys hold F1;
  - a thumb on the left button slid onto the right one without lifting: the right one alone
    is held, and the penguin goes right; lifted, none.

usage: web_touch.py BUILD_DIR OUT_DIR
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, Failure, Frame, Server, build_and_out, log, report, test_main  # noqa: E402
from web_frames import run_to  # noqa: E402
from web_play import bolt  # noqa: E402

SCREENS = [(915, 412), (412, 915)]
PLAY = 82  # with --skip-intro the game starts at frame 80 (22 s - 18 s, 50 ms a frame)
HELD = 12  # frames a button is held: 0.6 s of play
# navigator.getGamepads as a page sees one pad, set by the test.
PAD = """window.testPad = null;
navigator.getGamepads = () => window.testPad ? [window.testPad] : [];"""
PAD_RIGHT_AND_SOUTH = """window.testPad = {connected: true, axes: [0.8, 0],
    buttons: Array.from({length: 17}, (_, i) => ({pressed: i === 0, value: i === 0 ? 1 : 0}))};"""


def penguin_x(frame):
    """Where the penguin stands: the middle of its orange feet and beak, low on the field."""
    xs = [i % 800 for i, p in enumerate(frame.region(0, 0, 800, 110))
          if p[0] > 200 and 90 < p[1] < 190 and p[2] < 90]
    return sorted(xs)[len(xs) // 2] if len(xs) > 20 else None


def bolt_pixels(frame):
    return sum(1 for p in frame.region(0, 120, 800, 600) if bolt(p))


def centre(rect):
    return rect["x"] + rect["width"] / 2, rect["y"] + rect["height"] / 2


def touch(browser, kind, points):
    browser.call("Input.dispatchTouchEvent", {"type": kind, "touchPoints": [
        {"x": x, "y": y, "id": ident} for ident, (x, y) in points]})


class Phone:
    def __init__(self, browser, server, width, height):
        self.browser, self.server = browser, server
        browser.call("Emulation.setDeviceMetricsOverride",
                     {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": True})
        browser.call("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})

    def start(self):
        """A fresh page, started by a tap, run to the first frames of play: the canvas's box."""
        browser = self.browser
        browser.navigate(self.server.url + "?skip-intro&mute")
        if not browser.wait_for("!!window.Module && !!Module.calledRun", 60):
            raise Failure("the game did not load within 60 s")
        start = browser.rect("#prompt")
        touch(browser, "touchStart", [(0, centre(start))])
        touch(browser, "touchEnd", [])
        if not browser.wait_for("document.getElementById('start').hidden", 10):
            raise Failure("a tap on the start line did not start the game")
        run_to(browser, PLAY)
        return browser.rect("#canvas")

    def frame(self, canvas):
        return Frame(self.browser.screenshot(canvas, 800))


def layout_faults(browser, width, height):
    fails = []
    prompt = browser.text("#prompt")
    if prompt != "tap to start":
        fails.append("the start line says %r" % prompt)
    canvas = browser.rect("#canvas")
    buttons = browser.eval("""[...document.querySelectorAll('.pad button')].map(b => {
        const r = b.getBoundingClientRect(); return [b.dataset.key, r.x, r.y, r.width, r.height]; })""")
    if not canvas or not buttons:
        return fails + ["no canvas or no buttons"]
    for key, x, y, w, h in buttons:
        if w == 0 or x < 0 or y < 0 or x + w > width + 0.5 or y + h > height + 0.5:
            fails.append("the %s button (%.0f, %.0f, %.0f x %.0f) is not on the screen" % (key, x, y, w, h))
        if x < canvas["x"] + canvas["width"] and canvas["x"] < x + w and \
                y < canvas["y"] + canvas["height"] and canvas["y"] < y + h:
            fails.append("the %s button covers the canvas" % key)
    at = {key: (x, y, w, h) for key, x, y, w, h in buttons}
    for key in ("sound", "options", None):
        if key not in at and key:
            fails.append("no %s button" % key)
    if browser.rect(".pad [data-action=fullscreen]") is None:
        fails.append("no full screen button")
    if "left" in at and "right" in at:
        (lx, ly, lw, lh), (rx, ry, rw, rh) = at["left"], at["right"]
        if width > height:
            if abs(ly - ry) > 2 or rx < lx + lw:
                fails.append("◀ at (%.0f, %.0f) and ▶ at (%.0f, %.0f) are not side by side" % (lx, ly, rx, ry))
            if ly + lh < height / 2 or rx + rw > width / 3:
                fails.append("◀ ▶ (%.0f, %.0f to %.0f, %.0f) are out of the left thumb's reach"
                             % (lx, ly, rx + rw, ry + rh))
        else:
            lowest = max(y + h for _, _, y, _, h in buttons)
            if height - lowest > 60:
                fails.append("%.0f px are left empty under the buttons" % (height - lowest))
    return fails


def extra_button_faults(browser, phone):
    """The sound, full screen and options buttons in play, tapped as a player taps them."""
    fails = []
    phone.start()
    sound = centre(browser.rect(".pad [data-key=sound]"))
    touch(browser, "touchStart", [(0, sound)])
    run_to(browser, PLAY + 4)
    touch(browser, "touchEnd", [])
    run_to(browser, PLAY + 6)
    # Started with ?mute: the tap turns the sound on.
    kept = browser.eval("localStorage.getItem('trovenza.conf')") or ""
    if "mute = off" not in kept:
        fails.append("the sound button: the settings hold %r, no 'mute = off'" % kept)
    for full in (True, False):
        touch(browser, "touchStart", [(0, centre(browser.rect(".pad [data-action=fullscreen]")))])
        touch(browser, "touchEnd", [])
        if not browser.wait_for("%s!!document.fullscreenElement" % ("" if full else "!"), 5):
            fails.append("the full screen button did not %s full screen" % ("enter" if full else "leave"))
    options = centre(browser.rect(".pad [data-key=options]"))
    touch(browser, "touchStart", [(0, options)])
    held = browser.eval("Module.onControls()")
    touch(browser, "touchEnd", [])
    if held != 128:
        fails.append("the options button held: the controls hold %r, not F1's bit 128" % held)
    browser.eval("localStorage.clear()")
    return fails


def slide_faults(browser, phone):
    """A thumb on ◀ slid onto ▶ in four moves: ▶ alone is held (the game's keys and the
    buttons' look), the penguin goes right; lifted, nothing is held."""
    fails = []
    canvas = phone.start()
    left = centre(browser.rect(".pad [data-key=left]"))
    right = centre(browser.rect(".pad [data-key=right]"))
    touch(browser, "touchStart", [(0, left)])
    if not browser.wait_for("Module.onControls() === 1", 5):
        fails.append("the thumb on the left button: the controls hold %r, not 1" % browser.eval("Module.onControls()"))
    run_to(browser, PLAY + 4)
    for step in range(1, 5):
        at = (left[0] + (right[0] - left[0]) * step / 4, left[1] + (right[1] - left[1]) * step / 4)
        touch(browser, "touchMove", [(0, at)])
    held = browser.wait_for("Module.onControls() === 2", 5) or browser.eval("Module.onControls()")
    looks = browser.eval("""[...document.querySelectorAll('.pad button.held')].map(b => b.dataset.key)""")
    if held is not True or looks != ["right"]:
        fails.append("slid onto the right button: the controls hold %r (not 2), the buttons held look %r"
                     % (held, looks))
    was = penguin_x(phone.frame(canvas))
    run_to(browser, PLAY + 4 + HELD)
    went = penguin_x(phone.frame(canvas))
    touch(browser, "touchEnd", [])
    log("  slid from the left button onto the right: the penguin from x = %s to %s" % (was, went))
    if was is None or went is None or went < was + 20:
        fails.append("slid onto the right button: the penguin did not go right (%s to %s)" % (was, went))
    if not browser.wait_for("Module.onControls() === 0", 5):
        fails.append("the thumb lifted: the controls still hold %r" % browser.eval("Module.onControls()"))
    return fails


def check_screen(browser, server, width, height, out_dir):
    screen = "%dx%d" % (width, height)
    browser.before_each_page("stepped_clock.js", PAD)
    phone = Phone(browser, server, width, height)
    browser.navigate(server.url)
    fails = layout_faults(browser, width, height)
    with open(os.path.join(out_dir, "touch-%s.png" % screen), "wb") as out:
        out.write(browser.screenshot())
    right = fire = None
    for name, keys in (("right", ["right"]), ("fire", ["fire"]), ("both", ["right", "fire"]),
                       ("pad", ["right", "fire"])):
        canvas = phone.start()
        before = phone.frame(canvas)
        if right is None:
            right = centre(browser.rect(".pad [data-key=right]"))
            fire = centre(browser.rect(".pad [data-key=fire]"))
        if name == "pad":
            browser.eval(PAD_RIGHT_AND_SOUTH)
        else:
            touch(browser, "touchStart", [(i, right if key == "right" else fire) for i, key in enumerate(keys)])
        run_to(browser, PLAY + (2 if keys == ["fire"] else HELD))
        if name == "pad":
            browser.eval("window.testPad = null")
        else:
            touch(browser, "touchEnd", [])
        run_to(browser, PLAY + HELD + 1)
        after = phone.frame(canvas)
        after.save(os.path.join(out_dir, "touch-%s-%s.png" % (screen, name)))
        went, bolts = (penguin_x(before), penguin_x(after)), bolt_pixels(after)
        log("  %s %-5s: the penguin from x = %s to %s, %d bolt pixels" % (screen, name, went[0], went[1], bolts))
        moved = went[0] is not None and went[1] is not None and went[1] - went[0]
        if "right" in keys and not (moved and moved > 20):
            fails.append("%s: the penguin did not go right (%s to %s)" % (name, went[0], went[1]))
        if "right" not in keys and moved and abs(moved) > 20:
            fails.append("%s: the penguin moved (%s to %s)" % (name, went[0], went[1]))
        if ("fire" in keys) != (bolts >= 15):
            fails.append("%s: %d bolt pixels" % (name, bolts))
    fails += extra_button_faults(browser, phone)
    fails += slide_faults(browser, phone)
    fails += browser.problems()
    return ["%s: %s" % (screen, f) for f in fails]


def on_each_screen(build_dir, check):
    """The failures check(browser, server, width, height) finds on each phone's screen, in a
    browser for each: one whose touches went to another screen's page sent the next page none."""
    failures = []
    with Server(build_dir) as server:
        for width, height in SCREENS:
            with Browser(1024, 1024) as browser:
                failures += check(browser, server, width, height)
    return failures


def each_screen_main(check_screen):
    """A touch test's run: check_screen(browser, server, width, height, out_dir) on each
    phone's screen, its failures reported."""
    build_dir, out_dir = build_and_out()
    report(on_each_screen(build_dir, lambda browser, server, width, height:
                          check_screen(browser, server, width, height, out_dir)))


def main():
    each_screen_main(check_screen)


if __name__ == "__main__":
    sys.exit(test_main(main))
