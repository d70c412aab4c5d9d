#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A game with no data folder anywhere says so once and ends, under its own Xvfb.

The game is copied alone into an empty folder and started there, so that neither the
working folder, its own folder nor ../share/trovenza holds Zelvorantes/, Mascaras/ and
Niveles/:
- without dialogs: one line on stderr naming the folders searched, exit status 1, at once;
  likewise when the three folders are there but Zelvorantes/ is empty;
- with dialogs: one box (one window) waits; a terminate, an interrupt, a hang-up, a quit,
  SIGUSR1 and a kill, each in a run of its own, end the game and its box while it waits.
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e_sdl  # noqa: E402
from e2e_sdl import Failure, log, run  # noqa: E402

BOX_WAIT_S = 20
BOX_ATTEMPTS = 3


def start(game, folder, dialogs):
    env = e2e_sdl.game_env({"SDL_AUDIODRIVER": "dummy"})
    env.pop("TROVENZA_NO_DIALOGS", None)
    if not dialogs:
        env["TROVENZA_NO_DIALOGS"] = "1"
    return subprocess.Popen([game], cwd=folder, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True)


def windows():
    """The top-level windows on the screen, by id (SDL's box is found by xwininfo only)."""
    found = run(["xwininfo", "-root", "-children"], check=False)
    return [line.split()[0] for line in found.stdout.splitlines() if line.strip().startswith("0x")]


def with_its_box(game, work):
    """The game started with dialogs, once its box is on the screen. Under AddressSanitizer
    the box's process, forked while another thread of the game allocates, can hang before it
    shows anything (the sanitizer's allocator lock is copied held): such a start is ended
    and made again, a few times at most."""
    for attempt in range(BOX_ATTEMPTS):
        process = start(game, work, dialogs=True)
        deadline = time.monotonic() + BOX_WAIT_S
        while not windows():
            if process.poll() is not None:
                raise Failure(f"the game ended ({process.returncode}) before showing its box")
            if time.monotonic() > deadline:
                break
            time.sleep(0.2)
        else:
            return process
        process.kill()  # its box's process ends with it
        process.wait()
        process.stderr.close()
        log(f"  no box within {BOX_WAIT_S} s (start {attempt + 1}); started again")
    raise Failure(f"no box appeared in {BOX_ATTEMPTS} starts")


def inside(args):
    with tempfile.TemporaryDirectory(prefix="trovenza_no_data_") as work:
        game = os.path.join(work, "trovenza")
        shutil.copy(os.path.abspath(args.game), game)

        for empty_pictures in (False, True):
            if empty_pictures:  # the game's masks and levels, and no pictures
                os.mkdir(os.path.join(work, "Zelvorantes"))
                for name in ("Mascaras", "Niveles"):
                    os.symlink(os.path.join(os.path.dirname(os.path.abspath(args.game)), name),
                               os.path.join(work, name))
            process = start(game, work, dialogs=False)
            _, stderr = process.communicate(timeout=30)
            lines = stderr.splitlines()
            what = "empty Zelvorantes/" if empty_pictures else "without data"
            if process.returncode != 1:
                raise Failure(f"{what} and no dialogs: exit status {process.returncode}, stderr {stderr[:2000]!r}")
            if len(lines) != 1 or not lines[0].startswith("trovenza: no folder holds") or work not in lines[0]:
                raise Failure(f"{what} and no dialogs: expected one line naming {work}, got {lines[:5]!r}")
            log(f"{what}, no dialogs: status 1, {lines[0]}")
        os.rmdir(os.path.join(work, "Zelvorantes"))
        for name in ("Mascaras", "Niveles"):
            os.remove(os.path.join(work, name))

        for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP, signal.SIGQUIT, signal.SIGUSR1, signal.SIGKILL):
            process = with_its_box(game, work)
            time.sleep(0.5)
            if len(windows()) != 1:
                raise Failure(f"expected one box, found windows {windows()}")
            process.send_signal(sig)
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
                raise Failure(f"{sig.name} did not end the game while its box waited")
            if process.returncode != -sig:
                raise Failure(f"{sig.name} during the box: exit status {process.returncode}")
            # SDL shows the box from a process of its own: it must not outlive the game.
            deadline = time.monotonic() + 5
            while windows():
                if time.monotonic() > deadline:
                    raise Failure(f"the box stayed on the screen after {sig.name} ended the game")
                time.sleep(0.2)
            process.stderr.close()
            log(f"one box; {sig.name} ended the game and its box while it waited")


def main():
    return e2e_sdl.script_main(__file__, inside, options=(), timeout=280)


if __name__ == "__main__":
    sys.exit(main())
