#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
""""play again" many times in one page, in headless Chromium: each ended game is freed.

One page with `?skip-intro&mute`, GAMES games in a row (60 unless given), each started by
"play again" after the first click. Once a game has drawn its first frame, the page's clock
(performance.now, which the game's clocks read) is put 30 s ahead, past the intro, and Escape
ends it. After game 10 and after the last, with the garbage collected: the memory of the
page's processes (the renderers' resident set, which holds each game's WebAssembly memory) is
within 50 MB of what it was at game 10, the page holds as many event listeners, and of the
games' instances (a WeakRef to each Module the page made) none but the last one is alive. A
game kept after its end held 6.6 MB and four listeners on the document.

usage: web_again.py BUILD_DIR OUT_DIR [GAMES]
"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, Failure, Server, build_and_out, log, report, session_processes, test_main  # noqa: E402

GAMES = 60
MEASURED_FROM = 10
MAX_GROWTH_MB = 50
# Each Module the page makes is kept by a WeakRef, and the page's clock can be put ahead.
WATCH = """(() => {
  window.madeGames = [];
  let current;
  Object.defineProperty(window, 'Module', {configurable: true, get: () => current,
      set: (made) => { current = made; window.madeGames.push(new WeakRef(made)); }});
  window.clockAhead = 0;
  const realNow = performance.now.bind(performance);
  performance.now = () => realNow() + window.clockAhead;
})();"""


def renderer_megabytes(session):
    """The resident memory of the browser's renderers (the processes of its session that run
    pages), in MB."""
    total = 0
    for pid, _, words in session_processes(session):
        if "--type=renderer" not in words:
            continue
        try:
            with open("/proc/%d/status" % pid) as f:
                total += next(int(line.split()[1]) for line in f if line.startswith("VmRSS:"))
        except (OSError, StopIteration):
            continue
    return total / 1024.0


def measure(browser):
    """(renderers' MB, event listeners, games alive), the garbage collected first."""
    browser.call("HeapProfiler.collectGarbage")
    listeners = browser.call("Memory.getDOMCounters")["jsEventListeners"]
    alive = browser.eval("madeGames.filter((made) => made.deref()).length")
    return renderer_megabytes(browser.process.pid), listeners, alive


def play_one(browser, since, number):
    """Waits for the game's first frame, puts its clock past the intro and ends it."""
    if browser.first_frame(since, 60) is None:
        raise Failure("game %d: no first frame within 60 s (%r)" % (number, browser.text("#messages")))
    browser.eval("window.clockAhead += 30000")
    browser.key("Escape", True)
    ended = browser.wait_for("!document.getElementById('end').hidden", 30)
    browser.key("Escape", False)
    if not ended:
        raise Failure("game %d: Escape past the intro did not end it" % number)


def main():
    build_dir, out_dir = build_and_out()
    games = int(sys.argv[3]) if len(sys.argv) > 3 else GAMES
    failures = []
    with Server(build_dir) as server, Browser() as browser:
        browser.call("Page.addScriptToEvaluateOnNewDocument", {"source": WATCH})
        browser.load_game(server.url + "?skip-intro&mute")
        began, since = time.monotonic(), browser.mark()
        rect = browser.rect("#prompt")
        browser.click(rect["x"] + rect["width"] / 2, rect["y"] + rect["height"] / 2)
        at_first = None
        for number in range(1, games + 1):
            play_one(browser, since, number)
            if number in (MEASURED_FROM, games):
                megabytes, listeners, alive = measure(browser)
                log("after game %3d (%5.1f s): renderers %4.0f MB, %d listeners, %d of %d games alive"
                    % (number, time.monotonic() - began, megabytes, listeners, alive,
                       browser.eval("madeGames.length")))
                if alive != 1:
                    failures.append("after game %d, %d games are alive, not the last one alone" % (number, alive))
                if number == MEASURED_FROM:
                    at_first = (megabytes, listeners)
                elif at_first:
                    if megabytes > at_first[0] + MAX_GROWTH_MB:
                        failures.append("the renderers held %.0f MB after game %d, %.0f after game %d: more "
                                        "than %d MB more" % (at_first[0], MEASURED_FROM, megabytes, number,
                                                             MAX_GROWTH_MB))
                    if listeners != at_first[1]:
                        failures.append("the page had %d listeners after game %d, %d after game %d"
                                        % (at_first[1], MEASURED_FROM, listeners, number))
            if number < games:
                since = browser.mark()
                again = browser.rect("#again")
                if again is None:
                    raise Failure("after game %d, no 'play again' shown" % number)
                browser.click(again["x"] + again["width"] / 2, again["y"] + again["height"] / 2)
        failures += browser.problems() + ["server: " + f for f in server.failed]
    report(failures)


if __name__ == "__main__":
    sys.exit(test_main(main))
