#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The browser's options screen and touch buttons by touches alone, in headless Chromium with
touch emulated (Input.dispatchTouchEvent), at 915 x 412 and 412 x 915, on the stepped clock.

The start screen: the buttons' size tapped to large, then small, and the left-handed layout;
each seen in a screenshot (touch-SCREEN-SIZE.png), the buttons on the screen and off the
canvas, and kept after a reload. Then with `?skip-intro&mute`: ⚙ opens the options screen;
each row is selected by a tap on its label (drawn in yellow) and changed by a tap on its
value (a line of the settings changes), the volume also by its > ; the boxes beside the
title turn every page, and a row of each is changed; a key's press turns the footer from
touch to keys and a tap back; the close box closes it and ⚙ opens it again. After a reload
the rows the address does not give show what they showed before it. Held upright (412 x 915)
the screen has its large rows, six a page: a row must be 40 CSS px tall or more.

usage: web_options_touch.py BUILD_DIR OUT_DIR
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Failure, log, share, test_main  # noqa: E402
from web_frames import run_to  # noqa: E402
from web_touch import PLAY, Phone, centre, each_screen_main, touch  # noqa: E402

# The browser's rows from the top, with the settings key each changes; the address gives two.
ROWS = ["volume", "mute", "skip-intro", "pause-on-focus-loss", "level-display", "dim-pause", "scaling"]
# The language's row comes after them, left alone: changed, it speaks another language after the
# reload, and every row would show otherwise. The eight fill the room above the keys' lists.
SHOWN = len(ROWS) + 1
FROM_THE_ADDRESS = {"mute", "skip-intro"}


class Layout:
    """Where the screen draws its rows (their baselines, so many a page, a value's x past its <)
    and the centres of its boxes: the page before, the next, the close box."""

    def __init__(self, first, step, per_page, value_x, back, on, close):
        self.first, self.step, self.per_page, self.value_x = first, step, per_page, value_x
        self.back, self.on, self.close = back, on, close

    def row_y(self, row):
        return self.first - self.step * row


ORDINARY = Layout(510, 28, 8, 372, (302, 562), (498, 562), (766, 562))
# A phone held upright: rows 80 units apart, six a page, the < > spaced out, boxes of 80 along
# the top.
LARGE = Layout(449, 80, 6, 430, (272, 560), (528, 560), (760, 560))


def yellow(p):
    return p[0] > 180 and p[1] > 180 and p[2] < 100


def lit(p):
    return p[0] > 150 and p[1] > 150


def page_blue(p):
    return p[0] < 12 and p[1] < 12 and 20 <= p[2] <= 45


class Game:
    """A game on the phone, driven by taps on its canvas at the frame's coordinates."""

    def __init__(self, browser, phone):
        self.browser, self.phone = browser, phone
        self.canvas = phone.start()
        self.frame = PLAY
        self.layout = LARGE if browser.eval("innerHeight > innerWidth") else ORDINARY

    def step(self, frames=2):
        self.frame += frames
        run_to(self.browser, self.frame)

    def tap_at(self, point):
        touch(self.browser, "touchStart", [(0, point)])
        self.step()
        touch(self.browser, "touchEnd", [])
        self.step()

    def tap_row(self, row, fx):
        self.tap(fx, self.layout.row_y(row) + 5)

    def band(self, shot, row):
        y = self.layout.row_y(row)
        return shot.region(40, y - 8, 790, y + 18)

    def tap(self, fx, fy):
        c = self.canvas
        self.tap_at((c["x"] + fx * c["width"] / 800, c["y"] + (600 - fy) * c["height"] / 600))

    def options_button(self):
        self.tap_at(centre(self.browser.rect(".pad [data-key=options]")))

    def shot(self):
        return self.phone.frame(self.canvas)

    def kept(self):
        return self.browser.eval("localStorage.getItem('trovenza.conf')") or ""


def layout(browser):
    """The buttons' boxes by key, and the canvas's."""
    boxes = browser.eval("""[...document.querySelectorAll('.pad button')].map(b => {
        const r = b.getBoundingClientRect();
        return [b.dataset.key || b.dataset.action, r.x, r.y, r.width, r.height]; })""")
    return {key: (x, y, w, h) for key, x, y, w, h in boxes}, browser.rect("#canvas")


def layout_faults(where, boxes, canvas, width, height):
    fails = []
    for key, (x, y, w, h) in boxes.items():
        if w == 0 or x < -0.5 or y < -0.5 or x + w > width + 0.5 or y + h > height + 0.5:
            fails.append("%s: the %s button (%.0f, %.0f, %.0f x %.0f) is not on the screen" % (where, key, x, y, w, h))
        if x < canvas["x"] + canvas["width"] and canvas["x"] < x + w and \
                y < canvas["y"] + canvas["height"] and canvas["y"] < y + h:
            fails.append("%s: the %s button covers the canvas" % (where, key))
    return fails


def start_screen_faults(browser, server, width, height, out_dir):
    """The size and the hand chosen by taps on the start screen, seen and kept."""
    fails = []
    screen = "%dx%d" % (width, height)
    browser.navigate(server.url)
    if not browser.wait_for("!!window.Module && !!Module.calledRun", 60):
        raise Failure("the game did not load within 60 s")
    widths = {}
    for size in ("medium", "large", "small"):
        if size != "medium":
            touch(browser, "touchStart", [(0, centre(browser.rect("input[name=touch-size][value=%s]" % size)))])
            touch(browser, "touchEnd", [])
            browser.wait_for("document.querySelector('input[name=touch-size][value=%s]').checked" % size, 5)
        boxes, canvas = layout(browser)
        widths[size] = boxes["fire"][2]
        fails += layout_faults("%s %s" % (screen, size), boxes, canvas, width, height)
        with open(os.path.join(out_dir, "touch-%s-%s.png" % (screen, size)), "wb") as out:
            out.write(browser.screenshot())
    log("  %s: the fire button %.0f px small, %.0f medium, %.0f large"
        % (screen, widths["small"], widths["medium"], widths["large"]))
    if not widths["small"] < widths["medium"] < widths["large"]:
        fails.append("%s: the button sizes are not in their order: %r" % (screen, widths))
    touch(browser, "touchStart", [(0, centre(browser.rect("#set-left-handed")))])
    touch(browser, "touchEnd", [])
    browser.wait_for("document.getElementById('set-left-handed').checked", 5)
    before = layout(browser)
    with open(os.path.join(out_dir, "touch-%s-left-handed.png" % screen), "wb") as out:
        out.write(browser.screenshot())
    fails += handed_faults(screen + " left-handed", before[0], before[1], width > height)
    fails += layout_faults(screen + " left-handed", before[0], before[1], width, height)

    kept = browser.eval("localStorage.getItem('trovenza.conf')") or ""
    for line in ("touch-size = small", "touch-hand = left"):
        if line not in kept.splitlines():
            fails.append("%s: '%s' is not kept (%r)" % (screen, line, kept))
    browser.navigate(server.url)
    browser.wait_for("!!window.Module && !!Module.calledRun", 60)
    after = layout(browser)
    if after[0] != before[0]:
        fails.append("%s: after a reload the buttons lie otherwise: %r, not %r" % (screen, after[0], before[0]))
    checked = browser.eval("""[document.querySelector('input[name=touch-size]:checked').value,
        document.getElementById('set-left-handed').checked]""")
    if checked != ["small", True]:
        fails.append("%s: after a reload the start screen shows %r" % (screen, checked))
    return fails


def handed_faults(where, boxes, canvas, landscape):
    """Left-handed: the buttons that move right of those that fire (beside the canvas, or
    below it)."""
    left, fire = boxes["left"], boxes["fire"]
    middle = canvas["x"] + canvas["width"] / 2
    if left[0] < fire[0] or (landscape and not left[0] > middle > fire[0]):
        return ["%s: the left button at x = %.0f, fire at %.0f" % (where, left[0], fire[0])]
    return []


def page_faults(game, screen):
    """The pages turned by the boxes beside the title, each at its first row, a row on each
    changed by taps: fire given the boost button's A, the pad's fire waiting for a button (a
    pad's to give it) until a tap, every key put back; then round to the settings' page. The
    large rows have the settings, the keys and the pad's buttons on two pages each."""
    fails = []
    lay = game.layout
    selected = lambda shot, row: share(game.band(shot, row), yellow) > 0.01  # noqa: E731
    settings = game.shot()

    def turn(box, what, alone=False):
        game.tap(*box)
        shot = game.shot()
        if not selected(shot, 0) or game.band(shot, 1) == game.band(settings, 1):
            fails.append("%s: the %s page not shown at its first row" % (screen, what))
        if alone and share(game.band(shot, 1), lit) > 0.001:
            fails.append("%s: the %s page shows more than its row" % (screen, what))
        return shot

    if lay.per_page < SHOWN:
        turn(lay.on, "settings' second")
    turn(lay.on, "keys'")
    game.tap_row(3, lay.value_x)  # fire's value: waits for its key
    game.tap_at(centre(game.browser.rect(".pad [data-key=boost]")))
    if "key-fire = A" not in game.kept().splitlines():
        fails.append("%s: fire not given the boost button's A by taps (%r)" % (screen, game.kept()))
    if lay.per_page < 8:
        turn(lay.on, "keys' second")
    turn(lay.on, "pad's")
    game.tap_row(3, 100)
    pad = game.shot()
    game.tap_row(3, lay.value_x)
    waiting = game.shot()
    game.tap_row(3, 100)  # a tap gives no button: the wait ends
    if game.band(waiting, 3) == game.band(pad, 3) or game.band(game.shot(), 3) != game.band(pad, 3):
        fails.append("%s: the pad's fire did not wait for a button at a tap, or a tap did not end it" % screen)
    if lay.per_page < 8:
        turn(lay.on, "pad's second")
    turn(lay.on, "defaults'", alone=True)
    game.tap_row(0, lay.value_x)
    if "key-fire = Space" not in game.kept().splitlines():
        fails.append("%s: the defaults' row did not put fire back (%r)" % (screen, game.kept()))
    game.tap(*lay.on)
    if game.band(game.shot(), 1) != game.band(settings, 1) or not selected(game.shot(), 0):
        fails.append("%s: past the last page, not round to the settings' first row" % screen)
    turn(lay.back, "defaults' (back)", alone=True)
    game.tap(*lay.on)
    log("  %s: the pages turned by taps, a row changed on each" % screen)
    return fails


def options_faults(browser, phone, screen, out_dir):
    """Every row by taps alone; the footer for the input last used; the close box."""
    fails = []
    game = Game(browser, phone)
    game.options_button()
    opened = game.shot()
    opened.save(os.path.join(out_dir, "options-touch-%s.png" % screen))
    if share(opened.region(0, 0, 800, 600), page_blue) < 0.6:
        return fails + ["%s: the options button did not open the options screen" % screen]
    lay = game.layout
    for index, key in enumerate(ROWS):
        page, row = divmod(index, lay.per_page)
        if page > 0 and row == 0:
            game.tap(*lay.on)  # the large rows' next page
        game.tap_row(row, 100)
        selected = share(game.band(game.shot(), row), yellow)
        before = game.kept()
        game.tap_row(row, lay.value_x)
        after = game.kept()
        changed = [line for line in after.splitlines() if line not in before.splitlines()]
        log("  %s row %d: %.1f %% yellow, changed %r" % (screen, row, 100 * selected, changed))
        if selected < 0.01:
            fails.append("%s: a tap on row %d's label did not select it" % (screen, row))
        if not any(line.startswith(key + " = ") for line in changed):
            fails.append("%s: a tap on row %d's value did not change %s (%r)" % (screen, row, key, after))
    # Sharp, chosen in the game, is the page's to show: it scales the canvas.
    if browser.eval("document.getElementById('canvas').style.imageRendering") != "pixelated":
        fails.append("%s: the page did not scale the canvas sharp as the game chose" % screen)
    tall = lay.step * game.canvas["height"] / 600
    log("  %s: a row %.1f CSS px tall, %d a page" % (screen, tall, lay.per_page))
    if lay is LARGE and tall < 40:
        fails.append("%s: the large rows %.1f CSS px tall, under a finger's 40" % (screen, tall))
    if share(game.band(game.shot(), (SHOWN - 1) % lay.per_page), lit) < 0.01:
        fails.append("%s: no last row, the language's, at row %d" % (screen, SHOWN - 1))
    if lay.per_page < SHOWN:
        game.tap(*lay.back)  # back to the volume's page
    game.tap_row(0, 600)  # volume = 0 went round from 100; > takes it a step up
    if "volume = 10" not in game.kept().splitlines():
        fails.append("%s: the volume's > did not give 10 (%r)" % (screen, game.kept()))
    below = game.shot()

    fails += page_faults(game, screen)

    # The footer: touch's, then the keys' at a key, then touch's again at a tap.
    footer = lambda shot: shot.region(30, 10, 790, 40)  # noqa: E731
    browser.call("Input.dispatchKeyEvent", {"type": "keyDown", "code": "ShiftLeft", "key": "Shift",
                                            "windowsVirtualKeyCode": 16})
    browser.call("Input.dispatchKeyEvent", {"type": "keyUp", "code": "ShiftLeft", "key": "Shift",
                                            "windowsVirtualKeyCode": 16})
    game.step()
    keys = game.shot()
    keys.save(os.path.join(out_dir, "options-keys-%s.png" % screen))
    game.tap_row(0, 100)
    again = game.shot()
    if footer(keys) == footer(again) or footer(again) != footer(below):
        fails.append("%s: the footer does not follow the input last used" % screen)

    game.tap(*lay.close)
    if share(game.shot().region(0, 0, 800, 600), page_blue) > 0.3:
        fails.append("%s: the close box did not close the options screen" % screen)
    game.options_button()
    if share(game.shot().region(0, 0, 800, 600), page_blue) < 0.6:
        fails.append("%s: the options button did not open the screen again" % screen)
    kept = game.shot()

    game = Game(browser, phone)  # a reload: the settings as kept
    game.options_button()
    reloaded = game.shot()
    for row, key in enumerate(ROWS[:lay.per_page]):  # the first page's
        if key not in FROM_THE_ADDRESS and game.band(reloaded, row) != game.band(kept, row):
            fails.append("%s: after a reload row %d (%s) shows otherwise" % (screen, row, key))
        if key not in FROM_THE_ADDRESS and game.band(reloaded, row) == game.band(opened, row):
            fails.append("%s: row %d (%s) shows as before its change" % (screen, row, key))
    browser.eval("localStorage.clear()")
    return fails


def check_screen(browser, server, width, height, out_dir):
    browser.before_each_page("stepped_clock.js")
    phone = Phone(browser, server, width, height)
    fails = start_screen_faults(browser, server, width, height, out_dir)
    fails += options_faults(browser, phone, "%dx%d" % (width, height), out_dir)
    return fails + browser.problems()


def main():
    each_screen_main(check_screen)


if __name__ == "__main__":
    sys.exit(test_main(main))
