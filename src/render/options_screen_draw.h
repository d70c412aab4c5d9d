// SPDX-License-Identifier: GPL-3.0-or-later
// The options screen's picture and the sound-off mark. What the rows say, and when either is
// drawn, is the shell's (shell/options_screen.h, shell/comforts.h); this lays them out in the
// game's font over the frame.
#pragma once

#include <string>

struct OptionsScreenLine {
    const char* label;
    std::string value;
    bool selected;
};

// A dark page over the whole frame: the title, the settings one a line (the selected one
// marked), what each key and pad button does, and how to move through it all.
void drawOptionsScreen(const OptionsScreenLine* lines, int count);

// A small crossed-out speaker in the top right corner.
void drawSoundOffMark();
