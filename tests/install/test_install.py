#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The game installed as a distribution installs it, and packed as a .deb.

  install  cmake --install into a prefix and into a DESTDIR: every file in its place; the
           desktop entry, the AppStream metainfo and the manual pages pass the validators
           that distributions run; the icons are sound PNGs; every file names the same
           version; the installed game, started from /, finds its data, shows its window
           with its icon and ends with status 0 on Escape after the intro.
  package  cpack -G DEB: three packages, trovenza, trovenza-data (architecture all) and
           trovenza-sim, whose listings hold those files under /usr as Debian lays out
           games (the game in /usr/games, the data in /usr/share/games/trovenza, the
           simulator, a tool, in /usr/bin); the game and the simulator depend on exactly
           their own version of the data; the programs are
           hardened (PIE, RELRO bound now, stack protector, fortified calls) and stripped,
           with their debug info left beside the build; lintian --pedantic -I finds nothing.

Standard library only; the game's run reuses the helpers of the end-to-end test.
"""

import argparse
import gzip
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import e2e_sdl  # noqa: E402

APP_ID = "org.trovenza.Trovenza"
ICON_SIZES = (32, 64, 128, 256)


class Failure(Exception):
    pass


def log(text):
    print(text, flush=True)


def run(args, env=None, timeout=120, cwd=None):
    result = subprocess.run(args, capture_output=True, text=True, env=env, timeout=timeout, cwd=cwd)
    if result.returncode != 0:
        raise Failure(f"{' '.join(args)} failed ({result.returncode}):\n{result.stdout}{result.stderr}")
    return result


def expected_files():
    """Every installed file but the data's, relative to the prefix."""
    files = ["bin/trovenza", "bin/trovenza-sim",
             f"share/applications/{APP_ID}.desktop",
             f"share/metainfo/{APP_ID}.metainfo.xml",
             f"share/icons/hicolor/scalable/apps/{APP_ID}.svg",
             "share/man/man6/trovenza.6.gz", "share/man/man1/trovenza-sim.1.gz",
             "share/doc/trovenza/copyright", "share/doc/trovenza/changelog.gz",
             "share/trovenza/trovenza-icon.bmp",
             "share/trovenza/Zelvorantes/Fondo.BMP", "share/trovenza/Zelvorantes/fx38.wav",
             "share/trovenza/Mascaras/Mtux11.BMP", "share/trovenza/Niveles/nivel10.txt"]
    files += [f"share/icons/hicolor/{n}x{n}/apps/{APP_ID}.png" for n in ICON_SIZES]
    return files


def check_files(root, what):
    missing = [f for f in expected_files() if not os.path.isfile(os.path.join(root, f))]
    if missing:
        raise Failure(f"{what}: missing {missing}")
    log(f"  {what}: every file in its place")


# --- What the files say -------------------------------------------------------------------

def png_pixels(path):
    """(width, height, RGBA rows) of an 8-bit RGBA PNG, checking every chunk's CRC."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise Failure(f"{path}: not a PNG")
    at, idat, header = 8, b"", None
    while at < len(data):
        size, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + size]
        (crc,) = struct.unpack(">I", data[at + 8 + size:at + 12 + size])
        if zlib.crc32(kind + body) != crc:
            raise Failure(f"{path}: bad CRC in {kind}")
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + size
    width, height, depth, colour = header[:4]
    if (depth, colour) != (8, 6):
        raise Failure(f"{path}: {depth}-bit colour type {colour}, not 8-bit RGBA")
    raw = zlib.decompress(idat)  # checks the Adler-32 too
    stride = width * 4 + 1
    if len(raw) != stride * height or any(raw[y * stride] != 0 for y in range(height)):
        raise Failure(f"{path}: unexpected scanlines")
    return width, height, [raw[y * stride + 1:(y + 1) * stride] for y in range(height)]


def check_icons(prefix):
    for n in ICON_SIZES:
        path = os.path.join(prefix, f"share/icons/hicolor/{n}x{n}/apps/{APP_ID}.png")
        width, height, rows = png_pixels(path)
        if (width, height) != (n, n):
            raise Failure(f"{path}: {width} x {height}")
        corner_alpha = rows[0][3]
        centre_alpha = rows[n // 2][(n // 2) * 4 + 3]
        if corner_alpha != 0 or centre_alpha != 255:
            raise Failure(f"{path}: corner alpha {corner_alpha}, centre alpha {centre_alpha}")
    log("  icons: sound RGBA PNGs, transparent round the disc")


def check_versions(prefix, version):
    said = {
        "--version": run([os.path.join(prefix, "bin/trovenza"), "--version"]).stdout.strip(),
        "man page": gzip.open(os.path.join(prefix, "share/man/man6/trovenza.6.gz"), "rt").read(),
        "metainfo": open(os.path.join(prefix, f"share/metainfo/{APP_ID}.metainfo.xml")).read(),
        "changelog": gzip.open(os.path.join(prefix, "share/doc/trovenza/changelog.gz"), "rt").readline(),
    }
    patterns = {"--version": f"^Trovenza {re.escape(version)}$",
                "man page": f'"Trovenza {re.escape(version)}"',
                "metainfo": f'<release version="{re.escape(version)}"',
                "changelog": rf"^trovenza \({re.escape(version)}\)"}
    for what, text in said.items():
        if not re.search(patterns[what], text, re.M):
            raise Failure(f"{what} does not name version {version}")
    log(f"  --version, man page, metainfo and changelog all say {version}")


def validate(prefix):
    entry = os.path.join(prefix, f"share/applications/{APP_ID}.desktop")
    run(["desktop-file-validate", entry])
    text = open(entry, encoding="utf-8").read()
    if f"Icon={APP_ID}\n" not in text or "Categories=Game;ArcadeGame;\n" not in text:
        raise Failure(f"{entry}: icon or categories not as installed")
    # The window's class (checked against the running game by e2e_settings) and the action, in
    # English with its Spanish name beside it, as the entry's own words are.
    action = ("[Desktop Action skip-intro]\nName=Play without the intro\nName[es]=Jugar sin la introducción\n"
              "Exec=trovenza --skip-intro\n")
    if "StartupWMClass=trovenza\n" not in text or "Actions=skip-intro;\n" not in text or action not in text:
        raise Failure(f"{entry}: StartupWMClass or the action that skips the intro missing")
    out = run(["appstreamcli", "validate", "--no-net", "--explain",
               os.path.join(prefix, f"share/metainfo/{APP_ID}.metainfo.xml")]).stdout
    if re.search(r"^[EWI]:", out, re.M):  # infos too: clean means clean
        raise Failure(f"appstreamcli:\n{out}")
    for page in ("man6/trovenza.6.gz", "man1/trovenza-sim.1.gz"):
        path = os.path.join(prefix, "share/man", page)
        env = dict(os.environ, MANWIDTH="80", LC_ALL="C.UTF-8")
        result = run(["man", "--warnings", "-l", path], env=env)
        if result.stderr.strip():
            raise Failure(f"man --warnings {page}:\n{result.stderr}")
        if "EXIT STATUS" not in result.stdout:
            raise Failure(f"{page} did not render")
    log("  desktop-file-validate, appstreamcli validate --no-net, man --warnings: clean")


# --- The installed game ---------------------------------------------------------------------

def window_icon_size(window):
    """Width and height of the first image in the window's _NET_WM_ICON, or None."""
    out = subprocess.run(["xprop", "-id", window, "_NET_WM_ICON"], capture_output=True, text=True,
                         timeout=20).stdout
    numbers = re.findall(r"\d+", out.split("=", 1)[1]) if "=" in out else []
    return (int(numbers[0]), int(numbers[1])) if len(numbers) >= 2 else None


def play_installed(game):
    """Inside Xvfb: the installed game started from /, then Escape after the intro."""
    env = e2e_sdl.game_env({"SDL_AUDIODRIVER": "dummy"})
    process = subprocess.Popen([game], cwd="/", env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE, text=True)
    try:
        window = e2e_sdl.find_window("FPS: ", time.monotonic() + e2e_sdl.STEP_TIMEOUT_S)
        shown = time.monotonic()  # the intro is timed from just before the first frame
        size = window_icon_size(window)
        if size != (64, 64):
            raise Failure(f"the window's icon is {size}, not the penguin's 64 x 64")
        log("  the installed game, started from /, shows its window with its 64 x 64 icon")
        time.sleep(max(0.0, e2e_sdl.INTRO_S + 2.0 - (time.monotonic() - shown)))
        e2e_sdl.press("Escape", 0.3)
        status = process.wait(timeout=e2e_sdl.STEP_TIMEOUT_S)
        if status != 0:
            raise Failure(f"Escape after the intro ended the game with status {status}")
        log("  Escape after the intro: status 0")
        e2e_sdl.check_sanitizer_report("installed game", process.stderr.read())
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
            log(process.stderr.read())


def run_in_xvfb(game):
    command = ["xvfb-run", "-a", "-s", e2e_sdl.XVFB_ARGS, sys.executable, os.path.abspath(__file__),
               "play", "--game", game]
    for _ in range(4):  # two servers started at once can pick the same display: try again
        result = subprocess.run(command, capture_output=True, text=True, timeout=180)
        sys.stdout.write(result.stdout)
        if "Xvfb failed to start" not in result.stderr:
            if result.returncode != 0:
                raise Failure(f"the installed game's run failed:\n{result.stderr}")
            return
        time.sleep(1.0)
    raise Failure("no X server could be started")


# --- The tests --------------------------------------------------------------------------------

def test_install(args, work):
    prefix = os.path.join(work, "prefix")
    run(["cmake", "--install", args.build, "--prefix", prefix])
    check_files(prefix, "--prefix")
    run(["cmake", "--install", args.build, "--prefix", "/opt/trovenza"],
        env=dict(os.environ, DESTDIR=os.path.join(work, "destdir")))
    check_files(os.path.join(work, "destdir", "opt/trovenza"), "DESTDIR")
    check_icons(prefix)
    check_versions(prefix, args.version)
    validate(prefix)
    run_in_xvfb(os.path.join(prefix, "bin/trovenza"))


def packaged_path(installed):
    """(package, path) of an installed file in the Debian packages."""
    if installed == "bin/trovenza":
        return "trovenza", "/usr/games/trovenza"  # Debian keeps games in /usr/games
    if installed.startswith("share/trovenza/"):
        return "trovenza-data", "/usr/share/games/" + installed[len("share/"):]
    if "trovenza-sim" in installed:
        return "trovenza-sim", "/usr/" + installed
    return "trovenza", "/usr/" + installed


def check_hardened(program, build_copy):
    """What checksec looks at, read with readelf, and the stripping: the packaged program is
    PIE, its relocations are read-only and bound at start-up, it calls the stack protector
    and the checked variants of the C library's functions; it keeps no symbols, debug info
    or .comment, and names the debug file that the build keeps beside build_copy."""
    name = os.path.basename(program)
    header = run(["readelf", "-h", "-W", program]).stdout
    dynamic = run(["readelf", "-d", "-W", program]).stdout
    segments = run(["readelf", "-l", "-W", program]).stdout
    symbols = run(["readelf", "--dyn-syms", "-W", program]).stdout
    sections = run(["readelf", "-S", "-W", program]).stdout
    problems = [what for what, ok in [
        ("not PIE", re.search(r"Type:\s+DYN", header) and re.search(r"FLAGS_1.*\bPIE\b", dynamic)),
        ("no RELRO", "GNU_RELRO" in segments),
        ("not bound now", re.search(r"\(BIND_NOW\)|FLAGS\).*\bBIND_NOW\b|FLAGS_1.*\bNOW\b", dynamic)),
        ("no stack protector", "__stack_chk_fail" in symbols),
        ("no fortified calls", re.search(r"\b__\w+_chk\b", symbols.replace("__stack_chk_fail", ""))),
        ("not stripped", ".symtab" not in sections and ".debug_info" not in sections),
        ("has .comment", not re.search(r"\]\s+\.comment\s", sections)),
        ("no .gnu_debuglink", ".gnu_debuglink" in sections),
    ] if not ok]
    debug = build_copy + ".debug"
    linked = subprocess.run(["readelf", "--string-dump=.gnu_debuglink", "-W", program],  # CRC bytes too
                            capture_output=True).stdout.decode("utf-8", "replace")
    if not problems and os.path.basename(debug) not in linked:
        problems.append(f"its .gnu_debuglink does not name {os.path.basename(debug)}")
    if not os.path.isfile(debug) or ".debug_info" not in run(["readelf", "-S", "-W", debug]).stdout:
        problems.append(f"no debug info in {debug}")
    if problems:
        raise Failure(f"{name}: {', '.join(problems)}")


def test_package(args, work):
    run(["cpack", "-G", "DEB", "--config", os.path.join(args.build, "CPackConfig.cmake"), "-B", work],
        timeout=300)
    made = sorted(f for f in os.listdir(work) if f.endswith(".deb"))
    arch = run(["dpkg", "--print-architecture"]).stdout.strip()
    debs = {"trovenza": f"trovenza_{args.version}_{arch}.deb",
            "trovenza-data": f"trovenza-data_{args.version}_all.deb",
            "trovenza-sim": f"trovenza-sim_{args.version}_{arch}.deb"}
    if made != sorted(debs.values()):
        raise Failure(f"expected {sorted(debs.values())}, cpack made {made}")
    log(f"  {', '.join(made)}")

    wanted = {package: [] for package in debs}
    for installed in expected_files():
        package, path = packaged_path(installed)
        wanted[package].append(path)
    for package in ("trovenza-data", "trovenza-sim"):  # the game's notes are among the files
        wanted[package] += [f"/usr/share/doc/{package}/copyright", f"/usr/share/doc/{package}/changelog.gz"]
    unpacked = os.path.join(work, "unpacked")
    for package, deb_name in debs.items():
        deb = os.path.join(work, deb_name)
        listing = run(["dpkg-deb", "-c", deb]).stdout
        paths = {line.split()[-1].lstrip(".") for line in listing.splitlines()}
        missing = [f for f in wanted[package] if f not in paths]
        strays = [p for p in paths if not p.startswith("/usr/")]
        owners = {line.split()[1] for line in listing.splitlines()}
        if missing or strays or owners != {"root/root"}:
            raise Failure(f"dpkg-deb -c {deb_name}: missing {missing}, outside /usr {strays}, owners {owners}")
        run(["dpkg-deb", "-x", deb, unpacked])
    log("  dpkg-deb -c: every file in its package under /usr, owned by root")

    fields = {package: {field: run(["dpkg-deb", "-f", os.path.join(work, deb), field]).stdout.strip()
                        for field in ("Architecture", "Depends")}
              for package, deb in debs.items()}
    exact = f"trovenza-data (= {args.version})"
    for package, computed in (("trovenza", "libsdl2"), ("trovenza-sim", "libc6")):
        depends = fields[package]["Depends"]
        if computed not in depends or "libc6" not in depends or exact not in depends.split(", "):
            raise Failure(f"{package}'s Depends is not computed or lacks {exact}: '{depends}'")
        log(f"  {package} Depends: {depends}")
    if [fields[p]["Architecture"] for p in debs] != [arch, "all", arch]:
        raise Failure(f"architectures: {fields}")
    log("  trovenza-data is for all architectures, the programs for this one")

    for binary, built in (("usr/games/trovenza", "trovenza"), ("usr/bin/trovenza-sim", "trovenza-sim")):
        check_hardened(os.path.join(unpacked, binary), os.path.join(args.build, built))
    log("  programs: PIE, RELRO bound now, stack protector, fortified calls; stripped, debug info in the build")

    lintian = subprocess.run(["lintian", "--pedantic", "-I", "--fail-on", "error,warning",
                              *[os.path.join(work, deb) for deb in debs.values()]],
                             capture_output=True, text=True, timeout=300)
    if lintian.returncode != 0 or lintian.stdout.strip():
        raise Failure(f"lintian ({lintian.returncode}):\n{lintian.stdout}{lintian.stderr}")
    log("  lintian --pedantic -I: clean")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("test", choices=["install", "package", "play"])
    parser.add_argument("--build")
    parser.add_argument("--version")
    parser.add_argument("--game")
    args = parser.parse_args()
    try:
        if args.test == "play":
            play_installed(args.game)
            return 0
        for tool in ("desktop-file-validate", "appstreamcli", "man", "xprop", "lintian", "dpkg-shlibdeps"):
            if shutil.which(tool) is None:
                raise Failure(f"{tool} is missing (scripts/install-deps.sh test installs it)")
        with tempfile.TemporaryDirectory(prefix=f"trovenza_{args.test}_") as work:
            (test_install if args.test == "install" else test_package)(args, work)
    except (Failure, e2e_sdl.Failure, subprocess.TimeoutExpired) as error:
        print(f"FAILED: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
