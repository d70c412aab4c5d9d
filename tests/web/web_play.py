#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The web build played in headless Chromium, from the start page to the end and again.

One page load, in order: the start line, the keys and the full-screen button are shown; a
click starts the game; the intro's moments are caught on screen (the title, "PRESENTA" on
black, the story, READY and GO over the field) with Escape ignored during the intro; then in
play a held Right arrow moves the penguin, Space fires a bolt, the title carries the frame
rate beside the full-screen button (the tab keeps the game's name) and no message is shown;
Escape ends the game with "The end" (the browser's language here is English) and a button
that starts a new game in the same page, its intro on screen. Nothing may be thrown, logged
as an error or fail to load on the way.

The intro runs on the game's clock, which starts at the click or a little after it (no later
than the first frame), so each moment is screenshot from the earliest time it can be on
screen until the latest, and must be seen in one of them. The intro's screenshots are read
once play has been looked at: reading them takes seconds on a loaded machine, and standing
still that long the penguin may meet the plasma. Screenshots are kept as PNG files in
OUT_DIR; the log gives the time to the first frame, the bytes downloaded and the frame rate.

usage: web_play.py BUILD_DIR OUT_DIR
"""
import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, Failure, Frame, Server, build_and_out, log, report, share, test_main  # noqa: E402

INTRO_S = 22.0


def dark(p):
    return max(p) < 24


def red(p):
    return p[0] > 200 and p[1] < 40 and p[2] < 40


def green(p):
    return p[1] > 200 and p[0] < 40 and p[2] < 40


def bolt(p):
    """The penguin's bolt: bright cyan to white-blue, unlike the night sky behind it."""
    return p[2] > 200 and p[1] > 170 and p[0] < 160 and p[2] - p[0] > 90


def field_shown(f):
    return share(f.region(0, 0, 800, 600), dark) < 0.5


def banner(f):
    return f.region(250, 295, 550, 320)


def intro_check(name, f):
    """What each moment of the intro shows: the reasons it does not, or an empty list."""
    whole = f.region(0, 0, 800, 600)
    if name == "title":
        if share(whole, dark) > 0.9 or share(whole, lambda p: min(p) > 240) > 0.9:
            return ["the title picture is not on screen"]
    elif name == "presenta":
        fails = []
        if share(f.region(0, 0, 340, 600), dark) < 0.99:
            fails.append("the card is not on black")
        if share(f.region(350, 295, 446, 322), lambda p: not dark(p)) < 0.1:
            fails.append("no text at (350, 300)")
        return fails
    elif name == "story":
        fails = [] if share(whole, dark) >= 0.8 else ["the story is not on black"]
        return fails + ["no story line at y = %d" % y for y in range(100, 501, 50)
                        if share(f.region(10, y, 250, y + 20), lambda p: not dark(p)) < 0.05]
    elif name in ("ready", "go", "game"):
        fails = [] if field_shown(f) else ["the field is not on screen"]
        reds, greens = share(banner(f), red), share(banner(f), green)
        if name == "ready" and reds < 0.02:
            fails.append("no red banner over the field")
        if name == "go" and (greens < 0.02 or reds > 0.002):
            fails.append("no green banner over the field")
        if name == "game" and reds > 0.002:
            fails.append("a banner is still shown")
        return fails
    return []


# The game's sound-off mark, shown in play's first 5 s while the sound is off: its dark plate,
# in world units (left, bottom, right, top).
SOUND_OFF_MARK = (755, 557, 791, 593)


def sound_off_mark_faults(browser, out_dir=None, name=None):
    """Nothing of the page's corner bar (the game's title, the full-screen button) lies over
    the game's sound-off mark. Given a name, the game shows the mark now: the canvas is saved
    as OUT_DIR/name.png, and the mark must be seen in its top right corner."""
    canvas = browser.rect("#canvas")
    if canvas is None:
        return ["the canvas is not shown"]
    fails = []
    if name:
        f = Frame(browser.screenshot(canvas, 800))
        f.save(os.path.join(out_dir, name + ".png"))
        crossed = share(f.region(*SOUND_OFF_MARK), lambda p: p[0] > 200 and p[1] < 90 and p[2] < 90)
        if crossed < 0.03:
            fails.append("no sound-off mark in the top right corner (%.3f of it red)" % crossed)
    sx, sy = canvas["width"] / 800.0, canvas["height"] / 600.0
    left, bottom, right, top = SOUND_OFF_MARK
    left, right = canvas["x"] + left * sx, canvas["x"] + right * sx
    top, bottom = canvas["y"] + (600 - top) * sy, canvas["y"] + (600 - bottom) * sy
    for selector in ("#window-title", "#fullscreen"):
        r = browser.rect(selector)
        if r and r["x"] < right and left < r["x"] + r["width"] and r["y"] < bottom and top < r["y"] + r["height"]:
            fails.append("%s (%.0f..%.0f, %.0f..%.0f) lies over the sound-off mark (%.0f..%.0f, %.0f..%.0f)"
                         % (selector, r["x"], r["x"] + r["width"], r["y"], r["y"] + r["height"],
                            left, right, top, bottom))
    return fails


class Page:
    def __init__(self, browser, out_dir):
        self.browser, self.out_dir = browser, out_dir

    def frame_png(self):
        """The canvas now, as a PNG of 800 x 600."""
        rect = self.browser.rect("#canvas")
        if rect is None:
            raise Failure("the canvas is not shown")
        return self.browser.screenshot(rect, 800)

    def frame(self, name=None):
        """The canvas now, as 800 x 600; saved as OUT_DIR/name.png when named."""
        f = Frame(self.frame_png())
        if name:
            f.save(os.path.join(self.out_dir, name + ".png"))
        return f

    def page_shot(self, name):
        with open(os.path.join(self.out_dir, name + ".png"), "wb") as out:
            out.write(self.browser.screenshot())


MOMENTS = [("title", 0.0, 3.5), ("presenta", 3.5, 6.0), ("story", 6.0, 15.0),
           ("ready", 18.0, 20.0), ("go", 20.0, 22.0)]


def take_moments(page, clicked, first):
    """Screenshots of each moment of the intro in its time, up to three a moment: the
    earliest it can be on screen is its start after the click, the latest its end after the
    first frame. They are read later (read_moments), so that reading delays no screenshot
    and play is looked at as soon as it starts, before the plasma finds the penguin."""
    taken = []
    for name, begins, ends in MOMENTS:
        # A little into the moment, past a frame or two, and not before the first frame.
        earliest, latest = max(clicked + begins + 0.3, first + 0.05), first + ends - 0.1
        time.sleep(max(0.0, earliest - time.monotonic()))
        shots = []
        while time.monotonic() < latest and len(shots) < 3:
            shots.append((time.monotonic() - clicked, page.frame_png()))
            time.sleep(0.3)
        taken.append((name, shots))
        if name == "presenta":
            page.browser.press("Escape")  # during the intro Escape is not for quitting
    return taken


def read_moments(page, taken):
    """A moment is seen when one of its screenshots shows it."""
    failures = []
    for name, shots in taken:
        fails, at = ["no screenshot in its time: the moment was over before the first frame"], 0.0
        for at, png in shots:
            f = Frame(png)
            fails = intro_check(name, f)
            if not fails:
                break
        if shots:
            f.save(os.path.join(page.out_dir, "intro-%s.png" % name))
        log("  %5.1f s %-9s %s (%d screenshot%s)" % (at, name, "; ".join(fails) or "ok",
                                                   len(shots), "" if len(shots) == 1 else "s"))
        failures += ["%s: %s" % (name, f) for f in fails]
    return failures


def play_on(page, attempt):
    """Before a second or third try: V, in case plasma ended the game (it does nothing in play)."""
    if attempt:
        page.browser.press("KeyV", 0.1)
        time.sleep(0.3)


def bottom_columns(f, other):
    """Columns of the bottom 100 rows where two frames differ."""
    a, b = f.region(0, 0, 800, 100), other.region(0, 0, 800, 100)
    columns = set()
    for i, (p, q) in enumerate(zip(a, b)):
        if sum(abs(u - v) for u, v in zip(p, q)) > 48:
            columns.add(i % 800)
    return columns


def check_moves_right(page):
    """A held Right arrow: what changed only early is where the penguin was, what changed
    only late is where it went."""
    for attempt in range(3):
        play_on(page, attempt)
        s0 = page.frame("move-0")
        page.browser.key("ArrowRight", True)
        time.sleep(0.5)
        s1 = page.frame("move-1")
        time.sleep(0.5)
        s2 = page.frame("move-2")
        page.browser.key("ArrowRight", False)
        early, late = bottom_columns(s0, s1), bottom_columns(s1, s2)
        was, went = early - late, late - early
        if was and went:
            was_at, went_to = sum(was) / len(was), sum(went) / len(went)
            log("  Right held 1 s: the penguin went from about x = %.0f to x = %.0f" % (was_at, went_to))
            if went_to > was_at + 30:
                return []
        else:
            log("  Right held 1 s: %d columns changed, then %d" % (len(early), len(late)))
    return ["the penguin was not seen going right while Right was held"]


def bolt_pixels(f):
    return sum(1 for p in f.region(0, 150, 800, 600) if bolt(p))


def check_fires(page):
    """Space: a bolt rises from the penguin, over the night sky (its bright body is some 50
    pixels). It crosses the screen in about a second, so the screenshots are taken first and
    read afterwards."""
    for attempt in range(3):
        play_on(page, attempt)
        before = bolt_pixels(page.frame())
        if before > 5:
            log("  %d bolt-coloured pixels in the sky before Space" % before)
            continue
        page.browser.press("Space", 0.05)
        pressed, shots = time.monotonic(), []
        while time.monotonic() < pressed + 1.2:
            shots.append(page.frame_png())
        for png in shots:
            f = Frame(png)
            seen = bolt_pixels(f)
            if seen >= 15:
                f.save(os.path.join(page.out_dir, "fire.png"))
                log("  Space: a bolt is seen (%d pixels)" % seen)
                return []
        log("  Space: no bolt in %d screenshots" % len(shots))
    page.frame("fire")
    return ["no bolt seen after Space, three times"]


def main():
    build_dir, out_dir = build_and_out()
    failures = []
    with Server(build_dir) as server, Browser() as browser:
        page = Page(browser, out_dir)
        asked, loads = time.monotonic(), browser.mark()
        browser.navigate(server.url)
        loaded = time.monotonic() - asked
        for element in ("#start", "#keys", "#fullscreen", "#canvas"):
            if browser.rect(element) is None:
                failures.append("%s is not shown before the start" % element)
        if browser.rect("#end") is not None:
            failures.append("#end is shown before the start")
        page.page_shot("page-start")
        page.frame()  # the first screenshot of the canvas is slow: not one that is timed

        since = browser.mark()
        rect = browser.rect("#prompt") or browser.rect("#canvas")
        clicked = time.monotonic()
        browser.click(rect["x"] + rect["width"] / 2, rect["y"] + rect["height"] / 2)
        found = browser.wait_event(lambda m, p: m == "Runtime.consoleAPICalled" and any(
            "trovenza: first frame" in str(a.get("value")) for a in p["args"]), 60, since)
        if found is None:
            raise Failure("no 'trovenza: first frame' line within 60 s of the click")
        first = found[1]
        sizes = browser.downloads(loads)
        log("page loaded in %.2f s; first frame %.2f s after the click; %.1f MB downloaded (%s)"
            % (loaded, first - clicked, sum(sizes.values()) / 1e6,
               ", ".join("%s %d kB" % (url.rsplit("/", 1)[-1] or "/", n // 1000) for url, n in sizes.items())))
        if browser.rect("#start") is not None:
            failures.append("#start is still shown after the click")

        taken = take_moments(page, clicked, first)
        if browser.rect("#end") is not None:
            failures.append("Escape during the intro ended the game")

        time.sleep(max(0.0, first + INTRO_S + 1.0 - time.monotonic()))
        fails = intro_check("game", page.frame("game"))
        log("%.1f s after the click: play %s" % (time.monotonic() - clicked, "; ".join(fails) or "ok"))
        failures += ["game: " + f for f in fails]
        failures += check_moves_right(page)
        failures += check_fires(page)

        rates = []
        if browser.eval("document.title") != "Trovenza":
            failures.append("the tab reads %r, not the game's name" % browser.eval("document.title"))
        for sample in range(3):
            title = browser.text("#window-title")
            match = re.fullmatch(r"FPS: (\d+)", title or "")
            if not match:
                failures.append("the game's title is %r, not 'FPS: N'" % title)
                break
            rates.append(int(match.group(1)))
            time.sleep(1.1)
        if rates:
            log("frame rate in the title: %s (median %d)" % (rates, sorted(rates)[len(rates) // 2]))
        messages = (browser.text("#messages") or "").strip()
        if messages:
            failures.append("#messages shows %r in a run without faults" % messages[:300])
        failures += read_moments(page, taken)

        browser.press("Escape", 0.2)
        if not browser.wait_for("(() => { const e = document.querySelector('#end');"
                                " return !!e && e.offsetParent !== null && e.innerText.includes('The end'); })()", 10):
            failures.append("Escape after the intro did not show 'The end'")
        elif browser.rect("#again") is None:
            failures.append("no #again button with 'The end'")
        else:
            page.page_shot("page-end")
            log("Escape: 'The end' shown with %r" % browser.text("#again"))
            rect = browser.rect("#again")
            loads = browser.mark()
            browser.eval("window.samePage = true")
            browser.click(rect["x"] + rect["width"] / 2, rect["y"] + rect["height"] / 2)
            again = browser.wait_event(lambda m, p: m == "Runtime.consoleAPICalled" and any(
                "trovenza: first frame" in str(a.get("value")) for a in p["args"]), 60, loads)
            if again is None:
                failures.append("#again started no game within 60 s")
            elif browser.wait_event(lambda m, p: m == "Page.loadEventFired", 0, loads) is not None or \
                    not browser.eval("window.samePage === true"):
                failures.append("#again loaded the page again")
            else:
                time.sleep(1.0)
                fails = intro_check("title", page.frame("again-title"))
                log("#again: a new game in the same page, at its intro: %s" % ("; ".join(fails) or "ok"))
                failures += ["again: " + f for f in fails]

        failures += browser.problems() + ["server: " + f for f in server.failed]
    report(failures)
    log("screenshots in %s" % out_dir)


if __name__ == "__main__":
    sys.exit(test_main(main))
