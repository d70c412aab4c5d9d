#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A minute of play under an X server of its own, the game's heap metered ten times a second.

  soak.py --game build/trovenza --heap-meter build/libtrovenza_heap_meter.so
          [--seconds 60] [--max-heap-growth-kb 128]

The play is a recording written here, replayed with --play in real time after --skip-intro:
runs right and left in turns with boost, presses Space every few frames, jumps to each
level's formation with the number keys in turn, and presses V now and then to play on after a
game over. The preloaded meter (heap_meter.c) writes the bytes the allocator has handed out
and not had back. Those swing by megabytes from one moment to the next, as the GL driver's
half- and one-megabyte streaming buffers come and go with the frames in flight, but each
second they fall back to the same low. What is compared is the level of those lows (the
median of each second's lowest sample) over ten seconds from 15 s with that over the last
ten seconds of play: a leak lifts the lows with the rest. The run fails when it grows by more
than --max-heap-growth-kb, or when the game does not end with status 0 at the end of the
recording.

The resident size (VmRSS, once a second) is logged, not judged: it also grows, a megabyte at
a time, more often on a loaded machine, when a new streaming buffer fits none of the holes
the freed ones left in the heap and the heap's top moves up, with not a byte more in use.
Standard library only.
"""

import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import e2e_sdl  # noqa: E402

STEP_MS = 16
# The heap's lows are level from about 5 s into the run; the first window starts well after.
SETTLE_S = 15
WINDOW_S = 10
# The last window ends this long before the recording does, counted from the game's start:
# the recording cannot end sooner than its length after that, and the exit that follows
# frees most of the heap.
BEFORE_END_S = 3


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


def heap_samples(path, started):
    """The meter's (seconds since the start, bytes in use), on the clock time.monotonic reads."""
    samples = []
    with open(path) as f:
        for line in f:
            fields = line.split()
            if len(fields) == 2:  # the last line may be cut short by the exit
                samples.append((int(fields[0]) / 1000.0 - started, int(fields[1])))
    return samples


def each_second_lowest(samples):
    """{whole second: the lowest value sampled in it}."""
    lows = {}
    for t, value in samples:
        lows[int(t)] = min(value, lows.get(int(t), value))
    return lows


def window_level(samples, start):
    """The median of each second's lowest value over the WINDOW_S seconds from start: a block
    freed or held for a moment moves one second's low, not the level."""
    lows = [low for second, low in each_second_lowest(samples).items() if start <= second < start + WINDOW_S]
    return statistics.median(lows) if lows else None


def growth_after_settling(samples, seconds):
    """The level of the last window of play less that of the first, or None when the play is
    too short to hold both apart or a window has no samples."""
    last_from = seconds - BEFORE_END_S - WINDOW_S
    if last_from < SETTLE_S + WINDOW_S:
        return None
    first = window_level(samples, SETTLE_S)
    last = window_level(samples, last_from)
    return last - first if first is not None and last is not None else None


def play(args, work):
    """Plays the recording; returns the game's status, its stderr, the resident samples (s, kB)
    and the time of the start on the monotonic clock."""
    game = os.path.abspath(args.game)
    script = os.path.join(work, "soak.rec")
    with open(script, "w") as f:
        f.write(play_script(args.seconds))
    env = e2e_sdl.game_env({})
    env.pop("TROVENZA_OPTIONS", None)
    env["LD_PRELOAD"] = " ".join(filter(None, [os.path.abspath(args.heap_meter), env.get("LD_PRELOAD")]))
    env["TROVENZA_HEAP_METER"] = os.path.join(work, "heap.txt")
    started = time.monotonic()
    process = subprocess.Popen([game, "--skip-intro", f"--play={script}"], cwd=os.path.dirname(game), env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    resident = []
    try:
        while process.poll() is None:
            time.sleep(1.0)
            try:
                kb = resident_kb(process.pid)
            except OSError:
                break
            if kb is not None:
                resident.append((time.monotonic() - started, kb))
            if time.monotonic() - started > args.seconds + 60:
                raise e2e_sdl.Failure("the game did not end with its recording")
        status = process.wait(timeout=30)
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
        stderr = process.stderr.read()
    return status, stderr, resident, started


def inside(args):
    with tempfile.TemporaryDirectory(prefix="trovenza_soak_") as work:
        status, stderr, resident, started = play(args, work)
        heap = heap_samples(os.path.join(work, "heap.txt"), started) if os.path.exists(
            os.path.join(work, "heap.txt")) else []
    e2e_sdl.log("resident MB: " + " ".join(f"{t:.0f}s:{kb / 1024:.1f}" for t, kb in resident))
    e2e_sdl.log("heap in use MB, each second's lowest: " + " ".join(
        f"{second}s:{low / 2**20:.2f}" for second, low in sorted(each_second_lowest(heap).items())))
    if status != 0:
        raise e2e_sdl.Failure(f"the game ended with status {status}: {stderr.strip()[-500:]}")
    if not heap:
        raise e2e_sdl.Failure("the heap meter wrote nothing: was it preloaded?")
    heap_growth = growth_after_settling(heap, args.seconds)
    resident_growth = growth_after_settling(resident, args.seconds)
    if heap_growth is None:
        raise e2e_sdl.Failure(f"{args.seconds:.0f} s of play, or the meter's samples, too few to compare")
    last_from = args.seconds - BEFORE_END_S - WINDOW_S
    e2e_sdl.log(f"heap in use: {heap_growth / 1024:+.0f} kB from {SETTLE_S}-{SETTLE_S + WINDOW_S} s "
                f"to {last_from:.0f}-{last_from + WINDOW_S:.0f} s (resident: "
                f"{(resident_growth or 0) / 1024:+.1f} MB)")
    if heap_growth > args.max_heap_growth_kb * 1024:
        raise e2e_sdl.Failure(f"the heap in use grew by {heap_growth / 1024:.0f} kB in {last_from - SETTLE_S:.0f} s "
                              f"of play")


def more_options(parser):
    parser.add_argument("--heap-meter", required=True)
    parser.add_argument("--seconds", type=float, default=60.0)
    parser.add_argument("--max-heap-growth-kb", type=float, default=128.0)


if __name__ == "__main__":
    sys.exit(e2e_sdl.script_main(__file__, inside, (), timeout=300, more_options=more_options))
