#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The frame rate of play against its floor, under an X server of its own.

  bench_frame_rate.py --game build/trovenza --floor build/trovenza-floor --screen 800x600|1920x1080

The game starts at the "READY" banner (--skip-intro) and plays with no key held, which keeps
the frame the same in every run: the field, eighteen aliens, the player and the plasma, the
player not hit in the first seconds of play. The floor (trovenza-floor --loop) draws the same
quads with textures of the same sizes, each sprite in the same two passes. On an 800 x 600
screen both draw straight to it (the game with --mode-switch); on a larger one both draw into
an 800 x 600 target shown as one scaled quad (the game full screen, the floor with --scaled).

Each reports its frame rate in its window title once a second ("FPS: N"); the title is read
each second over a stretch of play, the two are run in turns (--runs each), and the ratio of
their best seconds, game / floor, is printed (a busy machine only takes frames away), with
the medians and the CPU time each took a frame (all its threads, from /proc; the X server's
share is not in it). A ratio under --min-ratio is measured as many runs again before it
fails. It fails only under --min-ratio, a floor meant for a
game grossly slower than its floor, not for a loaded machine. Standard library only.
"""

import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "e2e"))
import e2e_sdl  # noqa: E402

# Seconds from the first "FPS: N" title, a second after the first frame. Play begins 4 s after
# that frame, at "GO"; with no key held the player is first hit some 13 s of play later. The
# floor draws the same frame from its first second on.
GAME_SAMPLES_FROM_S = 4.5
FLOOR_SAMPLES_FROM_S = 1.5


def bench_env():
    env = e2e_sdl.game_env({"SDL_AUDIODRIVER": "dummy"})
    env.pop("TROVENZA_OPTIONS", None)
    return env


def cpu_seconds(pid):
    """User and system time of every thread of the process so far."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def frame_rates(command, cwd, samples_from, count):
    """Starts command and reads its "FPS: N" title once a second, count times from
    samples_from seconds after the first such title. Returns the rates and the CPU time a
    frame took over them, which a busy machine changes less than the rates."""
    process = subprocess.Popen(command, cwd=cwd, env=bench_env(),
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        window = e2e_sdl.find_window("FPS: ", time.monotonic() + e2e_sdl.STEP_TIMEOUT_S)
        shown = time.monotonic()
        rates = []
        # One more read than samples: the first only starts the CPU clock.
        for second in range(count + 1):
            time.sleep(max(0.0, shown + samples_from + second - time.monotonic()))
            if process.poll() is not None:
                raise e2e_sdl.Failure(f"{command[0]} ended early with status {process.returncode}")
            words = e2e_sdl.window_name(window).split()
            if second == 0:
                cpu_start = cpu_seconds(process.pid)
            elif len(words) == 2 and words[0] == "FPS:":
                rates.append(int(words[1]))
        cpu = cpu_seconds(process.pid) - cpu_start
        if len(rates) < count // 2:
            raise e2e_sdl.Failure(f"{command[0]}: its title gave {len(rates)} frame rates of {count}")
        return rates, cpu * 1000.0 / max(1, sum(rates))
    finally:
        process.kill()
        process.wait()


def measure(runs, commands, rounds, samples):
    """Runs the game and the floor in turns, adding to runs[name] its rates and CPU times."""
    for _ in range(rounds):
        for name, command, samples_from in commands:
            rates, cpu = frame_rates(command, os.path.dirname(command[0]), samples_from, samples)
            runs[name][0].extend(rates)
            runs[name][1].append(cpu)
    # Other work on the machine only takes frames away: the best second of each is the
    # nearest to its own speed.
    return max(runs["game"][0]) / max(runs["floor"][0])


def inside(args):
    scaled = args.screen != "800x600"
    game = os.path.abspath(args.game)
    # Uncapped, as the floor is: the game waits for the display's refresh unless told not to.
    commands = (("game", [game, "--fullscreen" if scaled else "--mode-switch", "--skip-intro", "--vsync=off"],
                 GAME_SAMPLES_FROM_S),
                ("floor", [os.path.abspath(args.floor), "--loop"] + (["--scaled"] if scaled else []),
                 FLOOR_SAMPLES_FROM_S))
    runs = {"game": ([], []), "floor": ([], [])}
    rounds = args.runs
    ratio = measure(runs, commands, rounds, args.samples)
    if ratio < args.min_ratio:
        # A burst of other work during the game's runs alone: the same again, added in.
        ratio = measure(runs, commands, rounds, args.samples)
        rounds *= 2
    how = "scaled from 800 x 600" if scaled else "drawn straight to the screen"
    print(f"frame rate of play on a {args.screen} screen, {how}; {rounds} interleaved runs each")
    print(f"  {'':6} {'best FPS':>9} {'median':>7} {'lowest':>7} {'CPU ms a frame':>15}")
    for name, (rates, cpus) in runs.items():
        print(f"  {name:6} {max(rates):9d} {statistics.median(rates):7.1f} {min(rates):7d}"
              f" {statistics.median(cpus):15.2f}")
    print(f"ratio {ratio:.2f} (game / floor, best second)")
    if ratio < args.min_ratio:
        raise e2e_sdl.Failure(f"ratio {ratio:.2f} under the floor of {args.min_ratio}")


def more_options(parser):
    parser.add_argument("--screen", default="800x600")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--samples", type=int, default=5)
    parser.add_argument("--min-ratio", type=float, default=0.6)


def screen_of(argv):
    for i, word in enumerate(argv):
        if word == "--screen" and i + 1 < len(argv):
            return argv[i + 1]
        if word.startswith("--screen="):
            return word.split("=", 1)[1]
    return "800x600"


if __name__ == "__main__":
    sys.exit(e2e_sdl.script_main(__file__, inside, ("--floor",), timeout=400, more_options=more_options,
                                 xvfb_args=f"-screen 0 {screen_of(sys.argv)}x24 -noreset"))
