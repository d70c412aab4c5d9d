// SPDX-License-Identifier: GPL-3.0-or-later
// What one frame shows: the intro's phase for the current moment, then the game scene.
#pragma once

#include <cstdint>

// Tick count at the first step of start-up, set by the shell; the intro measures from it.
extern int32_t introStartTick;
// Milliseconds from introStartTick to the tick count of the current frame, set by drawScene.
extern int32_t introElapsed;

void drawScene();
