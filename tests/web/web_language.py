#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The player's language in the browser, in headless Chromium on the stepped clock.

For each browser language (--lang and Accept-Language): the page's words, and the game's
options screen on F1 with ?skip-intro&mute, whose title is told by its length in the game's
fixed-width font ("OPCIONES" has a letter more than "OPTIONS"). en-US: both English; es-ES:
both Spanish; fr-FR: the page English and the game Spanish, as they always were. Then a
Spanish browser with "language = en" kept: the page and the game English, the page's choice
of language showing it. Screenshots are left in OUT_DIR.

usage: web_language.py BUILD_DIR OUT_DIR
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Failure, Frame, Server, browser_speaking, build_and_out, log, report, share, test_main  # noqa: E402
from web_frames import run_to, start_page  # noqa: E402
from web_options_screen import PLAY, page_blue, tap  # noqa: E402
from web_page import PAGE_WORDS, WORDS  # noqa: E402

# The column of the title's eighth letter (the title from x = 352, 12 units a letter; its
# baseline at y = 556, up from the bottom as the frame's regions are), lit only by "OPCIONES".
EIGHTH_LETTER = (352 + 7 * 12 + 3, 552, 352 + 8 * 12 - 1, 576)


def lit(p):
    return p[0] > 150 and p[1] > 150


def open_browser(language, kept=None):
    browser = browser_speaking(language, 800, 600)
    browser.before_each_page("stepped_clock.js")
    if kept is not None:
        browser.call("Page.addScriptToEvaluateOnNewDocument",
                     {"source": "localStorage.setItem('trovenza.conf', %s)" % json.dumps(kept)})
    return browser


def faults(server, language, page, game, kept=None):
    name = language + ("-kept" if kept else "")
    fails = []
    with open_browser(language, kept) as browser:
        browser.show_at(800, 600)
        browser.load_game(server.url + "?skip-intro&mute")
        shown = browser.eval(PAGE_WORDS)
        fails += ["the page does not say %r" % w for w in WORDS[page] if w not in shown]
        if browser.eval("document.documentElement.lang") != page:
            fails.append("the page's language is %r" % browser.eval("document.documentElement.lang"))
        if browser.eval("document.getElementById('set-language').value") != page:
            fails.append("the page's choice of language shows %r"
                         % browser.eval("document.getElementById('set-language').value"))
        with open(os.path.join(OUT, "language-page-%s.png" % name), "wb") as out:
            out.write(browser.screenshot())
        rect = start_page(browser, server, "?skip-intro&mute")
        run_to(browser, PLAY)
        tap(browser, "F1")
        run_to(browser, PLAY + 2)
        shot = Frame(browser.screenshot(rect, 800))
        shot.save(os.path.join(OUT, "language-options-%s.png" % name))
        if share(shot.region(0, 0, 800, 600), page_blue) < 0.7:
            fails.append("F1 did not open the options screen")
        spanish = share(shot.region(*EIGHTH_LETTER), lit) > 0.1
        if spanish != (game == "es"):
            fails.append("the options screen is %s, not %s" % ("Spanish" if spanish else "English",
                                                                  "Spanish" if game == "es" else "English"))
        log("  %s: the page %s, the options screen %s" % (name, page, "es" if spanish else "en"))
        fails += browser.problems()
    return [name + ": " + f for f in fails]


def main():
    global OUT
    build_dir, OUT = build_and_out()
    failures = []
    with Server(build_dir) as server:
        failures += faults(server, "en-US", "en", "en")
        failures += faults(server, "es-ES", "es", "es")
        failures += faults(server, "fr-FR", "en", "es")
        failures += faults(server, "es-ES", "en", "en", kept="language = en\n")
        failures += ["server: " + f for f in server.failed]
    return report(failures)


if __name__ == "__main__":
    sys.exit(test_main(main))
