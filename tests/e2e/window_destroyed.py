#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The game's window destroyed by another client (xdotool windowclose) while it draws: the
game must end by itself with exit status 1 and a message, within 2 seconds, in every display
mode (in the sanitized build, whose exit scans the heap for leaks, within 10). A SIGTERM in
the same situation ends it too.

Usage: window_destroyed.py --game BUILD/trovenza [--runs N]
Each run uses one display option in turn; N runs go round the options (default: each once).
"""

import os
import signal
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e_sdl  # noqa: E402  (the Xvfb start, the window search and the game process)
from e2e_sdl import Failure, Game, find_window, game_env, log, run  # noqa: E402

DISPLAY_OPTIONS = [[], ["--mode-switch"], ["--fullscreen"], ["--window"]]
WINDOW_GONE_LIMIT_S = e2e_sdl.SANITIZED_EXIT_LIMIT_S if e2e_sdl.SANITIZED else 2.0
# SIGTERM goes the ordinary way out (audio, devices, and in a sanitized build the leak check),
# which on a loaded machine can take a few seconds: it only has to be honoured.
SIGTERM_LIMIT_S = 10.0


def one_run(binary, work, options, how):
    name = f"{how} {' '.join(options) or '(default display)'}"
    game = Game(binary, work, game_env({"SDL_AUDIODRIVER": "dummy"}), name, options)
    try:
        window = find_window("FPS: ", time.monotonic() + e2e_sdl.STEP_TIMEOUT_S)
        time.sleep(1.0)  # a few frames drawn
        if not game.running():
            raise Failure(f"{name}: the game ended before the window was closed")
        if how == "windowclose":
            run(["xdotool", "windowclose", window])
            expected, limit = 1, WINDOW_GONE_LIMIT_S
        else:
            game.process.send_signal(signal.SIGTERM)
            expected, limit = 0, SIGTERM_LIMIT_S
        since = time.monotonic()
        status = game.wait_exit(limit)
        took = time.monotonic() - since
        text = game.stop()
        log(f"  {name}: status {status} after {took:.2f} s")
        if status != expected:
            raise Failure(f"{name}: status {status}, expected {expected}")
        if how == "windowclose" and "the window is gone" not in text:
            raise Failure(f"{name}: no message on stderr")
        e2e_sdl.check_sanitizer_report(name, text)
    finally:
        game.stop()


def inside_xvfb(args):
    binary = os.path.abspath(args.game)
    runs = args.runs or len(DISPLAY_OPTIONS)
    with tempfile.TemporaryDirectory(prefix="trovenza_windowclose_") as work:
        for i in range(runs):
            folder = os.path.join(work, str(i))
            os.mkdir(folder)
            one_run(binary, folder, DISPLAY_OPTIONS[i % len(DISPLAY_OPTIONS)], "windowclose")
        os.mkdir(os.path.join(work, "term"))
        one_run(binary, os.path.join(work, "term"), [], "SIGTERM")


def main():
    return e2e_sdl.script_main(__file__, inside_xvfb, options=(),
                               more_options=lambda parser: parser.add_argument("--runs", type=int, default=0))


if __name__ == "__main__":
    sys.exit(main())
