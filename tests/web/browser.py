# SPDX-License-Identifier: GPL-3.0-or-later
"""Headless Chromium driven through the DevTools protocol, with Python's standard library only.

The browser is started with --remote-debugging-pipe: it reads commands on its fd 3 and writes
answers and events on its fd 4, each message one JSON object ended by a NUL byte, so no
websocket library is needed. The page under test is served by an http.server of our own on
127.0.0.1 (the same handler as `python3 -m http.server`), on a free port.

Everything the page reports is kept: console lines, exceptions, failed loads (in the browser
and on the server), so that a test can read the first-frame line and the end can check that
nothing went wrong.
"""
import base64
import fcntl
import functools
import http.server
import json
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib

CHROMIUM_FLAGS = [
    "--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
    "--no-sandbox", "--no-first-run", "--no-default-browser-check",
    # The network is closed here: without these Chromium keeps trying its own services.
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--disable-default-apps", "--disable-extensions", "--mute-audio",
    # A page in a headless window is never "hidden", but its timers must not be throttled either.
    "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
    "--disable-backgrounding-occluded-windows",
]

# Keys as the DevTools protocol wants them: KeyboardEvent.code, .key and the Windows key code.
KEYS = {
    "ArrowLeft": ("ArrowLeft", "ArrowLeft", 37), "ArrowRight": ("ArrowRight", "ArrowRight", 39),
    "Space": ("Space", " ", 32), "Escape": ("Escape", "Escape", 27), "KeyA": ("KeyA", "a", 65),
    "KeyP": ("KeyP", "p", 80), "KeyM": ("KeyM", "m", 77), "KeyV": ("KeyV", "v", 86),
    "Enter": ("Enter", "Enter", 13), "F11": ("F11", "F11", 122),
}


FIRST_FRAME = "trovenza: first frame"
HERE = os.path.dirname(os.path.abspath(__file__))


class Failure(Exception):
    pass


def log(text):
    print(text, flush=True)


def build_and_out():
    """A browser test's first two arguments: the web build's folder, and the folder its
    screenshots go to, made here."""
    build_dir, out_dir = sys.argv[1:3]
    os.makedirs(out_dir, exist_ok=True)
    return build_dir, out_dir


def find_chromium():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    raise Failure("no chromium on PATH (Debian's package is `chromium`)")


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    """`python3 -m http.server`'s handler; it logs nothing, keeps the failed requests and
    counts the bytes of the files it sends."""

    def log_message(self, fmt, *args):
        pass

    def copyfile(self, source, outputfile):
        start = source.tell()
        super().copyfile(source, outputfile)
        with self.server.lock:
            self.server.sent += source.tell() - start

    def log_request(self, code="-", size="-"):
        if isinstance(code, int) and code >= 400 or str(code).startswith(("4", "5")):
            # Without an icon of its own a page gets the browser's request for /favicon.ico
            # refused; that is not the game's fault.
            if self.path != "/favicon.ico":
                self.server.failed.append("%s %s" % (code, self.path))


class QuietServer(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        pass  # a browser closed while a file was on its way


class Server:
    """Serves a folder on 127.0.0.1 on a free port, from a thread of this process."""

    def __init__(self, folder):
        if not os.path.isdir(folder):
            raise Failure("no folder %s to serve" % folder)
        handler = functools.partial(QuietHandler, directory=folder)
        self.httpd = QuietServer(("127.0.0.1", 0), handler)
        self.httpd.failed = []
        self.httpd.sent = 0  # bytes of files sent, headers aside
        self.httpd.lock = threading.Lock()
        self.url = "http://127.0.0.1:%d/" % self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    @property
    def failed(self):
        return self.httpd.failed

    @property
    def sent(self):
        with self.httpd.lock:
            return self.httpd.sent

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()

    def __enter__(self):
        return self

    def __exit__(self, *raised):
        self.close()


class Browser:
    """One headless Chromium with one page, attached in flat mode."""

    def __init__(self, width=1024, height=768, flags=(), command=None):
        """command: the words that start the browser, [chromium] unless given (the bench's
        start it on a few cores, `taskset -c 12-13 chromium`)."""
        self.profile = tempfile.mkdtemp(prefix="trovenza-chromium-")
        to_browser_r, self._to_browser = os.pipe()
        self._from_browser, from_browser_w = os.pipe()
        # The child's ends are moved above 3 and 4 first, so that placing one cannot close
        # the other.
        to_browser_r, from_browser_w = (self._above(to_browser_r), self._above(from_browser_w))
        args = list(command or [find_chromium()]) + CHROMIUM_FLAGS + list(flags) + [
            "--remote-debugging-pipe", "--user-data-dir=" + self.profile,
            "--window-size=%d,%d" % (width, height), "about:blank"]
        # The pipe's ends become the browser's fds 3 and 4 through bash (dash takes no fd above 9),
        # which needs no preexec_fn (unsafe once the server's thread runs).
        script = 'exec "$@" 3<&%d 4>&%d %d<&- %d>&-' % (to_browser_r, from_browser_w,
                                                       to_browser_r, from_browser_w)
        self.stderr = open(os.path.join(self.profile, "chromium.log"), "w+")
        # In a session of its own, so that its helper processes can be ended with it.
        self.process = subprocess.Popen(["bash", "-c", script, "bash"] + args,
                                        pass_fds=(to_browser_r, from_browser_w),
                                        stdin=subprocess.DEVNULL, stdout=self.stderr,
                                        stderr=self.stderr, start_new_session=True)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self._next_id = 0
        self._lock = threading.Condition()
        self._answers = {}
        self.events = []  # (monotonic time received, method, params), every event of the page
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()
        self.session = None
        try:
            targets = self.call("Target.getTargets", session=False)["targetInfos"]
            page = next(t for t in targets if t["type"] == "page")
            self.session = self.call("Target.attachToTarget", {"targetId": page["targetId"], "flatten": True},
                                     session=False)["sessionId"]
            for domain in ("Page", "Runtime", "Log", "Network"):
                self.call(domain + ".enable")
        except Failure:
            self.close()
            raise

    @staticmethod
    def _above(fd):
        moved = fcntl.fcntl(fd, fcntl.F_DUPFD, 10)
        os.close(fd)
        return moved

    # --- the protocol ----------------------------------------------------------------------

    def _read(self):
        buffer = b""
        while True:
            try:
                chunk = os.read(self._from_browser, 1 << 16)
            except OSError:
                chunk = b""
            if not chunk:
                with self._lock:
                    self._answers[None] = "the browser closed its pipe"
                    self._lock.notify_all()
                return
            buffer += chunk
            *messages, buffer = buffer.split(b"\0")
            now = time.monotonic()
            with self._lock:
                for raw in messages:
                    message = json.loads(raw)
                    if "id" in message:
                        self._answers[message["id"]] = message
                    else:
                        self.events.append((now, message["method"], message.get("params", {})))
                self._lock.notify_all()

    def call(self, method, params=None, session=True, timeout=60):
        with self._lock:
            self._next_id += 1
            ident = self._next_id
        message = {"id": ident, "method": method, "params": params or {}}
        if session and self.session:
            message["sessionId"] = self.session
        os.write(self._to_browser, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + timeout
        with self._lock:
            while ident not in self._answers:
                if None in self._answers:
                    raise Failure("%s: %s; Chromium's last words:\n%s"
                                  % (method, self._answers[None], self.log_tail()))
                if not self._lock.wait(max(0.0, deadline - time.monotonic())):
                    raise Failure("%s: no answer within %d s" % (method, timeout))
            answer = self._answers.pop(ident)
        if "error" in answer:
            raise Failure("%s: %s" % (method, answer["error"].get("message")))
        return answer.get("result", {})

    def wait_event(self, test, timeout, since=0):
        """The first event from index `since` on for which test(method, params) holds:
        (index, time received, params); None at the timeout."""
        deadline = time.monotonic() + timeout
        with self._lock:
            while True:
                for i in range(since, len(self.events)):
                    at, method, params = self.events[i]
                    if test(method, params):
                        return i, at, params
                since = len(self.events)
                left = deadline - time.monotonic()
                if left <= 0 or None in self._answers:
                    return None
                self._lock.wait(left)

    def mark(self):
        with self._lock:
            return len(self.events)

    # --- the page --------------------------------------------------------------------------

    def navigate(self, url, timeout=60):
        since = self.mark()
        self.call("Page.navigate", {"url": url})
        if self.wait_event(lambda m, p: m == "Page.loadEventFired", timeout, since) is None:
            raise Failure("%s did not load within %d s" % (url, timeout))

    def show_at(self, width, height):
        """The page laid out at width x height CSS pixels, one device pixel each, no scrollbar."""
        self.call("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})
        self.call("Emulation.setScrollbarsHidden", {"hidden": True})

    def load_game(self, url, timeout=60):
        """Navigates to the game's page and waits until its program has loaded."""
        self.navigate(url, timeout)
        if not self.wait_for("!!window.Module && !!Module.calledRun", timeout):
            raise Failure("the game did not load within %d s" % timeout)

    def first_frame(self, since, timeout=60, line=FIRST_FRAME):
        """The time the page logged its first frame (a console line holding `line`), from
        event index `since` on; None at the timeout."""
        found = self.wait_event(lambda m, p: m == "Runtime.consoleAPICalled" and any(
            line in str(a.get("value")) for a in p["args"]), timeout, since)
        return found and found[1]

    def eval(self, expression, timeout=30):
        result = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": True}, timeout=timeout)
        if "exceptionDetails" in result:
            raise Failure("%s: %s" % (expression, result["exceptionDetails"].get("text")))
        return result["result"].get("value")

    def wait_for(self, expression, timeout, pause=0.05):
        """Waits until the expression is true in the page; its last value, or None at timeout."""
        deadline = time.monotonic() + timeout
        while True:
            value = self.eval(expression)
            if value or time.monotonic() > deadline:
                return value or None
            time.sleep(pause)

    def key(self, name, down=True):
        code, key, vk = KEYS[name]
        params = {"type": "keyDown" if down else "keyUp", "code": code, "key": key,
                  "windowsVirtualKeyCode": vk, "nativeVirtualKeyCode": vk}
        if down and len(key) == 1:
            params["text"] = key
        self.call("Input.dispatchKeyEvent", params)

    def press(self, name, hold_s=0.1):
        self.key(name, True)
        time.sleep(hold_s)
        self.key(name, False)

    def click(self, x, y):
        for kind in ("mousePressed", "mouseReleased"):
            self.call("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y,
                                                   "button": "left", "clickCount": 1})

    def rect(self, selector):
        """The element's box in CSS pixels, or None when it is missing or not shown."""
        return self.eval("""(() => { const e = document.querySelector(%s);
            if (!e) return null; const r = e.getBoundingClientRect();
            const s = getComputedStyle(e);
            if (r.width == 0 || r.height == 0 || s.display == 'none' || s.visibility == 'hidden')
              return null;
            return {x: r.x, y: r.y, width: r.width, height: r.height}; })()""" % json.dumps(selector))

    def text(self, selector):
        return self.eval("(() => { const e = document.querySelector(%s); return e ? e.innerText : null; })()"
                         % json.dumps(selector))

    def screenshot(self, clip=None, size=None):
        """PNG bytes of the page; with clip (a rect) only that, scaled to `size` pixels wide."""
        params = {"format": "png", "optimizeForSpeed": True}
        if clip:
            scale = (size or clip["width"]) / clip["width"]
            params["clip"] = dict(clip, scale=scale)
        return base64.b64decode(self.call("Page.captureScreenshot", params)["data"])

    def downloads(self, since=0):
        """{url: bytes received} of the loads finished from event index `since` on."""
        urls, sizes = {}, {}
        with self._lock:
            events = self.events[since:]
        for at, method, params in events:
            if method == "Network.responseReceived":
                urls[params["requestId"]] = params["response"]["url"]
            elif method == "Network.loadingFinished" and params["requestId"] in urls:
                sizes[urls[params["requestId"]]] = int(params["encodedDataLength"])
        return sizes

    # --- what went wrong -------------------------------------------------------------------

    def console(self, since=0):
        """The console's lines from event index `since` on: (time, level, text)."""
        lines = []
        with self._lock:
            events = self.events[since:]
        for at, method, params in events:
            if method == "Runtime.consoleAPICalled":
                text = " ".join(str(a.get("value", a.get("description", ""))) for a in params["args"])
                lines.append((at, params["type"], text))
        return lines

    def problems(self, since=0, allow=()):
        """Exceptions, console errors and failed loads seen from event index `since` on,
        except those whose text contains one of `allow`."""
        found = []
        with self._lock:
            events = self.events[since:]
        for at, method, params in events:
            if method == "Runtime.exceptionThrown":
                details = params["exceptionDetails"]
                found.append("exception: %s %s" % (details.get("text", ""),
                                                   details.get("exception", {}).get("description", "")))
            elif method == "Runtime.consoleAPICalled" and params["type"] in ("error", "assert"):
                found.append("console.%s: %s" % (params["type"], " ".join(
                    str(a.get("value", a.get("description", ""))) for a in params["args"])))
            elif method == "Log.entryAdded" and params["entry"]["level"] == "error":
                entry = params["entry"]
                found.append("log: %s %s" % (entry.get("text", ""), entry.get("url", "")))
            elif method == "Network.loadingFailed" and not params.get("canceled"):
                found.append("load failed: %s" % params.get("errorText"))
        # (The refused /favicon.ico again: see QuietHandler.)
        return [p for p in found if "favicon.ico" not in p and not any(a in p for a in allow)]

    def log_tail(self, lines=10):
        self.stderr.flush()
        self.stderr.seek(0)
        return "".join(self.stderr.readlines()[-lines:])

    def close(self):
        if self.process.poll() is None:
            try:
                self.call("Browser.close", session=False, timeout=10)
            except (Failure, OSError):
                pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            os.killpg(self.process.pid, signal.SIGKILL)  # its own session: see __init__
            self.process.wait(timeout=10)
        os.close(self._to_browser)
        self.stderr.close()
        shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *raised):
        self.close()

    def before_each_page(self, script, more=""):
        """tests/web/SCRIPT, then more, run in every page this browser opens, before the
        page's own scripts."""
        with open(os.path.join(HERE, script)) as f:
            self.call("Page.addScriptToEvaluateOnNewDocument", {"source": f.read() + more})


def browser_speaking(language, width, height):
    """A browser whose pages are told language is the player's: in navigator.languages and in
    the Accept-Language of its requests."""
    browser = Browser(width, height, flags=["--lang=" + language])
    browser.call("Emulation.setUserAgentOverride", {"userAgent": browser.eval("navigator.userAgent"),
                                                   "acceptLanguage": language})
    return browser


def session_processes(session):
    """The processes of a session (a browser and its helpers), each (pid, the fields of its
    stat after the name: state, ppid, pgrp, session, ..., its command line's words)."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as f:
                fields = f.read().rsplit(")", 1)[1].split()
            if int(fields[3]) != session:
                continue
            # Chromium rewrites its helpers' command lines into one string.
            with open("/proc/%s/cmdline" % entry) as f:
                words = f.read().replace("\0", " ").split()
        except OSError:
            continue
        found.append((int(entry), fields, words))
    return found


# --- pictures -------------------------------------------------------------------------------

def _unfilter(kind, line, previous, channels):
    """One PNG row's bytes from its filtered bytes and the row above."""
    if kind == 0:
        return line
    if kind == 2:
        # Bytewise addition modulo 256 of whole rows at once, as one big integer: the low
        # seven bits of each byte are added without carrying into the next, the top bit is
        # put back as the sum modulo 2.
        size = len(line)
        a, b = int.from_bytes(line, "big"), int.from_bytes(previous, "big")
        low, high = int.from_bytes(b"\x7f" * size, "big"), int.from_bytes(b"\x80" * size, "big")
        return (((a & low) + (b & low)) ^ ((a ^ b) & high)).to_bytes(size, "big")
    line = bytearray(line)
    for i in range(len(line)):
        left = line[i - channels] if i >= channels else 0
        up = previous[i]
        if kind == 1:
            line[i] = (line[i] + left) & 255
        elif kind == 3:
            line[i] = (line[i] + ((left + up) >> 1)) & 255
        elif kind == 4:
            corner = previous[i - channels] if i >= channels else 0
            p = left + up - corner
            pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
            line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
    return bytes(line)


def decode_png(data):
    """(width, height, channels, rows of bytes, top row first) of an 8-bit RGB or RGBA PNG
    without interlacing, as Chromium writes them."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise Failure("not a PNG")
    pos, idat, header = 8, [], None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise Failure("PNG of depth %d colour type %d interlace %d" % (depth, colour, interlace))
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(b"".join(idat))
    stride = width * channels
    rows, previous = [], bytes(stride)
    for y in range(height):
        at = y * (stride + 1)
        previous = _unfilter(raw[at], raw[at + 1:at + 1 + stride], previous, channels)
        rows.append(previous)
    return width, height, channels, rows


class Frame:
    """A screenshot of the canvas scaled to the game's 800 x 600, read in world units
    (x right, y up from the bottom, as the game draws)."""

    def __init__(self, png):
        self.png = png
        self.width, self.height, self.channels, self.rows = decode_png(png)

    def region(self, x0, y0, x1, y1):
        """The (r, g, b) pixels of x0..x1, y0..y1."""
        sx, sy, c = self.width / 800.0, self.height / 600.0, self.channels
        xs = [x for x in range(int(x0 * sx), max(int(x0 * sx) + 1, int(x1 * sx))) if 0 <= x < self.width]
        pixels = []
        for y in range(int(y0 * sy), max(int(y0 * sy) + 1, int(y1 * sy))):
            if 0 <= y < self.height:
                row = self.rows[self.height - 1 - y]
                pixels += [tuple(row[x * c:x * c + 3]) for x in xs]
        return pixels

    def save(self, path):
        with open(path, "wb") as f:
            f.write(self.png)


def share(pixels, test):
    return sum(1 for p in pixels if test(p)) / max(1, len(pixels))


def report(failures):
    """Each failed check on a line of its own, then one failure for the test."""
    for failure in failures:
        print("FAIL " + failure, file=sys.stderr)
    if failures:
        raise Failure("%d check(s) failed" % len(failures))


def test_main(run):
    """Runs run(), printing a Failure as one line; exit status 0 or 1."""
    try:
        run()
    except Failure as error:
        print("FAIL %s" % error, file=sys.stderr, flush=True)
        return 1
    return 0
