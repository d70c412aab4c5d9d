#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The browser version's frame rate and stalls against its floor, as a player meets them.

The floor (floor/) is a plain WebGL page drawing a frame of play with the game's own
pictures, each sprite a multiplying mask and an added picture, its quads grouped by texture
and blend state as a plain page would draw them ("floor"), or from one texture with its quads
in a buffer filled once, three draws a frame and no upload ("atlas", the lightest a plain page
can draw this frame with). The pages are shown in an 800 x 600 window, their canvases sized
by the same rule (the game's page's), so each is drawn at the size it is shown.

The frame rate is uncapped and measures the pages: each runs in the headless shell with its
frames asked for by the bench (HeadlessExperimental.beginFrame, FramePump), the next as soon
as the one before is drawn and shown, so a frame a second more is a page that completes its
frames sooner. (Uncapped by the compositor's own timer, --disable-gpu-vsync, that timer ticks
back to back and takes about half of two cores whatever the page draws, and how the scheduler
shares the cores between it and the rasteriser moves single runs of one page threefold:
--timer prints those figures too.)

Each repetition loads the floor, the atlas and the game's play (`?skip-intro`, past READY and
GO, no key held, with sound), each in a browser of its own, each repetition starting with
the next one, and counts their frames over SECONDS of wall clock: the frames a second, the
processor time of all the browser's processes per frame (from /proc; also that of the page's
own process, where the game's code runs, and of the GPU process, where its draws are
rasterised and composited, by thread), and the longest gap between two frames, over as many
frames in each page as the fewest any page of the repetition drew (same_frames). Then the
game's full intro is played and the longest gap in each of its
phases reported, and the floor is measured once more over as long, for the stops of the intro
to be set against.

Prints the figures, the machine's load and the ratios game / floor and game / atlas of the
median rates; fails only on a gross regression: a ratio game / floor under MIN_RATIO
(default 0.5), or a gap in the game longer than STALL_S and longer than the floor's longest
over as long a time.

With --cores=CORES the browser and every process it starts run on those cores alone
(`taskset -c`): a list such as 12-13 or 11-14, a count (the machine's last ones), or all;
its software rasteriser then starts as many threads as a machine of that many cores would
(PrivateBrowser), and they are kept on those cores (Pinning).
Then each page is loaded once more with every WebGL call counted (gl_census.js), which
slows it, so that stretch is not timed: the calls a frame, the draws, the state changes and
the bytes uploaded. Last, the floor and the game are measured again paced by the display
(vsync, as a player's browser runs them).

usage: web_bench.py BUILD_DIR [REPS [SECONDS [MIN_RATIO]]] [--cores=CORES] [--timer]
"""
import json
import os
import re
import shutil
import statistics
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, Failure, Server, find_chromium, log, session_processes, test_main  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
WIDTH, HEIGHT = 800, 600
UNCAPPED = ["--disable-gpu-vsync", "--disable-frame-rate-limit"]
# The old headless shell draws a frame only when told to (HeadlessExperimental.beginFrame), and
# only with every stage of the compositor run before the draw: no timer of its own then ticks.
DRIVEN = ["--enable-begin-frame-control", "--run-all-compositor-stages-before-draw",
          "--disable-new-content-rendering-timeout", "--disable-threaded-animation",
          "--disable-threaded-scrolling", "--disable-checker-imaging"]
HEADLESS_SHELL = "chromium-headless-shell"
STALL_S = 3.0
# Play starts 4 s after the first frame with ?skip-intro; the floor's first frames upload.
SETTLE_S = {"game": 4.6, "floor": 1.5, "atlas": 1.5}
# The floors' pages: grouped by texture and blend state, and from one texture (floor/index.html).
FLOOR_ORDER = {"floor": "grouped", "atlas": "atlas"}
KINDS = ("floor", "atlas", "game")
# The intro's moments after its first frame, each with a margin, then play.
PHASES = [("title", 0.4, 3.3), ("presenta", 3.8, 5.8), ("story", 6.3, 14.7), ("fade", 15.3, 17.7),
          ("ready+go", 18.3, 21.7), ("play", 22.6, 27.6)]
# A page that stops for many seconds stops answering too: the samples wait for it.
ANSWER_S = 120
CENSUS_S = 2.0
# The calls that change what the next draw does, of those a page of quads makes.
STATE_CALLS = ("enable", "disable", "blendFunc", "blendFuncSeparate", "blendEquation", "useProgram",
               "bindTexture", "activeTexture", "bindBuffer", "vertexAttribPointer", "enableVertexAttribArray",
               "disableVertexAttribArray", "viewport", "scissor", "clearColor", "clearDepth", "depthFunc",
               "depthMask", "colorMask", "pixelStorei", "texParameteri")
DRAW_CALLS = ("drawElements", "drawArrays")

# The game's title in words, and the one the corner shows: its words, then for each digit's
# column the row it is slid to (0 a blank, 1 + d the digit d).
SHOWN_TITLE = r"""(() => {
  const shown = document.getElementById('title-shown');
  const columns = [...shown.querySelectorAll('.column')];
  const words = columns.length ? shown.firstChild.textContent : shown.textContent;
  const digits = columns.map((column) => {
    const style = getComputedStyle(column);
    const row = Math.round(-new DOMMatrix(style.transform).m42 / parseFloat(style.fontSize));
    return row > 0 ? String(row - 1) : '';
  });
  return [document.getElementById('window-title').textContent, words + digits.join('')];
})()"""

# The time of each animation frame the page runs, and of the one that says it is the first.
FRAME_STAMPS = r"""(() => {
  const raf = window.requestAnimationFrame.bind(window);
  window.__stamps = [];
  window.requestAnimationFrame = (callback) => raf((t) => { window.__stamps.push(performance.now()); callback(t); });
  const log = console.log.bind(console);
  console.log = (...words) => {
    if (window.__first === undefined && String(words[0]).includes('first frame'))
      window.__first = window.__stamps[window.__stamps.length - 1];
    return log(...words);
  };
})();"""


def gpu_threads(pid):
    """The ticks of a GPU process's threads by what they do: the software rasteriser's workers
    (SwiftShader names them Thread<NN>), the display compositor (VizCompositorThread, which
    with --disable-gpu-vsync ticks its time source back to back, a busy loop that takes a
    share of the cores whatever the page draws) and the rest (the command decoder's main
    thread and the helpers)."""
    ticks = {"raster": 0, "viz": 0, "rest": 0}
    try:
        threads = os.listdir("/proc/%s/task" % pid)
    except OSError:
        return ticks
    for tid in threads:
        try:
            with open("/proc/%s/task/%s/stat" % (pid, tid)) as f:
                stat = f.read()
        except OSError:
            continue
        name = stat[stat.index("(") + 1:stat.rindex(")")]
        fields = stat.rsplit(")", 1)[1].split()
        kind = "raster" if name.startswith("Thread<") else "viz" if name.startswith("VizCompositor") else "rest"
        ticks[kind] += int(fields[11]) + int(fields[12])
    return ticks


def cpu_seconds(session):
    """Processor time used so far by the processes of a session (the browser and its helpers):
    {"all": s, "page": the renderers' (the page's own code), "gpu": the GPU process's (its
    rasteriser and display compositor), and the GPU process's by thread: "raster", "viz",
    "rest" (gpu_threads)}."""
    total = {"all": 0, "page": 0, "gpu": 0, "raster": 0, "viz": 0, "rest": 0}
    for pid, fields, words in session_processes(session):
        ticks = int(fields[11]) + int(fields[12])  # utime, stime
        total["all"] += ticks
        if "--type=renderer" in words:
            total["page"] += ticks
        elif "--type=gpu-process" in words:
            total["gpu"] += ticks
            for kind, n in gpu_threads(pid).items():
                total[kind] += n
    return {kind: ticks / os.sysconf("SC_CLK_TCK") for kind, ticks in total.items()}


def session_tasks(session):
    """The threads of the processes of a session: [(process id, thread id)]."""
    tasks = []
    for pid, _, _ in session_processes(session):
        try:
            tasks += [(pid, int(t)) for t in os.listdir("/proc/%d/task" % pid)]
        except (OSError, ValueError):
            continue
    return tasks


class Pinning:
    """Keeps every thread of a browser on the cores given. A thread inherits its process's
    cores, but the software rasteriser's pool sets its workers' own: to the first cores of
    the machine, as many as it was given (cores 0 and 1 for 12-13), which would put the GPU's
    work beside another program's, on cores the browser was never given."""

    def __init__(self, session, cores):
        self.session, self.cores = session, cores
        self.stopped = threading.Event()
        self.thread = threading.Thread(target=self._run, daemon=True)
        if cores:
            self.thread.start()

    def pin(self):
        moved = 0
        for _, tid in session_tasks(self.session):
            try:
                if os.sched_getaffinity(tid) != self.cores:
                    os.sched_setaffinity(tid, self.cores)
                    moved += 1
            except OSError:
                pass  # a thread that has ended
        return moved

    def _run(self):
        while not self.stopped.wait(0.2):
            self.pin()

    def stop(self):
        self.stopped.set()
        if self.thread.is_alive():
            self.thread.join()


def load_average():
    with open("/proc/loadavg") as f:
        return float(f.read().split()[0])


def longest_gap(stamps, start=float("-inf"), end=float("inf")):
    """The longest time between two frames that overlaps start..end, in ms."""
    return max([b - a for a, b in zip(stamps, stamps[1:]) if b >= start and a < end] or [0.0])


def re_fps(title):
    return bool(re.fullmatch(r"FPS: \d+", title))


def same_frames(runs_of):
    """Each run's longest gap over as many frames as the other pages drew in the same
    repetition, from the start of its window: the longest of more frames is longer by chance
    alone, and a page that draws faster would draw more of them in the same seconds."""
    for rep in range(min(len(rs) for rs in runs_of.values())):
        frames = min(len(rs[rep]["gaps"]) for rs in runs_of.values())
        for rs in runs_of.values():
            rs[rep]["gap_ms"] = max(rs[rep]["gaps"][:frames] or [0.0])
            rs[rep]["gap_frames"] = frames


def make_site(build_dir):
    """A folder serving the game at game/ and the floor at floor/ with the game's pictures."""
    site = tempfile.mkdtemp(prefix="trovenza-bench-")
    os.symlink(os.path.abspath(build_dir), os.path.join(site, "game"))
    floor = os.path.join(site, "floor")
    os.mkdir(floor)
    for name in ("index.html", "floor.js"):
        os.symlink(os.path.join(HERE, "floor", name), os.path.join(floor, name))
    for name in ("Zelvorantes", "Mascaras"):
        pictures = os.path.join(os.path.abspath(build_dir), "wasm", name)
        if not os.path.isdir(pictures):
            raise Failure("no %s: build the web version first" % pictures)
        os.symlink(pictures, os.path.join(floor, name))
    return site


class FramePump:
    """Asks a browser started with DRIVEN for one frame after another, each as soon as the one
    before is drawn and shown (HeadlessExperimental.beginFrame answers then), from a thread of
    its own: the frames a second are then what the pages and the GPU process complete, with
    no time source of the compositor's ticking beside them."""

    def __init__(self, browser):
        self.browser = browser
        self.frames = 0
        self.error = None
        self.stopped = threading.Event()
        self.thread = threading.Thread(target=self._run, daemon=True)
        self.thread.start()

    def _run(self):
        while not self.stopped.is_set():
            try:
                self.browser.call("HeadlessExperimental.beginFrame", {}, timeout=ANSWER_S)
            except (Failure, OSError, ValueError) as error:  # ValueError: its log closed with it
                if not self.stopped.is_set():
                    self.error = str(error)
                return
            self.frames += 1

    def stop(self):
        self.stopped.set()
        self.thread.join(timeout=ANSWER_S)


class Page:
    """A page in a browser of its own (uncapped, a second page in one browser can hang).
    Driven, the browser is the headless shell and FramePump asks for its frames."""

    def __init__(self, server, kind, launcher, intro=False, census=False, paced=False, driven=False):
        self.kind = kind
        self.pump = None
        flags = DRIVEN if driven else [] if paced else UNCAPPED
        self.browser = Browser(WIDTH, HEIGHT, flags=flags, command=launcher[0])
        self.pinning = Pinning(self.browser.process.pid, launcher[1])
        try:
            if driven:
                self._drive()
            self.first = self._open(server, intro, census)
        except BaseException:
            self.close()
            raise

    def _drive(self):
        """The page moved to a target whose frames are asked for, and the pump started."""
        browser = self.browser
        old = browser.call("Target.getTargetInfo", {})["targetInfo"]["targetId"]
        target = browser.call("Target.createTarget", {"url": "about:blank", "enableBeginFrameControl": True,
                                                       "width": WIDTH, "height": HEIGHT}, session=False)["targetId"]
        browser.session = browser.call("Target.attachToTarget", {"targetId": target, "flatten": True},
                                       session=False)["sessionId"]
        browser.call("Target.closeTarget", {"targetId": old}, session=False)
        for domain in ("Page", "Runtime", "Log", "Network"):
            browser.call(domain + ".enable")
        self.pump = FramePump(browser)

    def _open(self, server, intro, census):
        browser = self.browser
        # No scrollbar narrows the game's page (its keys' table lies below the canvas).
        browser.show_at(WIDTH, HEIGHT)
        browser.call("Page.addScriptToEvaluateOnNewDocument", {"source": FRAME_STAMPS})
        if census:
            with open(os.path.join(HERE, "gl_census.js")) as f:
                browser.call("Page.addScriptToEvaluateOnNewDocument", {"source": f.read()})
        since = browser.mark()
        if self.kind in FLOOR_ORDER:
            browser.navigate(server.url + "floor/?mode=play&order=" + FLOOR_ORDER[self.kind])
        else:
            browser.load_game(server.url + "game/" + ("" if intro else "?skip-intro"))
            # A player's click: the sound's context runs, as it does for a player.
            box = browser.rect("#start")
            browser.click(box["x"] + box["width"] / 2, box["y"] + box["height"] / 2)
        first = browser.first_frame(since, 90, line="first frame")  # the game's line, or the floor's
        if first is None:
            raise Failure("%s: no first frame within 90 s" % self.kind)
        self.shown = browser.rect("#canvas")
        return first

    def sample(self):
        """The frames so far, the page's clock (ms), the wall clock (s) and the processor
        time; driven, the frames are those drawn and shown, else the page's own."""
        count, now = self.browser.eval("[window.__stamps.length, performance.now()]", timeout=ANSWER_S)
        drawn = self.pump.frames if self.pump else count
        return count, now, drawn, time.monotonic(), cpu_seconds(self.browser.process.pid)

    def measure(self, seconds):
        """Frames a second, processor ms a frame and the longest gap (ms) over `seconds`."""
        time.sleep(max(0.0, self.first + SETTLE_S[self.kind] - time.monotonic()))
        load = load_average()
        (n0, t0, d0, w0, cpu0) = self.sample()
        time.sleep(seconds)
        (n1, t1, d1, w1, cpu1) = self.sample()
        if self.pump and self.pump.error:
            raise Failure("%s: the frames asked for: %s" % (self.kind, self.pump.error))
        # A stop still going at the end counts up to the end.
        stamps = self.browser.eval("window.__stamps.slice(%d, %d)" % (max(0, n0 - 1), n1), timeout=ANSWER_S)
        # Driven, the page's clock is the frames' own (the time each was asked for): the
        # rate is the wall clock's.
        fps = (d1 - d0) / (w1 - w0) if self.pump else (n1 - n0) * 1000.0 / (t1 - t0)
        frames = max(1, d1 - d0)
        per_frame = {kind: 1000.0 * (cpu1[kind] - cpu0[kind]) / frames for kind in cpu0}
        stamps.append(t1)
        return {"fps": fps, "cpu_ms": per_frame["all"], "page_ms": per_frame["page"],
                "gpu_ms": per_frame["gpu"], "raster_ms": per_frame["raster"], "viz_ms": per_frame["viz"],
                "rest_ms": per_frame["rest"], "gap_ms": longest_gap(stamps), "load": (load + load_average()) / 2,
                "gaps": [b - a for a, b in zip(stamps, stamps[1:])]}

    def census(self):
        """The WebGL calls a frame in play: {"calls": {name: n a frame}, "draws", "state",
        "bytes", "all"}."""
        time.sleep(max(0.0, self.first + SETTLE_S[self.kind] - time.monotonic()))
        before = self.browser.eval("window.glCalls()", timeout=ANSWER_S)
        time.sleep(CENSUS_S)
        after = self.browser.eval("window.glCalls()", timeout=ANSWER_S)
        frames = max(1, after["frames"] - before["frames"])
        calls = {name: (n - before["calls"].get(name, 0)) / frames for name, n in after["calls"].items()}
        calls = {name: n for name, n in calls.items() if n > 0}
        return {"calls": calls, "draws": sum(calls.get(n, 0) for n in DRAW_CALLS),
                "state": sum(calls.get(n, 0) for n in STATE_CALLS), "all": sum(calls.values()),
                "bytes": (after["bytes"] - before["bytes"]) / frames, "frames": frames}

    def titles(self):
        """The game's title in words and as the corner shows it, each second for a few: its
        digits are columns slid into place (web/page.js, showTitle), read back from where
        each column stands."""
        seen = []
        for _ in range(3):
            seen.append(self.browser.eval(SHOWN_TITLE, timeout=ANSWER_S))
            time.sleep(1.1)
        return seen

    def layers(self):
        """The page's composited layers: how many, and those drawn over the canvas's box."""
        self.browser.call("LayerTree.enable")
        event = self.browser.wait_event(lambda m, p: m == "LayerTree.layerTreeDidChange" and p.get("layers"), 10)
        if event is None:
            return None
        drawn = [layer for layer in event[2]["layers"] if layer.get("drawsContent")]
        return [(layer.get("width"), layer.get("height")) for layer in drawn]

    def intro(self):
        """The longest gap (ms) and the frames a second in each phase of the intro."""
        time.sleep(max(0.0, self.first + PHASES[-1][2] + 0.3 - time.monotonic()))
        stamps, first, now = self.browser.eval("[window.__stamps, window.__first, performance.now()]",
                                               timeout=ANSWER_S)
        stamps.append(now)
        phases = {}
        for name, a, b in PHASES:
            start, end = first + 1000 * a, first + 1000 * b
            count = sum(1 for t in stamps if start <= t < end)
            phases[name] = (longest_gap(stamps, start, end), count / (b - a))
        return phases

    def close(self):
        problems = self.browser.problems()
        if self.pump:
            self.pump.stopped.set()
        self.pinning.stop()
        self.browser.close()
        if self.pump:
            self.pump.stop()  # its last ask answered by the closed pipe
        return problems


def run(server, kind, measure, launcher, **options):
    page = Page(server, kind, launcher, **options)
    try:
        result = measure(page)
        shown = page.shown
    finally:
        problems = page.close()
    if problems:
        raise Failure("%s: %s" % (kind, "; ".join(problems)))
    return result, shown


class PrivateBrowser:
    """The installed browser run from a folder of its own (its files linked there), which
    holds a SwiftShader.ini: the software rasteriser reads its thread count from that file
    beside the browser, and otherwise starts one worker for each core of the machine, which
    on a few cores given by taskset is a dozen threads taking turns on two, unlike any
    machine that has two. Debian's `chromium` is a script that runs the program of its
    LIBDIR: a copy of it runs the one here. The headless shell, in the same folder, runs from
    here as it is (`shell`)."""

    def __init__(self, cores):
        self.folder = None
        self.shell = None
        wrapper = find_chromium()
        with open(wrapper, "rb") as f:
            script = f.read()
        installed = next((d for d in (os.path.dirname(os.path.realpath(wrapper)), "/usr/lib/chromium")
                          if os.path.exists(os.path.join(d, "libvk_swiftshader.so"))), None)
        line = b"\nLIBDIR=/usr/lib/$APPNAME\n"
        if installed is None or (script.startswith(b"#!") and line not in script):
            return
        self.folder = tempfile.mkdtemp(prefix="trovenza-browser-")
        programs = [os.path.join(installed, name) for name in ("chromium", HEADLESS_SHELL)]
        for name in os.listdir(installed):
            source, target = os.path.join(installed, name), os.path.join(self.folder, name)
            if source not in programs:
                os.symlink(source, target)
                continue
            # The program itself a link of the same file (it finds its folder from its own
            # path), or a copy on another file system.
            try:
                os.link(source, target)
            except OSError:
                shutil.copy2(source, target)
        mask = sum(1 << c for c in cores)
        with open(os.path.join(self.folder, "SwiftShader.ini"), "w") as f:
            f.write("[Processor]\nThreadCount=%d\nAffinityMask=%d\nAffinityPolicy=0\n" % (len(cores), mask))
        if os.path.exists(os.path.join(self.folder, HEADLESS_SHELL)):
            self.shell = os.path.join(self.folder, HEADLESS_SHELL)
        if script.startswith(b"#!"):
            self.command = os.path.join(self.folder, "chromium-wrapper")
            with open(self.command, "wb") as f:
                f.write(script.replace(line, b"\nLIBDIR=" + self.folder.encode() + b"\n"))
            os.chmod(self.command, 0o755)
        else:
            self.command = os.path.join(self.folder, os.path.basename(wrapper))

    def close(self):
        if self.folder:
            shutil.rmtree(self.folder, ignore_errors=True)


def cores_launcher(spec):
    """The words put before the browser's command to start it on the cores named ("12-13",
    "3", "all") and the set of them (None, None for all), and how they are described."""
    if spec in (None, "all"):
        return (None, None), "all %d cores" % len(os.sched_getaffinity(0))
    if spec.isdigit():
        mine = sorted(os.sched_getaffinity(0))
        if not 0 < int(spec) <= len(mine):
            raise Failure("--cores=%s: this machine gives %d" % (spec, len(mine)))
        spec = ",".join(str(c) for c in mine[-int(spec):])
    if shutil.which("taskset") is None:
        raise Failure("--cores needs taskset (util-linux)")
    cores = set()
    for part in spec.split(","):
        low, _, high = part.partition("-")
        if not low.isdigit() or not (high or low).isdigit():
            raise Failure("--cores=%s: a list such as 12-13, a count, or all" % spec)
        cores.update(range(int(low), int(high or low) + 1))
    return (["taskset", "-c", spec], cores), "%d cores (%s)" % (len(cores), spec)


def browser_on(launcher, private):
    """The command and cores of the pages' browsers, from the private browser when made."""
    words, cores = launcher
    if words is None:
        return launcher
    return (words + [private.command if private.folder else find_chromium()], cores)


def find_headless_shell():
    for folder in ("/usr/lib/chromium",):
        if os.path.exists(os.path.join(folder, HEADLESS_SHELL)):
            return os.path.join(folder, HEADLESS_SHELL)
    path = shutil.which(HEADLESS_SHELL)
    if path is None:
        raise Failure("no %s (Debian's package of that name): the frames are asked for from it" % HEADLESS_SHELL)
    return path


def shell_on(launcher, private):
    """The command and cores of the driven pages' browsers: the headless shell, from the
    private browser's folder when made (its rasteriser's threads as many as the cores)."""
    words, cores = launcher
    shell = private.shell if private and private.shell else find_headless_shell()
    return ((words or []) + [shell], cores)


def gpu_line(figures):
    """The GPU process's ms a frame, with its threads' shares."""
    return "%.1f: rasteriser %.1f, display compositor %.1f, the rest %.1f" % (
        figures["gpu_ms"], figures["raster_ms"], figures["viz_ms"], figures["rest_ms"])


def census_line(kind, census):
    top = sorted(census["calls"].items(), key=lambda item: -item[1])
    return ("%-5s %5.1f WebGL calls a frame: %4.1f draws, %4.1f state changes, %6.0f bytes uploaded (%s)"
            % (kind, census["all"], census["draws"], census["state"], census["bytes"],
               " ".join("%s %.1f" % (name, n) for name, n in top)))


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    options = dict(a[2:].partition("=")[::2] for a in sys.argv[1:] if a.startswith("--"))
    unknown = set(options) - {"cores", "timer"}
    if unknown or not args:
        raise Failure("usage: web_bench.py BUILD_DIR [REPS [SECONDS [MIN_RATIO]]] [--cores=CORES] [--timer]")
    build_dir = args[0]
    reps = int(args[1]) if len(args) > 1 else 3
    seconds = float(args[2]) if len(args) > 2 else 5.0
    min_ratio = float(args[3]) if len(args) > 3 else 0.5
    launcher, cores = cores_launcher(options.get("cores"))
    private = PrivateBrowser(launcher[1]) if launcher[1] else None
    shell = shell_on(launcher, private)
    if private:
        launcher = browser_on(launcher, private)
        cores += ", its rasteriser on %s" % ("%d threads" % len(launcher[1]) if private.folder
                                             else "a thread for each core of the machine")
    site = make_site(build_dir)
    server = Server(site)
    results = {kind: [] for kind in KINDS}
    timer = {"floor": [], "game": []}
    shown = {}
    census = {}
    layers = {}
    paced = {"floor": [], "game": []}

    def runs(into, kinds, name="", **options):
        """reps runs of each page, in turn, each repetition starting with the next page."""
        for rep in range(reps):
            for kind in kinds[rep % len(kinds):] + kinds[:rep % len(kinds)]:
                result, shown[kind] = run(server, kind, lambda page: page.measure(seconds),
                                          shell if options.get("driven") else launcher, **options)
                into[kind].append(result)
                log("%-5s run %d%s: %6.1f FPS, %5.1f ms CPU a frame (page %.2f, GPU process %s), longest gap %5.0f ms, "
                    "load %.1f" % (kind, rep + 1, name and " " + name,
                                   result["fps"], result["cpu_ms"], result["page_ms"], gpu_line(result),
                                   result["gap_ms"], result["load"]))
    try:
        runs(results, list(KINDS), driven=True)
        if "timer" in options:
            runs(timer, ["floor", "game"], name="(the compositor's timer)")
        load0 = load_average()
        intro, _ = run(server, "game", lambda page: page.intro(), shell, intro=True, driven=True)
        intro_load = (load0 + load_average()) / 2
        # The intro's stops are set against the floor's over as long a time: the longest of
        # more seconds is longer by chance alone.
        intro_floor, _ = run(server, "floor", lambda page: page.measure(PHASES[-1][2] - PHASES[0][1]), shell,
                             driven=True)
        for kind in KINDS:
            (census[kind], layers[kind]), _ = run(server, kind, lambda page: (page.census(), page.layers()),
                                                  shell, census=True, driven=True)
        titles, _ = run(server, "game", lambda page: page.titles(), shell, driven=True)
        # Paced by the display as a player's page is: no frame queued behind others, so the
        # work a frame shows without the queue's stops (on few cores, neither page reaches 60).
        runs(paced, ["floor", "game"], paced=True, name="(paced)")
    finally:
        server.close()
        shutil.rmtree(site, ignore_errors=True)
        if private:
            private.close()

    if any(shown[kind] != shown["game"] for kind in KINDS):
        raise Failure("the canvases are shown at different sizes: %s" % shown)
    same_frames(results)
    fps = {kind: statistics.median(r["fps"] for r in rs) for kind, rs in results.items()}
    cpu = {kind: statistics.median(r["cpu_ms"] for r in rs) for kind, rs in results.items()}
    page = {kind: statistics.median(r["page_ms"] for r in rs) for kind, rs in results.items()}
    gpu = {kind: statistics.median(r["gpu_ms"] for r in rs) for kind, rs in results.items()}
    threads = {kind: {part: statistics.median(r[part] for r in rs) for part in ("gpu_ms", "raster_ms", "viz_ms", "rest_ms")}
               for kind, rs in results.items()}
    gap = {kind: max(r["gap_ms"] for r in rs) for kind, rs in results.items()}
    ratio = fps["game"] / fps["floor"]
    log("canvas shown at %.0f x %.0f in all; each frame asked for as soon as the one before is shown; "
        "the browser on %s; %d alternating runs of %.0f s each"
        % (shown["game"]["width"], shown["game"]["height"], cores, reps, seconds))
    for kind in KINDS:
        rates = [r["fps"] for r in results[kind]]
        log("%-5s %6.1f FPS median (%s, the slowest %.2f of the fastest), %5.1f ms CPU a frame (page %.2f, "
            "GPU process %s), longest gap %5.0f ms"
            % (kind, fps[kind], " ".join("%.1f" % r for r in rates), min(rates) / max(rates), cpu[kind], page[kind],
               gpu_line(threads[kind]), gap[kind]))
    log("game / floor: %.2f of the frame rate, %.2f times the CPU a frame (targets: 0.9 and 1.2); "
        "longest gap in play %.0f ms against the floor's %.0f ms (each run's first %s frames)"
        % (ratio, cpu["game"] / cpu["floor"], gap["game"], gap["floor"],
           "/".join(str(r["gap_frames"]) for r in results["game"])))
    log("game / atlas: %.2f of the frame rate, %.2f times the CPU a frame"
        % (fps["game"] / fps["atlas"], cpu["game"] / cpu["atlas"]))
    for kind, rs in timer.items():
        if rs:
            log("%-5s on the compositor's timer: %.1f FPS median (%s), %.1f ms CPU a frame (GPU process %s)"
                % (kind, statistics.median(r["fps"] for r in rs), " ".join("%.1f" % r["fps"] for r in rs),
                   statistics.median(r["cpu_ms"] for r in rs),
                   gpu_line({part: statistics.median(r[part] for r in rs)
                             for part in ("gpu_ms", "raster_ms", "viz_ms", "rest_ms")})))
    for kind in KINDS:
        log(census_line(kind, census[kind]))
        log("%-5s layers drawn: %s" % (kind, layers[kind]))
    paced_fps = {kind: statistics.median(r["fps"] for r in rs) for kind, rs in paced.items()}
    paced_cpu = {kind: statistics.median(r["cpu_ms"] for r in rs) for kind, rs in paced.items()}
    paced_raster = {kind: statistics.median(r["raster_ms"] for r in rs) for kind, rs in paced.items()}
    log("paced by the display: game %.1f FPS (%s) %.1f ms CPU a frame (rasteriser %.1f), floor %.1f FPS (%s) %.1f ms "
        "(rasteriser %.1f); game / floor %.2f of the frame rate, %.2f times the CPU a frame"
        % (paced_fps["game"], " ".join("%.1f" % r["fps"] for r in paced["game"]), paced_cpu["game"],
           paced_raster["game"], paced_fps["floor"], " ".join("%.1f" % r["fps"] for r in paced["floor"]),
           paced_cpu["floor"], paced_raster["floor"], paced_fps["game"] / paced_fps["floor"],
           paced_cpu["game"] / paced_cpu["floor"]))
    log("the intro (load %.1f): %s" % (intro_load, ", ".join(
        "%s %.0f FPS longest gap %.0f ms" % (name, rate, longest) for name, (longest, rate) in intro.items())))
    floor_over_intro = max(gap["floor"], intro_floor["gap_ms"])
    log("the floor over as long (load %.1f): %.1f FPS, longest gap %.0f ms"
        % (intro_floor["load"], intro_floor["fps"], intro_floor["gap_ms"]))
    log("JSON " + json.dumps({"cores": cores, "fps": fps, "cpu_ms": cpu, "page_ms": page, "gpu_ms": gpu,
                              "gpu_threads_ms": threads, "paced_raster_ms": paced_raster, "gap_ms": gap, "ratio": ratio, "paced_fps": paced_fps, "paced_cpu_ms": paced_cpu,
                              "census": census}))

    failures = []
    if ratio < min_ratio:
        failures.append("the game draws %.1f FPS, under %.2f of its floor's %.1f"
                        % (fps["game"], min_ratio, fps["floor"]))
    # A stop that spans phases of the intro is named once, with them.
    stalls = [("play", [r["gap_ms"] for r in results["game"]], gap["floor"])] + \
             [("the intro's " + ", ".join(name for name, (g, _) in intro.items() if g == longest), [longest],
               floor_over_intro)
              for longest in sorted(set(g for g, _ in intro.values()))]
    for where, gaps, floor_longest in stalls:
        longest = max(gaps)
        if longest > 1000 * STALL_S and longest > floor_longest:
            failures.append("the game stopped for %.1f s in %s; the floor's longest gap was %.1f s"
                            % (longest / 1000, where, floor_longest / 1000))
    log("the game's title in words and as the corner shows it: %s" % titles)
    wrong = [pair for pair in titles if pair[0] != pair[1]]
    if wrong or not any(re_fps(pair[0]) for pair in titles):
        failures.append("the corner shows the game's title wrongly (words, shown): %s" % titles)
    if failures:
        raise Failure("; ".join(failures))


if __name__ == "__main__":
    sys.exit(test_main(main))
