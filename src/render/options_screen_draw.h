// SPDX-License-Identifier: GPL-3.0-or-later
// The options screen's picture and the sound-off mark. What the rows say, and when either is
// drawn, is the shell's (shell/options_screen.h, shell/comforts.h); this lays them out in the
// game's font over the frame.
#pragma once

#include "input/input_used.h"
#include "render/options_screen_layout.h"

// A dark page over the whole frame: the title, the settings one a line (the selected one
// marked), what each key and pad button does, and how to move through it all with the input
// last used. For a touch screen each value stands between its < and >, a box closes it and a
// box either side of the title turns its pages. Large: the rows a phone held upright needs
// (options_screen_layout.h), without the keys' lists.
void drawOptionsScreen(const OptionsScreenLine* lines, int count, InputKind input, bool large = false);

// A small crossed-out speaker in the top right corner.
void drawSoundOffMark();
