#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The player's own fire and left keys in the browser, given with keys, in headless Chromium
on the stepped clock.

- `?skip-intro&mute`, a few frames into play: F1 opens the options screen; Up goes round to
  the settings' last row, Down to the keys' first (left), three more Downs to fire; Enter,
  then Z: `key-fire = Z`; three Ups to left, Enter, then X: `key-left = X`, both kept in the
  page's storage; Escape closes the screen.
- The page loaded again: its start screen lists X and Z for moving and firing; Space and Left
  held fire and move no more (the game's recording, saved with the page's "save the game",
  holds no SPACE and no LEFT).
- Loaded again with `dump-world`: Z and X held fire and move (the recording holds SPACE and
  LEFT), and trovenza-sim ends that recording, with the default keys, in the world the page
  dumped.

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
             "ArrowDown": ("ArrowDown", "ArrowDown", 40), "ArrowLeft": ("ArrowLeft", "ArrowLeft", 37),
             "KeyZ": ("KeyZ", "z", 90), "KeyX": ("KeyX", "x", 88)})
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


def give_fire_z_and_left_x(browser, server, out_dir):
    failures = []
    page = Page(browser, server, "?skip-intro&mute")
    page.hold("F1")
    shot = page.shot()
    shot.save(os.path.join(out_dir, "remap-open.png"))
    if share(shot.region(0, 0, 800, 600), page_blue) < 0.7:
        raise Failure("F1 did not open the options screen")
    for name in ("ArrowUp", "ArrowDown", "ArrowDown", "ArrowDown", "ArrowDown", "Enter", "KeyZ",
                 "ArrowUp", "ArrowUp", "ArrowUp", "Enter", "KeyX"):
        page.hold(name)
    page.shot().save(os.path.join(out_dir, "remap-fire-given.png"))
    kept = (browser.eval("localStorage.getItem('trovenza.conf')") or "").splitlines()
    log("  kept: %s" % ", ".join(line for line in kept if line.startswith("key-")))
    for line in ("key-fire = Z", "key-left = X"):
        if line not in kept:
            failures.append("'%s' is not kept (%r)" % (line, kept))
    page.hold("Escape")
    if share(page.shot().region(0, 0, 800, 600), page_blue) > 0.3:
        failures.append("Escape did not close the options screen")
    return failures


def held_recorded(browser, server, downloads, keys, query=""):
    """A game on the page loaded again: each of `keys` held in play in turn, then Escape; the
    recording the page saves of it, by its path, and its steps, each the words of its line."""
    page = Page(browser, server, "?skip-intro&mute" + query)
    for key in keys:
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
        log("Z for fire and X for left, given on the options screen")
        failures += give_fire_z_and_left_x(browser, server, out_dir)

        def held(steps, key):
            return sum(key in step[1:] for step in steps)

        log("loaded again: Space and Left held")
        _, steps = held_recorded(browser, server, downloads, ("Space", "ArrowLeft"))
        listed = browser.eval("[...document.querySelectorAll('#keys tr')].map((r) => r.cells[0].textContent)")
        log("  the start screen lists %s" % listed)
        if not listed or listed[0] != "X Right" or listed[2] != "Z":
            failures.append("the start screen's keys are not the player's: %r" % listed)
        log("  %d updates, %d with SPACE, %d with LEFT" % (len(steps), held(steps, "SPACE"), held(steps, "LEFT")))
        for key in ("SPACE", "LEFT"):
            if held(steps, key):
                failures.append("the old key still holds %s in %d updates" % (key, held(steps, key)))

        log("loaded again: Z and X held; the recording replayed with the default keys")
        path, steps = held_recorded(browser, server, downloads, ("KeyZ", "KeyX"), "&dump-world=remap.json")
        world, played = sim.world(path), dumped(browser, "remap.json")
        log("  %d updates, %d with SPACE, %d with LEFT; trovenza-sim %s the page's world"
            % (len(steps), held(steps, "SPACE"), held(steps, "LEFT"), "ends in" if world == played else "does NOT end in"))
        for key in ("SPACE", "LEFT"):
            if held(steps, key) < HELD_FRAMES // 2:
                failures.append("held for %d frames, the new key held %s in %d updates"
                                % (HELD_FRAMES, key, held(steps, key)))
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
