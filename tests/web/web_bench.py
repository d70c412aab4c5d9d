#!/usr/bin/env python3
"""The browser version's frame rate against its floor, in one headless Chromium.

The floor (floor.html) is a plain WebGL page drawing the quads of a frame of the game at
READY, batched into one buffer with a draw per texture and blend state. The game is played
with `?skip-intro&mute`, and its frames are counted from its READY banner over the field on
(the background, the formation, the penguin and the banner's letters). Each page is measured
three times, alternating, and the best of each is kept. The rate is the frames drawn per
second of processor time taken by the browser's processes (its page, its GPU process and
the rest): on a machine busy with other work that is what an idle one would show, where the
wall clock's rate (printed too) swings with the load. Unbounded by vsync, the browser queues
frames faster than its software GPU draws them and both rates fall apart, so the frames are
paced as the browser paces them.

Prints both rates and their ratio; fails only when the game falls far below its floor
(MIN_RATIO, default 0.5).

usage: web_bench.py BUILD_DIR [MIN_RATIO]
"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, Failure, Server, log, test_main  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
MEASURE_S = 2.0
# Counts the frames the page draws, and the time its own script takes for them (the game's
# code and its WebGL calls), without changing them.
FRAME_COUNTER = """(() => {
  window.frames = 0;
  window.frameScript = 0;
  const realFrame = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => realFrame((t) => {
    const start = performance.now();
    callback(t);
    window.frameScript += performance.now() - start;
    window.frames += 1;
  });
})();"""


def cpu_seconds(session):
    """CPU time used so far by the processes of a session (the browser and its helpers)."""
    total = 0
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if int(fields[3]) == session:  # the fields after the name: state, ppid, pgrp, session
            total += int(fields[11]) + int(fields[12])  # utime, stime
    return total / os.sysconf("SC_CLK_TCK")


def rate(browser):
    """(frames a second, frames per second of the browser's processor time, milliseconds of
    the page's script a frame) over MEASURE_S, counted in the page."""
    session = browser.process.pid
    sample = "[window.frames, window.frameScript]"
    (frames, script), at, cpu = browser.eval(sample), time.monotonic(), cpu_seconds(session)
    time.sleep(MEASURE_S)
    (frames_after, script_after), now = browser.eval(sample), time.monotonic()
    used, drawn = cpu_seconds(session) - cpu, max(1, frames_after - frames)
    return drawn / (now - at), drawn / max(used, 0.01), (script_after - script) / drawn


def floor_rate(browser, floor_server):
    browser.navigate(floor_server.url + "floor.html")
    time.sleep(0.5)  # past the textures' upload and the first frames
    return rate(browser)


def game_rate(browser, server):
    browser.navigate(server.url + "?skip-intro&mute")
    if not browser.wait_for("!!window.Module && !!Module.calledRun", 60):
        raise Failure("the game did not load within 60 s")
    since = browser.mark()
    browser.eval("document.getElementById('start').click()")
    if browser.wait_event(lambda m, p: m == "Runtime.consoleAPICalled" and any(
            "trovenza: first frame" in str(a.get("value")) for a in p["args"]), 60, since) is None:
        raise Failure("no first frame within 60 s of the start")
    time.sleep(0.3)
    return rate(browser)  # READY, then GO: 4 s of the same quads, and letters


def main():
    build_dir = sys.argv[1]
    min_ratio = float(sys.argv[2]) if len(sys.argv) > 2 else 0.5
    server, floor_server = Server(build_dir), Server(HERE)
    browser = Browser(800, 600)
    try:
        browser.call("Emulation.setDeviceMetricsOverride",
                     {"width": 800, "height": 600, "deviceScaleFactor": 1, "mobile": False})
        # Both canvases at 800 x 600, unscaled: no scrollbar narrows the game's page.
        browser.call("Emulation.setScrollbarsHidden", {"hidden": True})
        browser.call("Page.addScriptToEvaluateOnNewDocument", {"source": FRAME_COUNTER})
        floors, games = [], []
        for _ in range(3):
            floors.append(floor_rate(browser, floor_server))
            games.append(game_rate(browser, server))
        problems = browser.problems()
    finally:
        browser.close()
        server.close()
        floor_server.close()
    if problems:
        raise Failure("; ".join(problems))
    # Per processor second: the better of each page's runs.
    game, floor = max(g[1] for g in games), max(f[1] for f in floors)
    log("game %.0f FPS, floor %.0f FPS: game / floor %.2f (target 0.9); wall clock: game %s, floor %s FPS;"
        " the page's script a frame: game %.1f ms, floor %.1f ms"
        % (game, floor, game / floor, " ".join("%.0f" % g[0] for g in games),
           " ".join("%.0f" % f[0] for f in floors), min(g[2] for g in games), min(f[2] for f in floors)))
    if game < min_ratio * floor:
        raise Failure("the game draws %.0f FPS, under %.2f of its floor's %.0f" % (game, min_ratio, floor))

if __name__ == "__main__":
    sys.exit(test_main(main))
