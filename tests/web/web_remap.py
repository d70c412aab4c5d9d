#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The player's own fire key in the browser, given with keys, in headless Chromium on the
stepped clock.

- `?skip-intro&mute`, a few frames into play: F1 opens the options screen; Up goes round to
  the settings' last row, Down to the keys' first (left), three more Downs to fire; Enter,
  then Z: `key-fire = Z` is kept in the page's storage; Escape closes the screen.
- The page loaded again: Space held fires no more (the game's recording, saved with the
  page's "save the game", holds no SPACE).
- Loaded again with `dump-world`: Z held fires (its recording holds SPACE), and trovenza-sim
  ends that recording, with the default keys, in the world the page dumped.

usage: web_remap.py BUILD_DIR OUT_DIR TROVENZA_SIM LEVELS_DIR
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import KEYS, Browser, Failure, Frame, Server, log, report, share, test_main  # noqa: E402
from web_frames import run_to, start_page  # noqa: E402
from web_keepsakes import END_SHOWN, Downloads, Sim, dumped  # noqa: E402
from web_options_screen import PLAY, page_blue  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
KEYS.update({"F1": ("F1", "F1", 112), "ArrowUp": ("ArrowUp", "ArrowUp", 38),
             "ArrowDown": ("ArrowDown", "ArrowDown", 40), "KeyZ": ("KeyZ", "z", 90)})
HELD_FRAMES = 10  # a key held this long in play fires (the shot's latch opens at once)


class Page:
    """The game's page at 800 x 600, started, its frames run by the test."""

    def __init__(self, browser, server, query):
        self.browser = browser
        self.rect = start_page(browser, server, query)
        self.frame = PLAY
        run_to(browser, self.frame)

    def hold(self, name, frames=2):
        """Down for `frames` frames, then up for two: every frame between sees it as it is."""
        self.browser.key(name, True)
        self.run(frames)
        self.browser.key(name, False)
        self.run(2)

    def run(self, frames):
        self.frame += frames
        run_to(self.browser, self.frame)

    def shot(self):
        return Frame(self.browser.screenshot(self.rect, 800))

    def escape(self):
        """Escape ends the game: its frames let go, the page comes to its end."""
        self.browser.key("Escape", True)
        self.browser.eval("steppedClock.runTo(1e9)")
        ended = self.browser.wait_for(END_SHOWN, 60)
        self.browser.key("Escape", False)
        if not ended:
            raise Failure("Escape did not end the game")


def give_fire_z(browser, server, out_dir):
    failures = []
    page = Page(browser, server, "?skip-intro&mute")
    page.hold("F1")
    shot = page.shot()
    shot.save(os.path.join(out_dir, "remap-open.png"))
    if share(shot.region(0, 0, 800, 600), page_blue) < 0.7:
        raise Failure("F1 did not open the options screen")
    for name in ("ArrowUp", "ArrowDown", "ArrowDown", "ArrowDown", "ArrowDown", "Enter", "KeyZ"):
        page.hold(name)
    page.shot().save(os.path.join(out_dir, "remap-fire-given.png"))
    kept = (browser.eval("localStorage.getItem('trovenza.conf')") or "").splitlines()
    log("  kept: %s" % ", ".join(line for line in kept if line.startswith("key-")))
    if "key-fire = Z" not in kept:
        failures.append("'key-fire = Z' is not kept (%r)" % kept)
    page.hold("Escape")
    if share(page.shot().region(0, 0, 800, 600), page_blue) > 0.3:
        failures.append("Escape did not close the options screen")
    return failures


def held_recorded(browser, server, downloads, key, query=""):
    """A game on the page loaded again: `key` held in play, then Escape; the recording the
    page saves of it, by its path, and its steps, each the words of its line."""
    page = Page(browser, server, "?skip-intro&mute" + query)
    page.hold(key, HELD_FRAMES)
    page.escape()
    browser.eval("document.getElementById('bar').style.display = ''")  # start_page hid it, and the button in it
    name, recording = downloads.next(browser, "#keep-recording", ".rec")
    steps = [line.split() for line in recording.decode().splitlines() if line and not line.startswith("#")]
    return downloads.path(name), steps


def main():
    build_dir, out_dir, sim_program, levels = sys.argv[1:5]
    os.makedirs(out_dir, exist_ok=True)
    sim = Sim(os.path.abspath(sim_program), levels)
    server, browser = Server(build_dir), Browser(800, 600)
    downloads = Downloads(browser)
    failures = []
    try:
        with open(os.path.join(HERE, "stepped_clock.js")) as f:
            browser.call("Page.addScriptToEvaluateOnNewDocument", {"source": f.read()})
        log("Z for fire, given on the options screen")
        failures += give_fire_z(browser, server, out_dir)

        log("loaded again: Space held")
        _, steps = held_recorded(browser, server, downloads, "Space")
        fired = sum("SPACE" in step[1:] for step in steps)
        log("  %d updates, %d with SPACE" % (len(steps), fired))
        if fired:
            failures.append("Space still fires: SPACE in %d updates" % fired)

        log("loaded again: Z held; the recording replayed with the default keys")
        path, steps = held_recorded(browser, server, downloads, "KeyZ", "&dump-world=remap.json")
        fired = sum("SPACE" in step[1:] for step in steps)
        world, played = sim.world(path), dumped(browser, "remap.json")
        log("  %d updates, %d with SPACE; trovenza-sim %s the page's world"
            % (len(steps), fired, "ends in" if world == played else "does NOT end in"))
        if fired < HELD_FRAMES // 2:
            failures.append("Z held for %d frames fired in %d updates" % (HELD_FRAMES, fired))
        if world != played:
            failures.append("trovenza-sim ends the recording in\n%s\nnot in the page's\n%s" % (world, played))
        failures += browser.problems() + ["server: " + f for f in server.failed]
    finally:
        browser.close()
        server.close()
        downloads.close()
    report(failures)


if __name__ == "__main__":
    sys.exit(test_main(main))
