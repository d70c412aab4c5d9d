// SPDX-License-Identifier: GPL-3.0-or-later
// The level display's picture: what it says, and when, is the shell's (shell/level_display.h).
#pragma once

#include <cstdint>

// "NIVEL 3/10" in the top left corner, and under it "NIVEL 2 SUPERADO" when clearedLevel is
// not 0: the formation just cleared. Each on a dark plate, so that it reads over any picture.
void drawLevelDisplay(int32_t level, int32_t clearedLevel);
