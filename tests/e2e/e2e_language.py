#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The options screen in the player's language, in the real game under Xvfb.

Three runs in an 800 x 600 window with --skip-intro, F1 pressed once play has begun: with
LANG=en_US.UTF-8 the screen is English ("OPTIONS", "Display" on the first row); with LANG=C
and with LANG=es_ES.UTF-8 it is Spanish ("OPCIONES", "Pantalla"), as the game always was. The
words are told apart by their lengths in the game's fixed-width font: "OPCIONES" has a letter
more than "OPTIONS", "Pantalla" one more than "Display". Screenshots are left in --out.
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e_options as options  # noqa: E402
import e2e_sdl as e2e  # noqa: E402
from e2e_sdl import Failure, log, press  # noqa: E402

GLYPH_W = 12
# The title from x = 352 (400 - 4 glyphs), its baseline 44 units from the top; the first
# row's label from x = 60, its baseline at 90 from the top. The column of the last letter
# of the longer word, which the shorter one leaves dark.
TITLE_EIGHTH_LETTER = (352 + 7 * GLYPH_W + 1, 24, 352 + 8 * GLYPH_W - 1, 46)
LABEL_EIGHTH_LETTER = (60 + 7 * GLYPH_W + 1, 72, 60 + 8 * GLYPH_W - 1, 92)


def lit(r, g, b):
    return r > 150 and g > 150


def screen_in(binary, out, work, name, lang):
    folder = os.path.join(work, name)
    os.mkdir(folder)
    e2e.lay_out_data(os.path.dirname(binary), folder)
    env = e2e.game_env({"LANG": lang})
    game = e2e.Game(binary, folder, env, name, ["--window", "--skip-intro", "--no-config"])
    try:
        window = e2e.find_window("FPS: ", time.monotonic() + e2e.STEP_TIMEOUT_S)
        time.sleep(options.READY_TO_PLAY_S)
        frame = options.frame_of(window)
        press("F1", 0.3)
        shot = options.wait_for_page(out, name, frame)
        x0, y0, _, _ = frame
        letters = []
        for box in (TITLE_EIGHTH_LETTER, LABEL_EIGHTH_LETTER):
            bx0, by0, bx1, by1 = box
            letters.append(options.count(shot, (x0 + bx0, y0 + by0, x0 + bx1, y0 + by1), lit) > 8)
        press("Escape", 0.3)
        options.finish(game)
        return letters
    finally:
        game.stop()


def inside_xvfb(args):
    with e2e.run_folders(args, "language") as (binary, out, work):
        for name, lang, english in (("english", "en_US.UTF-8", True), ("c-locale", "C", False),
                                    ("spanish", "es_ES.UTF-8", False)):
            title, label = screen_in(binary, out, work, name, lang)
            if title == english or label == english:
                raise Failure(f"LANG={lang}: the title or the first label is not "
                              f"{'English' if english else 'Spanish'} (see {name}.png)")
            log(f"  LANG={lang}: the options screen in {'English' if english else 'Spanish'}")
    log(f"screenshots in {out}")


def main():
    return e2e.script_main(__file__, inside_xvfb, ("--out",), timeout=240, xvfb_args=options.XVFB_ARGS)


if __name__ == "__main__":
    sys.exit(main())
