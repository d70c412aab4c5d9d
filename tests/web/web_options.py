#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The web page's layout and its options, in headless Chromium.

- The canvas fills the window keeping the game's 4:3, at window sizes of three shapes.
- `?skip-intro&mute`: the first frame is the READY banner over the field and GO follows, as
  `--skip-intro --mute` start the desktop game; the game's title, beside the full-screen
  button, carries the frame rate, and the tab keeps the game's name. In play at 1024 x 768,
  where the canvas fills the window, neither lies over the game's sound-off mark.
- An unknown option or a bad value: the option parser's message, naming it, is shown in the
  page and the console, and the game does not start.

usage: web_options.py BUILD_DIR OUT_DIR
"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, Failure, Frame, Server, log, report, test_main  # noqa: E402
from web_play import intro_check, sound_off_mark_faults  # noqa: E402

FIRST_FRAME = "trovenza: first frame"
# The window sizes tried: as wide as 4:3, wider, and taller.
WINDOWS = [(1024, 768), (1280, 600), (600, 900)]
BAD_OPTIONS = [("no-such-option", "no-such-option"), ("volume=500", "volume")]


def set_window(browser, width, height):
    """Resizes the browser's window so that the page gets width x height."""
    window = browser.call("Browser.getWindowForTarget")["windowId"]
    extra = browser.eval("[outerWidth - innerWidth, outerHeight - innerHeight]")
    browser.call("Browser.setWindowBounds", {"windowId": window, "bounds": {
        "width": width + extra[0], "height": height + extra[1]}})
    return browser.wait_for("innerWidth == %d && innerHeight == %d" % (width, height), 5)


def layout_faults(width, height, rect, view):
    """view: the page's visible width and height (less any scrollbars) and its full width."""
    if rect is None:
        return ["no canvas shown"]
    fits = min(width / 800.0, height / 600.0)
    fails = []
    if view[2] > view[0]:
        fails.append("the page is %d wide, wider than the window: a horizontal scrollbar" % view[2])
    if rect["x"] + rect["width"] > view[0] + 1 or rect["y"] + rect["height"] > view[1] + 1:
        fails.append("the canvas (%.0f x %.0f at %.0f, %.0f) is not all in sight: %d x %d is"
                     % (rect["width"], rect["height"], rect["x"], rect["y"], view[0], view[1]))
    if abs(rect["width"] * 3 - rect["height"] * 4) > 8:
        fails.append("the canvas is %.0f x %.0f, not 4:3" % (rect["width"], rect["height"]))
    if not 0.9 * 800 * fits <= rect["width"] <= 800 * fits + 1:
        fails.append("the canvas is %.0f wide, not about %.0f" % (rect["width"], 800 * fits))
    if rect["x"] < -1 or rect["y"] < -1 or rect["x"] + rect["width"] > width + 1:
        fails.append("the canvas is not inside the window")
    return fails


def check_layout(browser):
    """The canvas as large as the window allows at 4:3, and inside it."""
    failures = []
    for width, height in WINDOWS:
        if not set_window(browser, width, height):
            failures.append("the page could not be given %d x %d" % (width, height))
            continue
        deadline = time.monotonic() + 3  # for the page's resize handler
        while True:
            rect = browser.rect("#canvas")
            view = browser.eval("(() => { const d = document.documentElement;"
                                " return [d.clientWidth, d.clientHeight, d.scrollWidth]; })()")
            fails = layout_faults(width, height, rect, view)
            if not fails or time.monotonic() > deadline:
                break
            time.sleep(0.1)
        if rect:
            log("  window %4d x %-4d canvas %4.0f x %-4.0f at (%.0f, %.0f)"
                % (width, height, rect["width"], rect["height"], rect["x"], rect["y"]))
        failures += ["%d x %d: %s" % (width, height, f) for f in fails]
    set_window(browser, 1024, 768)
    return failures


def check_full_screen(browser):
    """F11 and the button switch the page to full screen and F11 back, the canvas kept at 4:3
    in sight; the game plays on."""
    failures = []
    in_full = "!!document.fullscreenElement"
    for how, full in (("F11", True), ("F11", False), ("#fullscreen", True), ("F11", False)):
        if how == "F11":
            browser.press("F11", 0.05)
        else:
            rect = browser.rect(how)
            if rect is None:
                failures.append("no %s button shown in play" % how)
                continue
            browser.click(rect["x"] + rect["width"] / 2, rect["y"] + rect["height"] / 2)
        state = browser.wait_for(in_full if full else "!" + in_full, 5)
        size = browser.eval("[innerWidth, innerHeight]")
        log("  %-11s -> %s, the page %d x %d" % (how, "full screen" if browser.eval(in_full) else "window",
                                                  size[0], size[1]))
        if not state:
            failures.append("%s did not %s full screen" % (how, "enter" if full else "leave"))
        elif full:
            time.sleep(0.5)  # the page's resize handler
            view = browser.eval("(() => { const d = document.documentElement;"
                                " return [d.clientWidth, d.clientHeight, d.scrollWidth]; })()")
            failures += ["full screen: " + f for f in layout_faults(size[0], size[1], browser.rect("#canvas"), view)]
    return failures


def start(browser):
    """Clicks the start line; the event index from which the game's lines follow."""
    since = browser.mark()
    rect = browser.rect("#prompt") or browser.rect("#canvas")
    if rect is None:
        raise Failure("neither the start line nor the canvas is shown")
    browser.click(rect["x"] + rect["width"] / 2, rect["y"] + rect["height"] / 2)
    return since


def first_frame(browser, since, timeout):
    found = browser.wait_event(lambda m, p: m == "Runtime.consoleAPICalled" and any(
        FIRST_FRAME in str(a.get("value")) for a in p["args"]), timeout, since)
    return found and found[1]


def frame_png(browser):
    rect = browser.rect("#canvas")
    if rect is None:
        raise Failure("the canvas is not shown")
    return browser.screenshot(rect, 800)


def frame(browser):
    return Frame(frame_png(browser))


def check_skip_intro(browser, url, out_dir):
    """READY at the first frame, GO within 2 s more (after 4 s at the latest)."""
    failures = []
    browser.navigate(url + "?skip-intro&mute")
    frame(browser)  # the first screenshot of a page is slow: not the one that must be quick
    since = start(browser)
    clicked = time.monotonic()
    first = first_frame(browser, since, 60)
    if first is None:
        return ["?skip-intro&mute: no first frame within 60 s of the click"]
    log("  ?skip-intro&mute: first frame %.2f s after the click" % (first - clicked))
    shots = []  # read once all are taken
    for name, begins in (("ready", 0.0), ("go", 2.0)):
        time.sleep(max(0.0, first + begins + 0.2 - time.monotonic()))
        for look in range(3):
            if look and time.monotonic() > first + begins + 1.9:
                break
            shots.append((name, time.monotonic() - first, frame_png(browser)))
            time.sleep(0.3)
    for name in ("ready", "go"):
        fails, tries = ["never looked"], 0
        for moment, at, png in shots:
            if moment == name:
                f, tries = Frame(png), tries + 1
                fails = intro_check(name, f)
                if not fails:
                    break
        f.save(os.path.join(out_dir, "skip-intro-%s.png" % name))
        log("  %5.1f s after the first frame: %-5s %s (%d screenshots)"
            % (at, name, "; ".join(fails) or "ok", tries))
        failures += ["?skip-intro: %s: %s" % (name, f) for f in fails]
    # Play from 4 s on, looked at until it shows: a page held up by a busy machine may still
    # show GO's frame or an older one for a few seconds (web_frames holds the exact moments).
    time.sleep(max(0.0, first + 4.5 - time.monotonic()))
    while True:
        f = frame(browser)
        fails = intro_check("game", f)
        if not fails or time.monotonic() > first + 15.0:
            break
        time.sleep(0.3)
    f.save(os.path.join(out_dir, "skip-intro-game.png"))
    failures += ["?skip-intro: game: " + f for f in fails]
    failures += ["?skip-intro: " + f for f in sound_off_mark_faults(browser)]
    failures += check_full_screen(browser)
    title = browser.wait_for("(() => { const t = document.getElementById('window-title').textContent;"
                             " return /^FPS: \\d+$/.test(t) && t; })()", 3)
    if not title:
        failures.append("?skip-intro: the game's title is %r, not 'FPS: N'" % browser.text("#window-title"))
    else:
        log("  the game's title: %s" % title)
    if browser.eval("document.title") != "Trovenza":
        failures.append("?skip-intro: the tab reads %r" % browser.eval("document.title"))
    return failures


def check_bad_option(browser, url, option, named):
    """The parser's message naming the option, in #messages and the console; no game."""
    failures = []
    since = browser.mark()
    browser.navigate(url + "?" + option)
    start(browser)
    shown = browser.wait_for("(() => { const e = document.querySelector('#messages');"
                             " return e && e.innerText.includes(%r) && e.innerText; })()" % named, 10)
    if not shown:
        failures.append("?%s: no message naming %r in #messages (%r)"
                        % (option, named, browser.text("#messages")))
    else:
        log("  ?%s: %s" % (option, shown.strip()))
        if "emscripten" in shown.lower():
            failures.append("?%s: #messages also shows the toolchain's own lines: %r" % (option, shown))
    if not any(named in text for _, _, text in browser.console(since)):
        failures.append("?%s: no console line naming %r" % (option, named))
    if first_frame(browser, since, 3):
        failures.append("?%s: the game started" % option)
    return failures


def main():
    build_dir, out_dir = sys.argv[1:3]
    os.makedirs(out_dir, exist_ok=True)
    server, browser = Server(build_dir), Browser()
    failures = []
    try:
        browser.navigate(server.url)
        log("layout:")
        failures += check_layout(browser)
        log("options:")
        failures += check_skip_intro(browser, server.url, out_dir)
        for option, named in BAD_OPTIONS:
            failures += check_bad_option(browser, server.url, option, named)
        # The refused options' own messages are expected; nothing else is.
        failures += browser.problems(0, allow=[named for _, named in BAD_OPTIONS])
        failures += ["server: " + f for f in server.failed]
    finally:
        browser.close()
        server.close()
    report(failures)


if __name__ == "__main__":
    sys.exit(test_main(main))
