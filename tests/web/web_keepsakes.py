#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""What a player keeps of a game in the browser, in headless Chromium.

- Play (`?skip-intro&mute`, Right held and Space tapped): the page's "save the game" in play
  downloads the game so far, a whole recording (the simulator reads it without a warning, to
  its end line's count); paused, "save the picture" downloads a PNG equal to the canvas as
  shown; after Escape, "save the game" downloads the game played, named by the date and time,
  and the simulator ends that recording in the world the game dumped (`?dump-world`).
- The page loaded again, the recording dropped on it is watched: paused (the picture stands
  still), fast-forwarded, to its end, where the world the watch dumped is the simulator's.
- Chosen with the file button, a recording that lost a line, a hostile one (a key made of
  markup, after which the page's title and its messages must be untouched) and a foreign file
  (a PNG) are each refused with the reason the simulator gives for the same bytes, shown on
  the page beside "play again"; one cut short at its end, chosen in play, ends the game and is
  watched as far as it goes, with the reader's warning on the page, as --play plays it.
- A link with `?play=` of a recording that comes with the page still plays it to the world
  kept beside it.

usage: web_keepsakes.py BUILD_DIR OUT_DIR TROVENZA_SIM LEVELS_DIR
"""
import base64
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import FIRST_FRAME, Browser, Failure, Server, decode_png, log, report, test_main  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
DEMOS = os.path.join(HERE, "..", "demos")
STEM = r"\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d"
END_SHOWN = "!document.getElementById('end').hidden"


class Sim:
    """The native simulator, run in a folder that holds the level files."""

    def __init__(self, program, levels):
        self.program, self.levels = program, levels

    def run(self, path):
        result = subprocess.run([self.program, path], cwd=self.levels, capture_output=True, timeout=120)
        return result.returncode, result.stdout.decode(), result.stderr.decode()

    def world(self, path):
        code, out, err = self.run(path)
        if code != 0 or "warning" in err:
            raise Failure("trovenza-sim %s: exit %d: %s" % (path, code, err.strip()))
        return out.rstrip("\n").rsplit("\n", 1)[-1]

    def reason(self, path):
        """What the simulator says is wrong with the file, after its name."""
        code, _, err = self.run(path)
        found = re.search(re.escape(path) + r": (.*)", err)
        if code == 0 or not found:
            raise Failure("trovenza-sim took %s (exit %d: %s)" % (path, code, err.strip()))
        return found.group(1)


class Downloads:
    """The browser's downloads, each let through to a folder of the test's own."""

    def __init__(self, browser):
        self.folder = tempfile.mkdtemp(prefix="trovenza-downloads-")
        browser.call("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": self.folder}, session=False)
        self.seen = set()

    def next(self, browser, click, suffix, timeout=20):
        """Clicks the button and waits for the file it downloads: (name, bytes)."""
        box = browser.rect(click)
        if box is None:
            raise Failure("%s is not shown" % click)
        browser.click(box["x"] + box["width"] / 2, box["y"] + box["height"] / 2)
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            done = [n for n in os.listdir(self.folder) if n.endswith(suffix) and n not in self.seen]
            if done:
                self.seen.add(done[0])
                time.sleep(0.2)  # written whole by the time it has its name
                with open(os.path.join(self.folder, done[0]), "rb") as f:
                    return done[0], f.read()
            time.sleep(0.1)
        raise Failure("%s downloaded no %s file within %d s" % (click, suffix, timeout))

    def path(self, name):
        return os.path.join(self.folder, name)

    def close(self):
        shutil.rmtree(self.folder, ignore_errors=True)


def load(browser, server, query=""):
    browser.load_game(server.url + query)


def first_frame(browser, since, what):
    found = browser.first_frame(since, 60)
    if found is None:
        raise Failure("%s: no first frame within 60 s (%r)" % (what, browser.text("#messages")))
    return found


def click(browser, selector):
    box = browser.rect(selector)
    if box is None:
        raise Failure("%s is not shown" % selector)
    browser.click(box["x"] + box["width"] / 2, box["y"] + box["height"] / 2)


def dumped(browser, name):
    return browser.eval("new TextDecoder().decode(Module.FS.readFile(%s))" % json.dumps("/" + name)).rstrip("\n")


def canvas_rows(browser):
    """The canvas as shown, without the page's corner bar over it."""
    browser.eval("document.getElementById('bar').style.visibility = 'hidden'")
    png = browser.screenshot(browser.rect("#canvas"))
    browser.eval("document.getElementById('bar').style.visibility = ''")
    _, _, channels, rows = decode_png(png)
    return [bytes(b for i, b in enumerate(row) if i % channels < 3) for row in rows]


def png_rows(png):
    width, height, channels, rows = decode_png(png)
    return width, height, [bytes(b for i, b in enumerate(row) if i % channels < 3) for row in rows]


def drop(browser, name, data):
    """The file dropped on the page, as a player drags it there."""
    browser.eval("""(() => { const bytes = Uint8Array.from(atob(%s), (c) => c.charCodeAt(0));
        const files = new DataTransfer(); files.items.add(new File([bytes], %s));
        document.body.dispatchEvent(new DragEvent('drop', {dataTransfer: files, bubbles: true, cancelable: true}));
        })()""" % (json.dumps(base64.b64encode(data).decode()), json.dumps(name)))


def choose(browser, path):
    """The file chosen with the page's file button."""
    document = browser.call("DOM.getDocument")["root"]["nodeId"]
    node = browser.call("DOM.querySelector", {"nodeId": document, "selector": "#watch-file"})["nodeId"]
    browser.call("DOM.setFileInputFiles", {"nodeId": node, "files": [path]})


def play(browser, server, downloads, sim, out_dir):
    """A game played and kept: (failures, the recording's name, its bytes, the game so far)."""
    failures = []
    load(browser, server, "?skip-intro&mute&dump-world=played.json")
    since = browser.mark()
    click(browser, "#start")
    first = first_frame(browser, since, "play")
    time.sleep(max(0.0, first + 4.5 - time.monotonic()))  # past READY and GO
    browser.key("ArrowRight", True)
    for _ in range(12):
        browser.press("Space", 0.05)
        time.sleep(0.4)
    name, so_far = downloads.next(browser, "#keep-recording", ".rec")
    ends = re.search(rb"# end (\d+) updates\n$", so_far)
    lines = sum(1 for line in so_far.split(b"\n") if line and not line.startswith(b"#"))
    if not ends or int(ends.group(1)) != lines:
        failures.append("the game so far (%s) does not end with its end line: %r" % (name, so_far[-60:]))
    else:
        sim.world(downloads.path(name))  # read to its end, without a warning
        log("in play: %s, %s updates, reads whole" % (name, ends.group(1).decode()))
    browser.key("ArrowRight", False)

    browser.press("KeyP", 0.1)
    time.sleep(0.5)
    name, png = downloads.next(browser, "#keep-picture", ".png")
    width, height, rows = png_rows(png)
    shown = canvas_rows(browser)
    with open(os.path.join(out_dir, "keepsakes-picture.png"), "wb") as f:
        f.write(png)
    same = sum(1 for a, b in zip(rows, shown) if a == b)
    log("paused: %s, %d x %d, %d of %d rows as the canvas shows them" % (name, width, height, same, len(shown)))
    if not re.fullmatch(STEM + r"( \(\d+\))?\.png", name):
        failures.append("the picture is named %r, not by the date and time" % name)
    if (width, height) != (800, 600) or same != len(shown):
        failures.append("the picture (%d x %d) is not the canvas as shown: %d of %d rows differ"
                        % (width, height, len(shown) - same, len(shown)))
    browser.press("KeyP", 0.1)

    browser.press("Escape", 0.2)
    if not browser.wait_for(END_SHOWN, 20):
        raise Failure("Escape did not end the game")
    name, recording = downloads.next(browser, "#keep-recording", ".rec")
    if not re.fullmatch(STEM + r"( \(\d+\))?\.rec", name):
        failures.append("the recording is named %r, not by the date and time" % name)
    played = dumped(browser, "played.json")
    world = sim.world(downloads.path(name))
    log("after the end: %s, %d bytes; the simulator %s the world the game ended in"
        % (name, len(recording), "ends in" if world == played else "does NOT end in"))
    if world != played:
        failures.append("the simulator ends %s in\n%s\nnot in the world played\n%s" % (name, world, played))
    return failures, name, recording, so_far


def watch(browser, server, sim, downloads, name, recording):
    """The recording dropped on a page loaded again, paused, fast-forwarded and watched out."""
    failures = []
    load(browser, server, "?dump-world=watched.json")
    since = browser.mark()
    drop(browser, name, recording)
    first = first_frame(browser, since, "the watch")
    time.sleep(max(0.0, first + 5.0 - time.monotonic()))
    click(browser, "#watch-pause")
    time.sleep(0.5)
    still = canvas_rows(browser)
    time.sleep(1.0)
    if canvas_rows(browser) != still:
        failures.append("paused, the watch's picture did not stand still")
    click(browser, "#watch-pause")
    click(browser, "#watch-fast")
    began = time.monotonic()
    if not browser.wait_for(END_SHOWN, 120):
        raise Failure("the watch of %s did not end within 120 s" % name)
    watched, world = dumped(browser, "watched.json"), sim.world(downloads.path(name))
    log("watched %s fast to its end in %.1f s: %s the simulator's world"
        % (name, time.monotonic() - began, "the same as" if watched == world else "NOT"))
    if watched != world:
        failures.append("the watch of %s ended in\n%s\nnot in the simulator's\n%s" % (name, watched, world))
    return failures


def bad_files(recording, picture):
    """(name, bytes, refused): a lost line, markup as a key, a picture; and one cut short."""
    lines = recording.split(b"\n")
    steps = [i for i, line in enumerate(lines) if line and not line.startswith(b"#")]
    lost = b"\n".join(lines[:steps[len(steps) // 2]] + lines[steps[len(steps) // 2] + 1:])
    header = b"\n".join(line for line in lines if line.startswith(b"# Trovenza") or line.startswith(b"# level"))
    hostile = header + b"\n16 <img/src=x/onerror=document.title='taken'>\n# end 1 updates\n"
    cut = b"\n".join(lines[:steps[min(30, len(steps) - 1)]]) + b"\n16 RIG"
    return [("lost-a-line.rec", lost, True), ("hostile.rec", hostile, True), ("picture.png", picture, True),
            ("cut-short.rec", cut, False)]


def refusals(browser, server, sim, recording, picture, folder):
    failures = []
    for name, data, refused in bad_files(recording, picture):
        path = os.path.join(folder, name)
        with open(path, "wb") as f:
            f.write(data)
        load(browser, server, "?skip-intro&mute")
        if not refused:
            # Chosen in play: the game ends, and the watch starts in a new one.
            began = browser.mark()
            click(browser, "#start")
            first_frame(browser, began, "the game before " + name)
        since = browser.mark()
        choose(browser, path)
        if not browser.wait_for(END_SHOWN, 60):
            failures.append("%s: the page did not come to its end (%r)" % (name, browser.text("#messages")))
            continue
        shown = browser.text("#messages") or ""
        if refused:
            expected = "trovenza: /demos/%s: %s" % (name, sim.reason(path))
            ok = expected in shown and browser.wait_event(
                lambda m, p: m == "Runtime.consoleAPICalled" and FIRST_FRAME in str(p["args"]), 0, since) is None
        else:
            expected = "warning: /demos/%s ends early" % name
            ok = expected in shown
        log("%s: %s %r" % (name, "refused:" if refused else "watched as far as it goes, warned:", shown[:160]))
        if not ok:
            failures.append("%s: the page shows %r, not %r" % (name, shown, expected))
        if browser.rect("#again") is None:
            failures.append("%s: no 'play again' after it" % name)
        if browser.eval("document.title") != "Trovenza" or browser.eval("document.querySelectorAll('#messages *').length"):
            failures.append("%s: its text was taken for markup" % name)
    return failures


def link(browser, server):
    """?play= of a recording that comes with the page."""
    load(browser, server, "?play=demos/level2.rec&fast&skip-intro&dump-world=link.json")
    click(browser, "#start")
    if not browser.wait_for(END_SHOWN, 120):
        return ["?play=demos/level2.rec did not play to its end within 120 s"]
    world = dumped(browser, "link.json")
    with open(os.path.join(DEMOS, "level2.world.json")) as f:
        expected = f.read().rstrip("\n")
    log("?play=demos/level2.rec: %s" % ("the world kept beside it" if world == expected else "NOT the world kept beside it"))
    return [] if world == expected else ["?play=demos/level2.rec ended in\n%s\nnot in\n%s" % (world, expected)]


def main():
    build_dir, out_dir, sim_program, levels = sys.argv[1:5]
    os.makedirs(out_dir, exist_ok=True)
    sim = Sim(os.path.abspath(sim_program), levels)
    server, browser = Server(build_dir), Browser(800, 600)
    downloads = Downloads(browser)
    failures = []
    try:
        browser.show_at(800, 600)
        fails, name, recording, so_far = play(browser, server, downloads, sim, out_dir)
        failures += fails
        failures += watch(browser, server, sim, downloads, name, recording)
        with open(os.path.join(out_dir, "keepsakes-picture.png"), "rb") as f:
            picture = f.read()
        # The game so far, which has no Escape: the simulator stops at one, unread beyond it.
        failures += refusals(browser, server, sim, so_far, picture, downloads.folder)
        failures += link(browser, server)
        failures += browser.problems() + ["server: " + f for f in server.failed]
    finally:
        browser.close()
        server.close()
        downloads.close()
    report(failures)


if __name__ == "__main__":
    sys.exit(test_main(main))
