#!/usr/bin/env python3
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
their medians, game / floor, is printed. It fails only under --min-ratio, a floor meant for a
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


def frame_rates(command, cwd, samples_from, count):
    """Starts command and reads its "FPS: N" title once a second, count times from
    samples_from seconds after the first such title."""
    process = subprocess.Popen(command, cwd=cwd, env=bench_env(),
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        window = e2e_sdl.find_window("FPS: ", time.monotonic() + e2e_sdl.STEP_TIMEOUT_S)
        shown = time.monotonic()
        rates = []
        for second in range(count):
            time.sleep(max(0.0, shown + samples_from + second - time.monotonic()))
            if process.poll() is not None:
                raise e2e_sdl.Failure(f"{command[0]} ended early with status {process.returncode}")
            words = e2e_sdl.window_name(window).split()
            if len(words) == 2 and words[0] == "FPS:":
                rates.append(int(words[1]))
        if len(rates) < count // 2:
            raise e2e_sdl.Failure(f"{command[0]}: its title gave {len(rates)} frame rates of {count}")
        return rates
    finally:
        process.kill()
        process.wait()


def inside(args):
    game = os.path.abspath(args.game)
    floor = os.path.abspath(args.floor)
    scaled = args.screen != "800x600"
    game_command = [game, "--fullscreen" if scaled else "--mode-switch", "--skip-intro"]
    floor_command = [floor, "--loop"] + (["--scaled"] if scaled else [])
    games, floors = [], []
    for run in range(args.runs):
        games += frame_rates(game_command, os.path.dirname(game), GAME_SAMPLES_FROM_S, args.samples)
        floors += frame_rates(floor_command, os.path.dirname(floor), FLOOR_SAMPLES_FROM_S, args.samples)
    game_fps = statistics.median(games)
    floor_fps = statistics.median(floors)
    ratio = game_fps / floor_fps
    how = "scaled from 800 x 600" if scaled else "drawn straight to the screen"
    print(f"frame rate of play on a {args.screen} screen, {how}; {args.runs} interleaved runs each")
    print(f"  game  median {game_fps:6.1f}  ({min(games)} .. {max(games)})")
    print(f"  floor median {floor_fps:6.1f}  ({min(floors)} .. {max(floors)})")
    print(f"ratio {ratio:.2f} (game / floor)")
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
