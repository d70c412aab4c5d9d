#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The Windows installer under Wine: silent install and uninstall in a fresh prefix.

Makes the installer from the game laid out as `make windows` lays it out, on a 1024 x 768
screen that has no 800 x 600 mode, and checks:
- a silent install into an unusable /D= folder (a drive's root, given or reached through "..",
  a relative path, forward slashes) is refused with a non-zero status and installs nothing anywhere;
- installed with /S (per user, no administrator): every file in place, byte for byte; --help
  names README.txt, which is there and tells where the settings file is; the Start-menu
  shortcut, started with the options of a kept recording, plays it to the end (exit status
  0) where --mode-switch cannot start; the second shortcut starts the game in a window; the
  entry among the installed programs with its version, publisher and size;
- installed again into another folder, given with ".." and ".": the first folder keeps only a
  file of the player's, and the entry and the shortcuts name the second as Windows resolves it;
- uninstalling while the game runs is refused (status non-zero) and removes nothing;
- with a file of the player's beside the game, the silent uninstall (/S) leaves none of the
  installed files, no shortcut and no registry key of the game, and that file alone in its
  folder.

usage: wine_install.py [--wine64 PATH] EXE DATA_DIR ICON VERSION OUT_DIR
"""
import argparse
import glob
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from wine_e2e import own_home, Screen, end_session, find_wine64, find_wineserver, run, test_main, wait_for  # noqa: E402

ROOT = os.path.join(HERE, "..", "..")
UNINSTALL_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Trovenza"
DEMO = os.path.join(ROOT, "tests", "demos", "level2.rec")
# No 800 x 600 mode here: Wine's display offers only the screen's own size.
SCREEN = (1024, 768)
# Folders a silent install must refuse: a drive's root, given or reached through "..", a
# relative path, forward slashes.
UNUSABLE_FOLDERS = ["C:\\", "C:\\Juegos\\..", "C:\\Juegos\\Trovenza\\..\\..\\", "Juegos\\Trovenza",
                    "C:/Juegos/Trovenza"]
SECOND_FOLDER = "C:\\Juegos\\Trovenza"
# The second folder as given: stored and named as Windows resolves it.
SECOND_FOLDER_GIVEN = "C:\\Juegos\\Otra\\..\\.\\Trovenza"


def installed_files(folder):
    found = set()
    for base, _, files in os.walk(folder):
        for name in files:
            found.add(os.path.relpath(os.path.join(base, name), folder))
    return found


def programs_anywhere(drive):
    """Every trovenza.exe under the prefix's drive C:."""
    return [os.path.join(base, "trovenza.exe") for base, _, files in os.walk(drive) if "trovenza.exe" in files]


def registry_values(wine64, env):
    """The uninstall entry's values, or None when there is no entry."""
    query = run([wine64, "reg", "query", UNINSTALL_KEY], env, timeout=60, capture_output=True, text=True)
    if query.returncode != 0:
        return None
    values = {}
    for line in query.stdout.splitlines():
        parts = line.split(None, 2)
        if len(parts) == 3 and parts[1].startswith("REG_"):
            values[parts[0]] = parts[2].strip()
    return values


def windows_path(path, drive):
    """A path under the prefix's drive C: as the programs in it see it."""
    return "C:\\" + os.path.relpath(path, drive).replace("/", "\\")


def read_shortcut(path):
    """A shell link's program (a Windows path), working folder and arguments."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:4] == b"L\0\0\0", f"{path} is not a shell link"

    def word(at):
        return struct.unpack_from("<H", data, at)[0]

    def dword(at):
        return struct.unpack_from("<I", data, at)[0]

    flags = dword(0x14)
    pos = 0x4C
    if flags & 0x01:  # the target as an item list, skipped
        pos += 2 + word(pos)
    program = None
    if flags & 0x02:  # where the target is: its local path
        header = dword(pos + 4)
        if header >= 0x24:
            start = pos + dword(pos + 28)
            end = data.index(b"\0\0", start)
            end += (end - start) % 2
            program = data[start:end].decode("utf-16-le")
        else:
            start = pos + dword(pos + 16)
            program = data[start:data.index(b"\0", start)].decode("latin-1")
        pos += dword(pos)
    strings = {}
    for bit, name in ((0x04, "name"), (0x08, "relative"), (0x10, "folder"), (0x20, "arguments"), (0x40, "icon")):
        if flags & bit:
            count = word(pos)
            wide = flags & 0x80
            size = count * (2 if wide else 1)
            strings[name] = data[pos + 2:pos + 2 + size].decode("utf-16-le" if wide else "latin-1").rstrip("\0")
            pos += 2 + size
    return program, strings.get("folder", ""), strings.get("arguments", "")


def unix_path(windows, drive):
    assert windows[:3].upper() == "C:\\", f"{windows!r} is not on drive C:"
    return os.path.join(drive, *[part for part in windows[3:].split("\\") if part])


def start_shortcut(wine64, link, drive, env, **kwargs):
    """Starts what a shortcut names, as the shell would, and returns the process."""
    program, folder, arguments = read_shortcut(link)
    return subprocess.Popen([wine64, program] + arguments.split(), env=env, cwd=unix_path(folder, drive), **kwargs)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--wine64")
    parser.add_argument("exe")
    parser.add_argument("data_dir")
    parser.add_argument("icon")
    parser.add_argument("version")
    parser.add_argument("out_dir")
    args = parser.parse_args()
    out_dir = os.path.abspath(args.out_dir)
    wine64 = args.wine64 or find_wine64()
    os.makedirs(out_dir, exist_ok=True)
    workdir = tempfile.mkdtemp(prefix="wine-install-", dir=out_dir)
    env = dict(os.environ)
    env.update(WINEPREFIX=os.path.join(workdir, "prefix"), WINEARCH="win64", WINEDEBUG="-all",
               WINEDLLOVERRIDES="mscoree,mshtml=", TROVENZA_NO_DIALOGS="1")
    own_home(env, workdir)
    wineserver = find_wineserver(wine64)
    screen = game = None
    started = time.monotonic()
    try:
        # The folder as make windows lays it out.
        layout = os.path.join(workdir, "Trovenza")
        os.makedirs(layout)
        shutil.copy(args.exe, layout)
        readme = os.path.join(os.path.dirname(os.path.abspath(args.exe)), "README.txt")
        if os.path.isfile(readme):
            shutil.copy(readme, layout)
        shutil.copy(os.path.join(ROOT, "LICENSE"), os.path.join(layout, "LICENSE.txt"))
        for name in ("Zelvorantes", "Mascaras", "Niveles"):
            shutil.copytree(os.path.join(args.data_dir, name), os.path.join(layout, name))
        setup = os.path.join(out_dir, f"Trovenza-{args.version}-setup.exe")
        result = run([os.path.join(ROOT, "scripts", "make-installer.sh"), layout, args.icon, args.version, setup],
                     env, timeout=120, capture_output=True, text=True)
        assert result.returncode == 0, f"make-installer.sh failed: {result.stdout}{result.stderr}"
        print(f"installer: {os.path.getsize(setup)} bytes", flush=True)

        screen = Screen(workdir, SCREEN)
        env["DISPLAY"] = screen.display
        result = run([wine64, "regedit", "/S", os.path.join(HERE, "prefix.reg")], env, timeout=90,
                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        assert result.returncode == 0, f"regedit failed with {result.returncode}"
        drive = os.path.join(env["WINEPREFIX"], "drive_c")

        for folder in UNUSABLE_FOLDERS:
            result = run([wine64, setup, "/S", "/D=" + folder], env, timeout=120,
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            assert result.returncode != 0, f"a silent install into {folder!r} ended with status 0"
            found = programs_anywhere(drive)
            assert not found, f"a silent install into {folder!r} was refused but installed {found}"
        print(f"refused, installing nothing: /D= {', '.join(UNUSABLE_FOLDERS)}", flush=True)

        result = run([wine64, setup, "/S"], env, timeout=120, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        assert result.returncode == 0, f"the silent install ended with {result.returncode}"
        users = os.path.join(drive, "users")
        found = glob.glob(os.path.join(users, "*", "AppData", "Local", "Programs", "Trovenza"))
        assert len(found) == 1, f"no install folder under {users}"
        folder = found[0]
        expected = installed_files(layout)
        present = installed_files(folder)
        assert present == expected | {"uninstall.exe"}, \
            f"installed files differ: missing {expected - present}, extra {present - expected - {'uninstall.exe'}}"
        for name in expected:
            with open(os.path.join(layout, name), "rb") as a, open(os.path.join(folder, name), "rb") as b:
                assert a.read() == b.read(), f"{name} differs once installed"
        print(f"installed per user: {len(expected)} files and the uninstaller in {os.path.relpath(folder, users)}",
              flush=True)

        # The manual of the installed game is the README beside it.
        result = run([wine64, os.path.join(folder, "trovenza.exe"), "--help"], env, timeout=60,
                     capture_output=True, text=True)
        assert result.returncode == 0 and "README.txt" in result.stdout, \
            f"--help: status {result.returncode}, no README.txt in {result.stdout[-300:]!r}"
        with open(os.path.join(folder, "README.txt"), encoding="utf-8") as f:
            notes = f.read()
        for words in ("%APPDATA%\\Trovenza\\trovenza.conf", "Uninstalling leaves it", "GPL-3.0-or-later"):
            assert words in notes, f"README.txt does not say {words!r}"
        print("--help points to README.txt, which tells where the settings are kept", flush=True)

        menu = glob.glob(os.path.join(users, "*", "AppData", "Roaming", "Microsoft", "Windows", "Start Menu",
                                      "Programs"))
        assert len(menu) == 1, "no Start menu"
        shortcut = os.path.join(menu[0], "Trovenza.lnk")
        window_shortcut = os.path.join(menu[0], "Trovenza (window).lnk")
        for link, arguments in ((shortcut, ""), (window_shortcut, "--window")):
            assert os.path.isfile(link), f"no Start-menu shortcut {os.path.basename(link)}"
            named = read_shortcut(link)
            assert named == (windows_path(os.path.join(folder, "trovenza.exe"), drive), windows_path(folder, drive),
                             arguments), f"{os.path.basename(link)} starts {named}"
        # Where the display cannot switch to 800 x 600, the switch fails as it always has,
        # and the shortcut, started with the options in the environment, plays on.
        switched_env = dict(env, TROVENZA_OPTIONS=f"--mode-switch --skip-intro --fast --play=Z:{os.path.abspath(DEMO)}")
        result = run([wine64, os.path.join(folder, "trovenza.exe")], switched_env, timeout=120, cwd=workdir,
                     stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        assert result.returncode == 1, \
            f"--mode-switch on a screen without 800 x 600 ended with {result.returncode}, not 1"
        play_env = dict(env, TROVENZA_OPTIONS=f"--skip-intro --fast --play=Z:{os.path.abspath(DEMO)}")
        game = start_shortcut(wine64, shortcut, drive, play_env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        _, errors = game.communicate(timeout=180)
        assert game.returncode == 0, \
            f"the game started by its shortcut ended with {game.returncode}: {errors[-400:]!r}"
        print(f"on {SCREEN[0]} x {SCREEN[1]}, where --mode-switch ends with status 1, the shortcut started the "
              "installed game, which played a recording to its end", flush=True)

        # The second shortcut: a window smaller than the screen; Escape ends it.
        game = start_shortcut(wine64, window_shortcut, drive, dict(env, TROVENZA_OPTIONS="--skip-intro"),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        def window():
            found = run(["xdotool", "search", "--name", "^FPS: "], env, timeout=10, capture_output=True, text=True)
            return found.stdout.split()[0] if found.returncode == 0 and found.stdout.strip() else None

        def geometry(wid):
            out = run(["xdotool", "getwindowgeometry", "--shell", wid], env, timeout=10,
                      capture_output=True, text=True).stdout
            values = dict(line.split("=", 1) for line in out.split() if "=" in line)
            return tuple(int(values.get(k, 0)) for k in ("X", "Y", "WIDTH", "HEIGHT"))

        wid = wait_for('the "FPS: ..." title', lambda: game.poll() is None and window(), 90)
        x, y, width, height = wait_for("the window's size", lambda: (g := geometry(wid))[2] > 0 and g, 30)
        assert width < SCREEN[0] and height < SCREEN[1], f"the window shortcut gave {width} x {height}"
        print(f"the window shortcut: a window of {width} x {height}", flush=True)

        values = registry_values(wine64, env)
        assert values is not None, "no entry among the installed programs"
        for name, value in (("DisplayName", "Trovenza"), ("DisplayVersion", args.version),
                            ("Publisher", "The Trovenza developers")):
            assert values.get(name) == value, f"{name} is {values.get(name)!r}, not {value!r}"
        assert int(values.get("EstimatedSize", "0"), 0) > 1000, f"EstimatedSize {values.get('EstimatedSize')}"
        assert "uninstall.exe" in values.get("UninstallString", ""), "no UninstallString"
        print(f"registered: {values['DisplayName']} {values['DisplayVersion']}, {values['Publisher']}, "
              f"{int(values['EstimatedSize'], 0)} kB", flush=True)

        # While the game runs, the uninstaller (run in place, so that its status is its own)
        # refuses and removes nothing.
        result = run([wine64, os.path.join(folder, "uninstall.exe"), "/S", "_?=" + windows_path(folder, drive)],
                     env, timeout=120, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        assert result.returncode != 0, "the uninstall while the game runs ended with status 0"
        present = installed_files(folder)
        assert present == expected | {"uninstall.exe"}, \
            f"the refused uninstall removed {sorted(expected | {'uninstall.exe'} - present)}"
        assert registry_values(wine64, env) is not None, "the refused uninstall removed the entry"
        assert os.path.isfile(shortcut) and os.path.isfile(window_shortcut), "the refused uninstall removed a shortcut"
        print(f"uninstalling while the game runs: refused with status {result.returncode}, nothing removed",
              flush=True)
        # Without a window manager, the keys go to the window under the pointer.
        run(["xdotool", "mousemove", str(x + width // 2), str(y + height // 2)], env)
        run(["xdotool", "keydown", "Escape"], env)
        try:
            status = game.wait(timeout=60)
        finally:
            run(["xdotool", "keyup", "Escape"], env)
        assert status == 0, f"the game in a window ended with {status} after Escape"
        game = None

        # A second install elsewhere takes the first one's place; the player's file stays.
        players = os.path.join(folder, "mi-partida.rec")
        shutil.copy(DEMO, players)
        result = run([wine64, setup, "/S", "/D=" + SECOND_FOLDER_GIVEN], env, timeout=180,
                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        assert result.returncode == 0, f"the second install ended with {result.returncode}"
        first = folder
        folder = os.path.join(drive, *SECOND_FOLDER.split("\\")[1:])
        assert installed_files(folder) == expected | {"uninstall.exe"}, "the second install is not whole"
        left = installed_files(first) if os.path.isdir(first) else set()
        assert left == {"mi-partida.rec"}, f"after a second install the first folder holds {len(left)} files"
        values = registry_values(wine64, env)
        assert values is not None and values.get("InstallLocation") == SECOND_FOLDER, \
            f"after a second install the entry names {values and values.get('InstallLocation')!r}"
        for link in (shortcut, window_shortcut):
            assert read_shortcut(link)[0] == SECOND_FOLDER + "\\trovenza.exe", \
                f"after a second install {os.path.basename(link)} starts {read_shortcut(link)[0]}"
        print(f"a second install into {SECOND_FOLDER_GIVEN} took the first one's place in {SECOND_FOLDER}, "
              "the player's file kept there",
              flush=True)

        players = os.path.join(folder, "mi-partida.rec")
        shutil.copy(DEMO, players)
        result = run([wine64, os.path.join(folder, "uninstall.exe"), "/S"], env, timeout=120,
                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        assert result.returncode == 0, f"the silent uninstall ended with {result.returncode}"
        # The uninstaller runs on from a copy of itself: wait until every process is done.
        run([wineserver, "-w"], env, timeout=120)
        left = installed_files(folder) if os.path.isdir(folder) else set()
        assert left == {"mi-partida.rec"}, f"after the uninstall the folder holds {sorted(left)}"
        for link in (shortcut, window_shortcut):
            assert not os.path.exists(link), f"the shortcut {os.path.basename(link)} is left"
        assert registry_values(wine64, env) is None, "the uninstall entry is left"
        print("uninstalled: no installed file, shortcut or registry key left; the player's file kept", flush=True)
        print(f"passed in {time.monotonic() - started:.1f} s", flush=True)
        return 0
    finally:
        end_session(env, wineserver, screen, workdir, game)


if __name__ == "__main__":
    test_main(main)
