#!/usr/bin/env python3
"""The Windows installer under Wine: silent install and uninstall in a fresh prefix.

Makes the installer from the game laid out as `make windows` lays it out, installs it with
/S (per user, no administrator), and checks: every file in place, byte for byte; the
Start-menu shortcut, which started with the options of a kept recording plays it to the end
(exit status 0); the entry among the installed programs with its version, publisher and
size. A file of the player's is then put beside the game, and the silent uninstall (/S) must
leave none of the installed files, no shortcut and no registry key of the game, and that
file alone in its folder.

usage: wine_install.py [--wine64 PATH] EXE DATA_DIR ICON VERSION OUT_DIR
"""
import argparse
import glob
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from wine_e2e import Screen, end_session, find_wine64, find_wineserver, run, test_main  # noqa: E402

ROOT = os.path.join(HERE, "..", "..")
UNINSTALL_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Trovenza"
DEMO = os.path.join(ROOT, "tests", "demos", "level2.rec")


def installed_files(folder):
    found = set()
    for base, _, files in os.walk(folder):
        for name in files:
            found.add(os.path.relpath(os.path.join(base, name), folder))
    return found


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
    wineserver = find_wineserver(wine64)
    screen = None
    started = time.monotonic()
    try:
        # The folder as make windows lays it out.
        layout = os.path.join(workdir, "Trovenza")
        os.makedirs(layout)
        shutil.copy(args.exe, layout)
        readme = os.path.join(os.path.dirname(os.path.abspath(args.exe)), "README.txt")
        if os.path.isfile(readme):
            shutil.copy(readme, layout)
        for name in ("Zelvorantes", "Mascaras", "Niveles"):
            shutil.copytree(os.path.join(args.data_dir, name), os.path.join(layout, name))
        setup = os.path.join(out_dir, f"Trovenza-{args.version}-setup.exe")
        result = run([os.path.join(ROOT, "scripts", "make-installer.sh"), layout, args.icon, args.version, setup],
                     env, timeout=120, capture_output=True, text=True)
        assert result.returncode == 0, f"make-installer.sh failed: {result.stdout}{result.stderr}"
        print(f"installer: {os.path.getsize(setup)} bytes", flush=True)

        screen = Screen(workdir)
        env["DISPLAY"] = screen.display
        result = run([wine64, "regedit", "/S", os.path.join(HERE, "prefix.reg")], env, timeout=90,
                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        assert result.returncode == 0, f"regedit failed with {result.returncode}"

        result = run([wine64, setup, "/S"], env, timeout=120, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        assert result.returncode == 0, f"the silent install ended with {result.returncode}"
        users = os.path.join(env["WINEPREFIX"], "drive_c", "users")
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

        shortcuts = glob.glob(os.path.join(users, "*", "AppData", "Roaming", "Microsoft", "Windows", "Start Menu",
                                           "Programs", "Trovenza.lnk"))
        assert len(shortcuts) == 1, "no Start-menu shortcut"
        with open(shortcuts[0], "rb") as f:
            link = f.read()
        target = "Programs\\Trovenza\\trovenza.exe"
        assert target.encode() in link or target.encode("utf-16-le") in link, "the shortcut does not name the game"
        # Started through the shortcut, from elsewhere, with the options in the environment.
        play_env = dict(env, TROVENZA_OPTIONS=f"--skip-intro --fast --play=Z:{os.path.abspath(DEMO)}")
        result = run([wine64, "start", "/wait", "/unix", shortcuts[0]], play_env, timeout=120, cwd=workdir,
                     stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        assert result.returncode == 0, \
            f"the game started by its shortcut ended with {result.returncode}: {result.stderr[-400:]!r}"
        print("the shortcut started the installed game, which played a recording to its end", flush=True)

        query = run([wine64, "reg", "query", UNINSTALL_KEY], env, timeout=60, capture_output=True, text=True)
        assert query.returncode == 0, "no entry among the installed programs"
        values = {}
        for line in query.stdout.splitlines():
            parts = line.split(None, 2)
            if len(parts) == 3 and parts[1].startswith("REG_"):
                values[parts[0]] = parts[2].strip()
        for name, value in (("DisplayName", "Trovenza"), ("DisplayVersion", args.version),
                            ("Publisher", "The Trovenza developers")):
            assert values.get(name) == value, f"{name} is {values.get(name)!r}, not {value!r}"
        assert int(values.get("EstimatedSize", "0"), 0) > 1000, f"EstimatedSize {values.get('EstimatedSize')}"
        assert "uninstall.exe" in values.get("UninstallString", ""), "no UninstallString"
        print(f"registered: {values['DisplayName']} {values['DisplayVersion']}, {values['Publisher']}, "
              f"{int(values['EstimatedSize'], 0)} kB", flush=True)

        players = os.path.join(folder, "mi-partida.rec")
        shutil.copy(DEMO, players)
        result = run([wine64, os.path.join(folder, "uninstall.exe"), "/S"], env, timeout=120,
                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        assert result.returncode == 0, f"the silent uninstall ended with {result.returncode}"
        # The uninstaller runs on from a copy of itself: wait until every process is done.
        run([wineserver, "-w"], env, timeout=120)
        left = installed_files(folder) if os.path.isdir(folder) else set()
        assert left == {"mi-partida.rec"}, f"after the uninstall the folder holds {sorted(left)}"
        assert not os.path.exists(shortcuts[0]), "the shortcut is left"
        query = run([wine64, "reg", "query", UNINSTALL_KEY], env, timeout=60, capture_output=True, text=True)
        assert query.returncode != 0, "the uninstall entry is left"
        print("uninstalled: no installed file, shortcut or registry key left; the player's file kept", flush=True)
        print(f"passed in {time.monotonic() - started:.1f} s", flush=True)
        return 0
    finally:
        end_session(env, wineserver, screen, workdir)


if __name__ == "__main__":
    test_main(main)
