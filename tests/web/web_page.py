#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The page around the game as a player meets it, in headless Chromium at 1280 x 800.

On the stepped clock (stepped_clock.js), one English page:

- The start screen shows the keys and the settings (skip the intro, volume, sound, full
  screen) without scrolling, in English only.
- The player changes the settings there with the mouse and the keys: they are kept in the
  page's storage in the settings file's text, every other line as it was (a byte order mark
  at its start, a line holding a NUL byte and one ending in a lone UTF-16 surrogate among
  them), and the game started from there skips its intro with no option in the address.
- Another tab changes the volume on its start screen: this one's shows the change at once.
- In play, M writes the sound back through the game: the stored text keeps every line, unit
  for unit, the byte order mark and the lone surrogate too.
- In play's first seconds with the sound off, nothing of the page lies over the game's
  sound-off mark.
- The page hidden and shown again in play leaves the game paused (the game was started in
  the page's first 18 s, when skipping the intro moves its start tick back past zero).
- The tab names the game; the game's own title ("FPS: n") is shown beside the full-screen
  button, and nothing over the canvas is dimmed by an opacity of its own.
- Escape shows the end; "play again" starts a new game in the same page, no reload, which
  skips its intro again.

Then a Spanish browser's page: its words are all Spanish.

usage: web_page.py BUILD_DIR OUT_DIR
"""
import json
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Failure, Frame, Server, browser_speaking, build_and_out, log, report, test_main  # noqa: E402
from web_frames import run_to  # noqa: E402
from web_play import intro_check, sound_off_mark_faults  # noqa: E402

WIDTH, HEIGHT = 1280, 800
PLAY = 82  # with the intro skipped the game starts at frame 80 (22 s - 18 s, 50 ms a frame)
SETTINGS = "trovenza.conf"
# What the player had kept before: a byte order mark, a comment with a NUL byte in it, one
# ending in a lone surrogate (once taken with the line's end into one character, and the next
# line into the comment), one with a penguin (a surrogate pair) and a lone low surrogate, and
# two settings.
STORED = ("\ufeff# mine\0 kept\n# note \ud800\nvsync = off\n# a penguin \U0001F427, half of one \udc27\n"
          "volume = 100\n")
# ... after the start screen's changes: the volume a step down, the intro skipped, no sound.
CHOSEN = STORED.replace("volume = 100", "volume = 90") + "skip-intro = on\nmute = on\n"
# ... after another tab's change: the volume at 70.
SHARED = CHOSEN.replace("volume = 90", "volume = 70")
# ... and after M in play.
AFTER_M = SHARED.replace("mute = on", "mute = off")
# Words of one language that must not show on the other's page.
WORDS = {"en": ["click or press a key", "skip the intro", "volume", "sound", "full screen", "fire",
                "play again", "The end"],
         "es": ["haz clic o pulsa una tecla", "saltar la introducción", "volumen", "sonido",
                "pantalla completa", "disparar", "jugar otra vez", "Fin"]}
PAGE_WORDS = """(() => [document.getElementById('screen').textContent,
    ...[...document.querySelectorAll('[aria-label], [title]')].map(e => e.getAttribute('aria-label') + ' ' + e.title)]
    .join(' '))()"""
# The elements shown over the canvas whose opacity is under 1, by id or tag.
DIMMED_OVER_CANVAS = """(() => {
    const canvas = document.getElementById('canvas').getBoundingClientRect();
    return [...document.querySelectorAll('#screen *')].filter(e => {
        const box = e.getBoundingClientRect();
        const over = box.width > 0 && box.height > 0 && box.left < canvas.right && box.right > canvas.left &&
            box.top < canvas.bottom && box.bottom > canvas.top;
        return e.id !== 'canvas' && over && parseFloat(getComputedStyle(e).opacity) < 1;
    }).map(e => e.id || e.tagName.toLowerCase());
})()"""
# The page hidden or shown, as the browser tells a page whose tab goes to the back.
VISIBILITY = """((hidden) => {
    Object.defineProperty(document, 'hidden', {configurable: true, get: () => hidden});
    Object.defineProperty(document, 'visibilityState', {configurable: true,
                                                       get: () => hidden ? 'hidden' : 'visible'});
    document.dispatchEvent(new Event('visibilitychange'));
})(%s)"""


def new_browser(language):
    browser = browser_speaking(language, WIDTH, HEIGHT)
    browser.call("Emulation.setDeviceMetricsOverride",
                 {"width": WIDTH, "height": HEIGHT, "deviceScaleFactor": 1, "mobile": False})
    browser.before_each_page("stepped_clock.js")
    return browser


def stored(browser):
    """The stored text, every unit of it: passed as JSON, which writes a lone surrogate as
    an escape."""
    text = browser.eval("JSON.stringify(localStorage.getItem(%s))" % json.dumps(SETTINGS))
    return json.loads(text) if text is not None else None


def text_faults(text, expected, after):
    """The stored text against the one expected; what was lost named."""
    if text == expected:
        return []
    fails = ["%s the stored settings are %r, not %r" % (after, text, expected)]
    if text and not text.startswith("\ufeff"):
        fails.append("%s the byte order mark is gone" % after)
    if text and "\ud800\nvsync = off\n" not in text:
        fails.append("%s the line after the lone surrogate is no longer a line of its own" % after)
    return fails


def other_tab_faults(browser, url):
    """Another tab of the page, in a window of its own, sets the volume to 70 on its start
    screen; this tab's start screen shows 70 within 10 s."""
    target = browser.call("Target.createTarget", {"url": url, "newWindow": True}, session=False)["targetId"]
    session = browser.call("Target.attachToTarget", {"targetId": target, "flatten": True},
                           session=False)["sessionId"]
    mine, browser.session = browser.session, session
    try:
        if not browser.wait_for("document.readyState === 'complete' && !!document.getElementById('set-volume')", 60):
            return ["the other tab did not load within 60 s"]
        browser.eval("""(() => { const volume = document.getElementById('set-volume');
            volume.value = 70; volume.dispatchEvent(new Event('change')); })()""")
    finally:
        browser.session = mine
        browser.call("Target.closeTarget", {"targetId": target}, session=False)
    shown = browser.wait_for("""(() => document.getElementById('set-volume').value === '70' &&
        document.getElementById('volume-value').textContent === '70')()""", 10)
    if not shown:
        return ["another tab set the volume to 70: this tab's start screen still shows %s"
                % browser.eval("document.getElementById('set-volume').value")]
    log("  another tab set the volume to 70: this tab's start screen shows it")
    return []


def centre_click(browser, selector):
    rect = browser.rect(selector)
    if rect is None:
        raise Failure("%s is not shown" % selector)
    browser.click(rect["x"] + rect["width"] / 2, rect["y"] + rect["height"] / 2)


def canvas_shot(browser, name, out_dir):
    frame = Frame(browser.screenshot(browser.rect("#canvas"), 800))
    frame.save(os.path.join(out_dir, name + ".png"))
    return frame


def first_frame_after(browser, since, timeout=60):
    return browser.wait_event(lambda m, p: m == "Runtime.consoleAPICalled" and any(
        "trovenza: first frame" in str(a.get("value")) for a in p["args"]), timeout, since)


def language_faults(browser, language):
    shown = browser.eval(PAGE_WORDS)
    other = "es" if language == "en" else "en"
    fails = ["the page does not say %r" % w for w in WORDS[language] if w not in shown]
    return fails + ["the page says %r" % w for w in WORDS[other] if re.search(r"\b%s\b" % re.escape(w), shown)]


def start_screen_faults(browser, out_dir):
    """The keys and the four settings in sight at once, nothing to scroll."""
    fails = []
    with open(os.path.join(out_dir, "page-start.png"), "wb") as out:
        out.write(browser.screenshot())
    rows = browser.eval("document.querySelectorAll('#keys tr').length")
    if not rows:
        fails.append("no keys on the start screen")
    for selector in ("#prompt", "#keys", "#set-skip-intro", "#set-volume", "#set-sound", "#set-fullscreen"):
        rect = browser.rect(selector)
        if rect is None:
            fails.append("%s is not shown" % selector)
        elif rect["y"] < 0 or rect["y"] + rect["height"] > HEIGHT or rect["x"] + rect["width"] > WIDTH:
            fails.append("%s (%.0f, %.0f, %.0f x %.0f) is not in sight at %d x %d"
                         % ((selector,) + tuple(rect[k] for k in ("x", "y", "width", "height")) + (WIDTH, HEIGHT)))
    scrolls = browser.eval("""[document.documentElement.scrollHeight - innerHeight,
        document.getElementById('start').scrollHeight - document.getElementById('start').clientHeight]""")
    if max(scrolls) > 0:
        fails.append("the start screen scrolls by %d px" % max(scrolls))
    return fails


def choose_settings(browser):
    """The player's changes: two clicks and a key."""
    centre_click(browser, "#set-skip-intro")
    centre_click(browser, "#set-sound")
    browser.eval("document.getElementById('set-volume').focus()")
    browser.press("ArrowLeft", 0.05)
    browser.wait_for("localStorage.getItem(%s).includes('volume = 90')" % json.dumps(SETTINGS), 5)


def play_faults(browser, out_dir):
    fails = []
    samePage = browser.mark()
    browser.eval("window.samePage = true")
    since = browser.mark()
    centre_click(browser, "#prompt")
    if first_frame_after(browser, since) is None:
        raise Failure("no first frame within 60 s of the click on the start line")
    started_at = browser.eval("performance.now()")
    run_to(browser, 5)
    fails += ["settings: the first frames: " + f for f in intro_check("ready", canvas_shot(browser, "page-ready", out_dir))]

    # Muted, half a second into play: the sound-off mark is shown, clear of the page's bar.
    run_to(browser, PLAY + 10)
    fails += sound_off_mark_faults(browser, out_dir, "page-sound-off")

    # M in play: the game writes the sound back.
    browser.key("KeyM", True)
    run_to(browser, PLAY + 12)
    browser.key("KeyM", False)
    run_to(browser, PLAY + 14)
    fails += text_faults(stored(browser), AFTER_M, "after M")

    # Hidden and shown: paused, the picture stands still.
    if started_at >= 18000:
        fails.append("the game started %.0f ms into the page: too late to look at the start tick" % started_at)
    browser.eval(VISIBILITY % "true")
    run_to(browser, PLAY + 16)
    browser.eval(VISIBILITY % "false")
    run_to(browser, PLAY + 20)
    still = canvas_shot(browser, "page-shown-again", out_dir)
    run_to(browser, PLAY + 40)
    later = canvas_shot(browser, "page-shown-later", out_dir)
    # Below the page's corner bar, over the canvas's top, whose frame rate changes.
    if still.region(0, 0, 800, 560) != later.region(0, 0, 800, 560):
        fails.append("the page hidden and shown again: the game played on")

    title, window_title = browser.eval("document.title"), browser.text("#window-title")
    log("  the tab: %r; beside the full-screen button: %r" % (title, window_title))
    if title != "Trovenza":
        fails.append("the tab reads %r" % title)
    if not re.fullmatch(r"FPS: \d+", window_title or ""):
        fails.append("the game's title shows %r, not 'FPS: n'" % window_title)
    # Over the canvas in play, nothing is dimmed by opacity: each such element is blended as a
    # layer of its own on every frame, which cost the browser a quarter of its frame rate.
    dimmed = browser.eval(DIMMED_OVER_CANVAS)
    if dimmed:
        fails.append("shown over the canvas with an opacity under 1: %s" % ", ".join(dimmed))

    # The end (P first: a paused game reads no Escape), and another game.
    browser.key("KeyP", True)
    run_to(browser, PLAY + 42)
    browser.key("KeyP", False)
    run_to(browser, PLAY + 44)
    browser.key("Escape", True)
    browser.wait_for("steppedClock.runTo(%d) || !document.getElementById('end').hidden" % (PLAY + 46), 60)
    browser.key("Escape", False)
    if not browser.wait_for("!document.getElementById('end').hidden", 10):
        return fails + ["Escape did not end the game"]
    end = browser.text("#end")
    log("  the end: %r" % end)
    since = browser.mark()
    centre_click(browser, "#again")
    browser.eval("steppedClock.runTo(steppedClock.frames() + 5)")
    if first_frame_after(browser, since) is None:
        return fails + ["'play again' started no game within 60 s"]
    if not browser.eval("window.samePage === true") or \
            browser.wait_event(lambda m, p: m == "Page.loadEventFired", 0, samePage) is not None:
        fails.append("'play again' loaded the page again")
    run_to(browser, browser.eval("steppedClock.frames()") + 5)
    fails += ["play again: " + f for f in intro_check("ready", canvas_shot(browser, "page-again", out_dir))]
    return fails


def main():
    build_dir, out_dir = build_and_out()
    failures = []
    with Server(build_dir) as server:
        with new_browser("en-US") as browser:
            browser.navigate(server.url)
            browser.eval("localStorage.setItem(%s, %s)" % (json.dumps(SETTINGS), json.dumps(STORED)))
            browser.navigate(server.url)
            if not browser.wait_for("!!window.Module && !!Module.calledRun", 60):
                raise Failure("the game did not load within 60 s")
            fails = start_screen_faults(browser, out_dir) + language_faults(browser, "en")
            choose_settings(browser)
            text = stored(browser)
            log("  the start screen's settings kept as %r" % text)
            fails += text_faults(text, CHOSEN, "after the start screen's changes")
            fails += other_tab_faults(browser, server.url)
            fails += play_faults(browser, out_dir)
            failures += ["en: " + f for f in fails + browser.problems()]
        with new_browser("es-ES") as browser:
            browser.navigate(server.url)
            fails = language_faults(browser, "es")
            log("  es: %s" % (browser.text("#prompt")))
            with open(os.path.join(out_dir, "page-start-es.png"), "wb") as out:
                out.write(browser.screenshot())
            failures += ["es: " + f for f in fails + browser.problems()]
        failures += ["server: " + f for f in server.failed]
    report(failures)


if __name__ == "__main__":
    sys.exit(test_main(main))
