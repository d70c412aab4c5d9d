#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A minute of play under an X server of its own, the game's resident memory read once a second.

  soak.py --game build/trovenza [--seconds 60] [--max-growth-mb 2]

The play is a recording written here, replayed with --play in real time after --skip-intro:
runs right and left in turns with boost, presses Space every few frames, jumps to each
level's formation with the number keys in turn, and presses V now and then to play on after a
game over. Resident memory (VmRSS) is sampled once a second from /proc. Allocators and the GL
driver keep memory up and down from frame to frame, so what is compared is the highest
sample of the five seconds after the first 30 with the highest of the last five: the run
fails when that grows by more than --max-growth-mb, or when the game does not end with
status 0 at the end of the recording. Standard library only.
"""

import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import e2e_sdl  # noqa: E402

STEP_MS = 16
WINDOW_S = 5


def play_script(seconds):
    """One game update a line for the given seconds of play."""
    lines = ["# soak: a minute of play, written by tests/soak/soak.py"]
    frames = int(seconds * 1000 / STEP_MS)
    for frame in range(frames):
        second = frame * STEP_MS // 1000
        keys = ["RIGHT" if second % 4 < 2 else "LEFT"]
        if second % 3 == 0:
            keys.append("A")
        if frame % 6 < 3:
            keys.append("SPACE")
        if frame % 500 == 250:  # about every 8 seconds, the next level's formation
            keys.append(str(1 + (frame // 500) % 9))
        if frame % 300 == 150:
            keys.append("V")
        lines.append(" ".join([str(STEP_MS)] + keys))
    return "\n".join(lines) + "\n"


def resident_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return None


def inside(args):
    game = os.path.abspath(args.game)
    with tempfile.TemporaryDirectory(prefix="trovenza_soak_") as work:
        script = os.path.join(work, "soak.rec")
        with open(script, "w") as f:
            f.write(play_script(args.seconds))
        env = e2e_sdl.game_env({})
        env.pop("TROVENZA_OPTIONS", None)
        started = time.monotonic()
        process = subprocess.Popen([game, "--skip-intro", f"--play={script}"], cwd=os.path.dirname(game), env=env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        samples = []  # (seconds since the start, kB)
        try:
            while process.poll() is None:
                time.sleep(1.0)
                try:
                    kb = resident_kb(process.pid)
                except OSError:
                    break
                if kb is not None:
                    samples.append((time.monotonic() - started, kb))
                if time.monotonic() - started > args.seconds + 60:
                    raise e2e_sdl.Failure("the game did not end with its recording")
            status = process.wait(timeout=30)
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()
            stderr = process.stderr.read()
    e2e_sdl.log(" ".join(f"{t:.0f}s:{kb / 1024:.1f}" for t, kb in samples))
    if status != 0:
        raise e2e_sdl.Failure(f"the game ended with status {status}: {stderr.strip()[-500:]}")
    first = [kb for t, kb in samples if 30 <= t < 30 + WINDOW_S]
    end = samples[-1][0] if samples else 0
    last = [kb for t, kb in samples if t >= end - WINDOW_S]
    if not first or not last or end < 30 + 2 * WINDOW_S:
        raise e2e_sdl.Failure(f"the run lasted {end:.0f} s: too short to compare")
    growth = (max(last) - max(first)) / 1024
    e2e_sdl.log(f"resident memory: {max(first) / 1024:.1f} MB after 30 s, {max(last) / 1024:.1f} MB at the end "
                f"({growth:+.1f} MB)")
    if growth > args.max_growth_mb:
        raise e2e_sdl.Failure(f"resident memory grew by {growth:.1f} MB after the first 30 s")


def more_options(parser):
    parser.add_argument("--seconds", type=float, default=60.0)
    parser.add_argument("--max-growth-mb", type=float, default=2.0)


if __name__ == "__main__":
    sys.exit(e2e_sdl.script_main(__file__, inside, (), timeout=300, more_options=more_options))
