#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The Windows build in folders named outside any ANSI code page, and its recordings
against the Linux build's, under Wine on an Xvfb screen.

The game with its data is copied into folders named in Cyrillic, Japanese and with a euro
sign, and started from elsewhere: it must find its data through its own folder's name. Each
replays a kept recording from that folder with --play --fast --dump-world (the world
written into the folder too). The worlds must be byte for byte the Linux build's: the one it
dumps here from the same recording, and those it dumped that are kept in tests/demos/. Then a folder with no
data at all: one line naming the folders searched, and exit status 1.

usage: wine_paths.py [--wine64 PATH] --linux-game GAME EXE DATA_DIR OUT_DIR
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from wine_e2e import own_home, Screen, end_session, find_wine64, find_wineserver, run, test_main  # noqa: E402

DEMOS = os.path.join(HERE, "..", "demos")
# A folder name, and the recording replayed from it.
FOLDERS = (("Игры", "level2"), ("ゲーム", "continue"), ("€uro", "level2"))
LINUX_REPLAYED = "level2"
DATA = ("Zelvorantes", "Mascaras", "Niveles")


def replay_args(recording, world):
    return ["--skip-intro", "--play=" + recording, "--fast", "--dump-world=" + world]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--wine64")
    parser.add_argument("--linux-game", required=True)
    parser.add_argument("exe")
    parser.add_argument("data_dir")
    parser.add_argument("out_dir")
    args = parser.parse_args()
    exe, data_dir, out_dir = (os.path.abspath(p) for p in (args.exe, args.data_dir, args.out_dir))
    linux_game = os.path.abspath(args.linux_game)
    wine64 = args.wine64 or find_wine64()
    os.makedirs(out_dir, exist_ok=True)
    workdir = tempfile.mkdtemp(prefix="wine-paths-", dir=out_dir)
    env = dict(os.environ)
    env.update(WINEPREFIX=os.path.join(workdir, "prefix"), WINEARCH="win64", WINEDEBUG="-all",
               WINEDLLOVERRIDES="mscoree,mshtml=", TROVENZA_NO_DIALOGS="1", SDL_AUDIODRIVER="dummy")
    own_home(env, workdir)
    wineserver = find_wineserver(wine64)
    screen = None
    started = time.monotonic()
    try:
        screen = Screen(workdir)
        env["DISPLAY"] = screen.display
        result = run([wine64, "regedit", "/S", os.path.join(HERE, "prefix.reg")], env, timeout=90,
                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        assert result.returncode == 0, f"regedit failed with {result.returncode}"

        # The Linux build replays one of them here; the worlds kept beside the recordings are
        # the Linux build's too (made by it, and checked against it by e2e_replay).
        linux_worlds = {}
        for _, demo in FOLDERS:
            with open(os.path.join(DEMOS, demo + ".world.json"), "rb") as f:
                linux_worlds[demo] = f.read()
        demo = LINUX_REPLAYED
        world = os.path.join(workdir, demo + ".linux.json")
        result = run([linux_game] + replay_args(os.path.join(DEMOS, demo + ".rec"), world), env, timeout=120,
                     cwd=data_dir, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        assert result.returncode == 0, f"the Linux game replaying {demo} ended with {result.returncode}"
        with open(world, "rb") as f:
            assert f.read() == linux_worlds[demo], f"the Linux game's world of {demo} is not the kept one"
        print(f"Linux world of {demo} after {time.monotonic() - started:.1f} s", flush=True)

        for name, demo in FOLDERS:
            folder = os.path.join(workdir, name)
            os.makedirs(folder)
            shutil.copy(exe, folder)
            for data in DATA:
                shutil.copytree(os.path.join(data_dir, data), os.path.join(folder, data))
            recording = os.path.join(folder, "партия.rec")
            shutil.copy(os.path.join(DEMOS, demo + ".rec"), recording)
            world = os.path.join(folder, "мир.json")
            # Started from the work folder: the data is found beside the program.
            result = run([wine64, os.path.join(folder, os.path.basename(exe))] +
                         replay_args("Z:" + recording, "Z:" + world), env, timeout=120, cwd=workdir,
                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
            stderr = result.stderr.decode("utf-8", "replace")
            # The kept demos were recorded before recordings had an end line: that warning is expected.
            missing = [line for line in stderr.splitlines()
                       if line.startswith(("Error:", "ERROR:", "trovenza:")) and " ends early " not in line]
            assert result.returncode == 0, f"{name}: exit status {result.returncode}: {missing}"
            assert not missing, f"{name}: the game reported: {missing}"
            with open(world, "rb") as f:
                windows_world = f.read()
            assert windows_world == linux_worlds[demo], f"{name}: the world of {demo} differs from Linux's"
            print(f"{name}: {demo} replayed, world identical to Linux's ({len(windows_world)} bytes)", flush=True)

        # No data anywhere: one line naming the folders searched, and status 1.
        bare = os.path.join(workdir, "Пусто")
        os.makedirs(bare)
        shutil.copy(exe, bare)
        result = run([wine64, os.path.join(bare, os.path.basename(exe))], env, timeout=60, cwd=bare,
                     stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        lines = [line for line in result.stderr.decode("utf-8", "replace").splitlines()
                 if line.startswith(("Error", "ERROR", "trovenza"))]
        assert result.returncode == 1, f"without data: exit status {result.returncode}"
        assert len(lines) == 1 and "no folder holds" in lines[0] and "Пусто" in lines[0], \
            f"without data: {lines}"
        print(f"without data: {lines[0]}", flush=True)
        print(f"passed in {time.monotonic() - started:.1f} s", flush=True)
        return 0
    finally:
        end_session(env, wineserver, screen, workdir)


if __name__ == "__main__":
    test_main(main)
