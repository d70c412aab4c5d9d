#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The Debian packages installed with apt on a fresh minimal Debian 12, as a player would.

  fresh_debian.py --build BUILD --version V [--deb FILE]...

Makes the packages, trovenza, trovenza-data and trovenza-sim, with cpack (or takes them from
--deb, given once for each), then in a debootstrap chroot of Debian 12 (minbase, from the
Debian mirror this machine's apt uses, with man-db added to read manual pages) installs them
with `apt-get install`, starts the installed game from / against an Xvfb of this machine until
its window shows a frame ("FPS: ..."), runs `trovenza --version`, `trovenza-sim --help` and
`man -w` for both programs, purges the packages and finds none of their files left. Whatever the game needs at run time, including what SDL opens with dlopen, must come
from the package's dependencies.

The fresh system is made once and kept in BUILD/fresh-debian/base; each run works on an
overlay of it (or a copy where overlays cannot be mounted), so the base stays fresh, and the
packages apt downloads are kept in BUILD/fresh-debian/archives. Needs root, debootstrap and
the mirror: without them it exits with status 77, which ctest reports as skipped.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.request

SKIP = 77
PATH = "/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games:/usr/sbin:/sbin"


class Failure(Exception):
    pass


class Skip(Exception):
    pass


def log(text):
    print(text, flush=True)


def run(args, timeout=600, check=True, **kwargs):
    result = subprocess.run(args, capture_output=True, text=True, timeout=timeout, **kwargs)
    if check and result.returncode != 0:
        raise Failure(f"{' '.join(args)} failed ({result.returncode}):\n{result.stdout[-2000:]}{result.stderr[-2000:]}")
    return result


def mirror():
    """The first Debian mirror of this machine's apt sources, either format."""
    texts = []
    parts = "/etc/apt/sources.list.d"
    names = sorted(os.listdir(parts)) if os.path.isdir(parts) else []
    for path in ["/etc/apt/sources.list"] + [os.path.join(parts, name) for name in names]:
        if os.path.isfile(path):
            with open(path, errors="replace") as f:
                texts.append(f.read())
    found = re.search(r"(https?://\S+/debian)/?(\s|$)", "\n".join(texts))
    if found is None:
        raise Skip("no Debian mirror in this machine's apt sources")
    url = found.group(1)
    try:
        urllib.request.urlopen(f"{url}/dists/bookworm/InRelease", timeout=15).close()
    except OSError as error:
        raise Skip(f"the mirror {url} cannot be reached: {error}")
    return url


class Chroot:
    """A root tree with /proc, /dev and the host's X sockets mounted, undone on exit."""

    def __init__(self, root):
        self.root = root
        self.mounted = []

    def mount(self, target, *args):
        path = self.root + target
        os.makedirs(path, exist_ok=True)
        result = run(["mount", *args, path], timeout=30, check=False)
        if result.returncode != 0:
            raise Skip(f"this machine does not let {target} be mounted in a chroot: {result.stderr.strip()}")
        self.mounted.insert(0, path)

    def unmount_all(self):
        for path in self.mounted:
            subprocess.run(["umount", "-l", path], capture_output=True)
        self.mounted = []

    def env(self, display=None):
        env = {"HOME": "/root", "TERM": "dumb", "LANG": "C.UTF-8", "PATH": PATH,
               "DEBIAN_FRONTEND": "noninteractive", "TROVENZA_NO_DIALOGS": "1"}
        if display:
            env["DISPLAY"] = display
        return env

    def command(self, script, display=None):
        return ["chroot", self.root, "/usr/bin/env", "-i",
                *[f"{k}={v}" for k, v in self.env(display).items()], "/bin/sh", "-c", script]

    def sh(self, script, timeout=600, check=True):
        return run(self.command(script), timeout=timeout, check=check)


def make_base(cache, url):
    """debootstrap into cache/base once; a finished base is marked by cache/base.done."""
    base = os.path.join(cache, "base")
    done = base + ".done"
    if os.path.exists(done):
        return base
    remove_tree(base)
    log(f"  debootstrap --variant=minbase bookworm from {url} (once, kept in {base})")
    started = time.monotonic()
    result = run(["debootstrap", "--variant=minbase", "bookworm", base, url], timeout=1200, check=False)
    if result.returncode != 0:
        with open(os.path.join(cache, "debootstrap.log"), "w") as f:
            f.write(result.stdout + result.stderr)
        raise Skip(f"debootstrap could not make the system (see {cache}/debootstrap.log)")
    with open(os.path.join(base, "etc/apt/sources.list"), "w") as f:
        f.write(f"deb {url} bookworm main\ndeb {url} bookworm-updates main\n"
                f"deb {url}-security bookworm-security main\n")
    shutil.copy("/etc/resolv.conf", os.path.join(base, "etc/resolv.conf"))
    chroot = Chroot(base)
    try:
        chroot.mount("/proc", "-t", "proc", "proc")
        # The test's own tool: a minimal system has no man.
        made = chroot.sh("apt-get update -qq && apt-get install -y -qq --no-install-recommends man-db"
                         " && apt-get clean", check=False)
        if made.returncode != 0:
            raise Skip(f"apt-get in the fresh system failed:\n{made.stdout[-1000:]}{made.stderr[-1000:]}")
    finally:
        chroot.unmount_all()
    open(done, "w").close()
    log(f"  base made in {time.monotonic() - started:.0f} s")
    return base


def remove_tree(work):
    """Removes a run's tree, unmounting first what a killed run left mounted in it: never
    delete through a bind mount of the host's /dev."""
    def under():
        with open("/proc/self/mounts") as f:
            points = [line.split()[1].replace("\\040", " ") for line in f]
        return sorted((p for p in points if p == work or p.startswith(work + "/")), key=len, reverse=True)

    for path in under():
        subprocess.run(["umount", "-l", path], capture_output=True)
    if under():
        raise Failure(f"{work} still has mounts in it: {under()}")
    shutil.rmtree(work, ignore_errors=True)


def fresh_root(cache, base, chroot):
    """The base seen through an overlay whose changes are thrown away, else a copy of it."""
    work = os.path.join(cache, "run")
    remove_tree(work)
    for name in ("upper", "work", "root"):
        os.makedirs(os.path.join(work, name))
    root = os.path.join(work, "root")
    overlay = subprocess.run(["mount", "-t", "overlay", "overlay", "-o",
                              f"lowerdir={base},upperdir={work}/upper,workdir={work}/work", root],
                             capture_output=True, text=True)
    if overlay.returncode == 0:
        chroot.mounted.insert(0, root)
    else:
        os.rmdir(root)
        run(["cp", "-a", base, root], timeout=600)
    return root


def start_xvfb():
    n = 90
    while os.path.exists(f"/tmp/.X{n}-lock") or os.path.exists(f"/tmp/.X11-unix/X{n}"):
        n += 1
    server = subprocess.Popen(["Xvfb", f":{n}", "-screen", "0", "800x600x24", "-nolisten", "tcp"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(100):
        if os.path.exists(f"/tmp/.X11-unix/X{n}"):
            return server, f":{n}"
        time.sleep(0.1)
    server.kill()
    raise Failure("Xvfb did not start")


def window_shown(chroot, display):
    """Starts the installed game from / and waits for its first frame's title."""
    game = subprocess.Popen(chroot.command("cd / && exec trovenza", display), stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True)
    try:
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline and game.poll() is None:
            found = subprocess.run(["xdotool", "search", "--name", "^FPS: "], capture_output=True, text=True,
                                   env=dict(os.environ, DISPLAY=display))
            if found.stdout.strip():
                log("  the installed game, started from /, shows its window")
                return
            time.sleep(0.2)
        status = game.poll()
        game.kill()
        raise Failure(f"the installed game showed no window (status {status}):\n{game.communicate()[1][-2000:]}")
    finally:
        if game.poll() is None:
            game.terminate()
            try:
                game.wait(timeout=20)
            except subprocess.TimeoutExpired:
                game.kill()
                game.wait()


PACKAGES = ("trovenza", "trovenza-data", "trovenza-sim")


def check_package(chroot, debs, version, display):
    copies = []
    for deb in debs:
        shutil.copy(deb, os.path.join(chroot.root, "tmp", os.path.basename(deb)))
        copies.append("/tmp/" + os.path.basename(deb))
    started = time.monotonic()
    chroot.sh("apt-get update -qq && apt-get install -y -qq " + " ".join(copies), timeout=900)
    log(f"  apt-get install of the packages: {time.monotonic() - started:.0f} s")
    window_shown(chroot, display)

    out = chroot.sh("cd / && trovenza --version").stdout
    if version not in out:
        raise Failure(f"trovenza --version said {out!r}")
    sim = chroot.sh("cd / && trovenza-sim --help >/dev/null && command -v trovenza-sim").stdout.strip()
    pages = chroot.sh("man -w trovenza && man -w trovenza-sim").stdout.split()
    wanted = ["/usr/share/man/man6/trovenza.6.gz", "/usr/share/man/man1/trovenza-sim.1.gz"]
    if sim != "/usr/bin/trovenza-sim" or pages != wanted:
        raise Failure(f"trovenza-sim is {sim!r}, man -w found {pages}")
    log(f"  trovenza --version, trovenza-sim --help ({sim}), man -w: {', '.join(pages)}")

    files = [path for path in chroot.sh("dpkg -L " + " ".join(PACKAGES)).stdout.splitlines()
             if path.startswith("/") and not os.path.isdir(chroot.root + path)]
    chroot.sh("apt-get purge -y -qq " + " ".join(PACKAGES))
    left = [path for path in files if os.path.lexists(chroot.root + path)]
    left += [folder for folder in ["/usr/share/games/trovenza"] + [f"/usr/share/doc/{p}" for p in PACKAGES]
             if os.path.lexists(chroot.root + folder)]
    if left or not files:
        raise Failure(f"after the purge, of their {len(files)} files these are left: {left}")
    known = [p for p in PACKAGES if chroot.sh(f"dpkg -s {p}", check=False).returncode == 0]
    if known:
        raise Failure(f"after the purge dpkg still knows {known}")
    log(f"  purged: none of their {len(files)} files left")


def build_debs(build, work):
    run(["cpack", "-G", "DEB", "--config", os.path.join(build, "CPackConfig.cmake"), "-B", work], timeout=300)
    debs = sorted(name for name in os.listdir(work) if name.endswith(".deb"))
    if sorted(name.split("_")[0] for name in debs) != sorted(PACKAGES):
        raise Failure(f"cpack made {debs}")
    return [os.path.join(work, name) for name in debs]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--deb", action="append",
                        help="a package to take instead of those made from --build (once for each)")
    args = parser.parse_args()
    started = time.monotonic()
    try:
        if os.geteuid() != 0:
            raise Skip("needs root (debootstrap, chroot, mount)")
        for tool in ("debootstrap", "Xvfb", "xdotool", "cpack"):
            if shutil.which(tool) is None:
                raise Skip(f"{tool} is missing")
        cache = os.path.join(os.path.abspath(args.build), "fresh-debian")
        os.makedirs(os.path.join(cache, "archives", "partial"), exist_ok=True)
        base = make_base(cache, mirror())
        with tempfile.TemporaryDirectory(prefix="trovenza_fresh_") as work:
            debs = [os.path.abspath(deb) for deb in args.deb] if args.deb else build_debs(args.build, work)
            for deb in debs:
                log(f"  {os.path.basename(deb)}: Depends "
                    + run(["dpkg-deb", "-f", deb, "Depends"]).stdout.strip())
            chroot = Chroot(None)
            server = None
            try:
                chroot.root = fresh_root(cache, base, chroot)
                chroot.mount("/proc", "-t", "proc", "proc")
                chroot.mount("/dev", "--bind", "/dev")
                chroot.mount("/dev/pts", "--bind", "/dev/pts")
                chroot.mount("/var/cache/apt/archives", "--bind", os.path.join(cache, "archives"))
                server, display = start_xvfb()
                # The game reaches the X server through its socket.
                chroot.mount("/tmp/.X11-unix", "--bind", "/tmp/.X11-unix")
                check_package(chroot, debs, args.version, display)
            finally:
                chroot.unmount_all()
                if server is not None:
                    server.kill()
                    server.wait()
                remove_tree(os.path.join(cache, "run"))
    except Skip as reason:
        print(f"SKIPPED: {reason}", file=sys.stderr)
        return SKIP
    except (Failure, subprocess.TimeoutExpired) as error:
        print(f"FAILED: {error}", file=sys.stderr)
        return 1
    log(f"  {time.monotonic() - started:.0f} s in all")
    return 0


if __name__ == "__main__":
    sys.exit(main())
