#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The browser version's download, its offline play and its manifest, in headless Chromium.

Two copies of the build are served from one site, at /a/ and /b/.
- The first visit to /a/ (a new profile: nothing cached), at 10 Mbit/s (DevTools throttling),
  from a server that does not compress: the bytes the page received, counted from the
  DevTools network events, and the time from the address to the first frame, printed; all
  the bytes the server sent for the visit, the service worker's keeping of the files
  included, under MAX_BYTES. The page shows its progress bar while it loads.
- Then /b/ is visited, and its service worker takes over its own copy: each copy keeps a
  cache of its own.
- Installable: Page.getInstallabilityErrors reports nothing.
- Offline: the browser's own cache is emptied and the server stopped (the browser's offline
  switch would leave the service worker's own requests alone), and each copy is loaded
  again: the game starts and shows the field at READY.

usage: web_offline.py BUILD_DIR OUT_DIR
"""
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, Failure, Frame, Server, log, report, test_main  # noqa: E402
from web_play import intro_check  # noqa: E402

MAX_BYTES = 3_000_000
FIRST_FRAME = "trovenza: first frame"


def first_frame_after(browser, since, timeout=60):
    found = browser.wait_event(lambda m, p: m == "Runtime.consoleAPICalled" and any(
        FIRST_FRAME in str(a.get("value")) for a in p["args"]), timeout, since)
    return None if found is None else found[1]


def start(browser):
    """Asks for the start as soon as the page can take it (the game starts once loaded)."""
    browser.eval("document.getElementById('start').click()")


def visit(browser, url):
    """Loads the page and starts the game: (seconds from the address to the first frame,
    {url: bytes}) of the visit."""
    since = browser.mark()
    asked = time.monotonic()
    browser.navigate(url, timeout=120)
    start(browser)
    shown = first_frame_after(browser, since, 120)
    if shown is None:
        raise Failure("no first frame within 120 s of loading %s" % url)
    return shown - asked, browser.downloads(since)


def ready_at(browser, url, out_dir, name):
    """The page loaded again from the service worker alone: the field and its first banner."""
    try:
        visit(browser, url)
        time.sleep(0.5)
        rect = browser.rect("#canvas")
        frame = Frame(browser.screenshot(rect, 800))
        frame.save(os.path.join(out_dir, name + ".png"))
        # READY, or GO on a machine slow to take the screenshot: the field and its banner.
        fails = intro_check("ready", frame)
        if fails and not intro_check("go", frame):
            fails = []
        log("%s: the game started; %s" % (name, "; ".join(fails) or "the field and its banner"))
        return ["%s: %s" % (name, f) for f in fails]
    except Failure as error:
        return ["%s: %s" % (name, error)]


def main():
    build_dir, out_dir = sys.argv[1:3]
    os.makedirs(out_dir, exist_ok=True)
    site = tempfile.mkdtemp(prefix="trovenza-site-")
    for copy in ("a", "b"):
        os.symlink(os.path.abspath(build_dir), os.path.join(site, copy))
    server, browser = Server(site), Browser(1024, 768)
    failures = []
    try:
        urls = {copy: server.url + copy + "/?skip-intro&mute" for copy in ("a", "b")}
        # The progress bar is looked at as the page loads: its value grows to its maximum.
        browser.call("Page.addScriptToEvaluateOnNewDocument", {"source": """
            window.progressSeen = [];
            document.addEventListener('DOMContentLoaded', () => {
              const bar = document.getElementById('loading');
              new MutationObserver(() => window.progressSeen.push([bar.value, bar.max]))
                  .observe(bar, {attributes: true});
            });"""})

        # At 10 Mbit/s; a new profile has nothing cached and no service worker yet.
        browser.call("Network.emulateNetworkConditions", {
            "offline": False, "latency": 20, "downloadThroughput": 10e6 / 8, "uploadThroughput": 10e6 / 8})
        seconds, sizes = visit(browser, urls["a"])
        total = sum(sizes.values())
        log("first visit: %d bytes (%s); first frame %.1f s after the address at 10 Mbit/s"
            % (total, ", ".join("%s %d" % (u.rsplit("/", 1)[-1] or "/", n) for u, n in sorted(sizes.items())),
               seconds))
        seen = browser.eval("window.progressSeen")
        if not seen or not any(0 < value < bar_max for value, bar_max in seen):
            failures.append("no progress shown while loading: %r" % seen[:5])

        # The service worker has kept the files once it is active.
        browser.call("Network.emulateNetworkConditions", {
            "offline": False, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
        if not browser.eval("navigator.serviceWorker.ready.then(() => true)", timeout=60):
            failures.append("/a/: no service worker became active")
        sent = server.sent
        log("the server sent %d bytes for the first visit, the service worker's included" % sent)
        if sent > MAX_BYTES:
            failures.append("the first visit took %d bytes from the server, over %d" % (sent, MAX_BYTES))

        # The second copy, whose worker takes over its own scope.
        visit(browser, urls["b"])
        if not browser.eval("navigator.serviceWorker.ready.then((r) => r.active.state == 'activated' ||"
                            " new Promise((done) => r.active.addEventListener('statechange', () => done(true))))",
                            timeout=60):
            failures.append("/b/: no service worker became active")
        caches = browser.eval("caches.keys()")
        log("caches: %s" % caches)

        errors = browser.call("Page.getInstallabilityErrors").get("installabilityErrors", [])
        log("installability: %s" % ("no errors" if not errors else errors))
        failures += ["not installable: %s %s" % (e.get("errorId"), e.get("errorArguments", [])) for e in errors]
        failures += ["server: " + f for f in server.failed]

        # Only the service worker's caches are left: the browser's own cache of the files
        # would play them without it.
        browser.call("Network.clearBrowserCache")
        server.close()
        server = None
        for copy in ("a", "b"):
            failures += ready_at(browser, urls[copy], out_dir, "offline-" + copy)
        failures += browser.problems(allow=("ERR_CONNECTION_REFUSED",))
    finally:
        browser.close()
        if server:
            server.close()
        shutil.rmtree(site, ignore_errors=True)
    report(failures)


if __name__ == "__main__":
    sys.exit(test_main(main))
