// SPDX-License-Identifier: GPL-3.0-or-later
// The program's spine: the message-and-frame loop with the intro gate, the game update and
// the frames-per-second title. The entry that runs it is shell/entry.h, start-up
// shell/start_up.h.
#pragma once

#include <cstdint>

#include "game/world.h"  // MAX_FRAME_DT_MS, the rules' clamp of the time step

#include "render/intro_clock.h"  // the intro's gate, loopStartTick

// The title's frame count and the time of its last write (seconds); both start at 0.
extern float fpsFrameCount;
extern float fpsLastSeconds;

// Passes until the quit request, whose exit code it returns.
int mainLoop();

// What one pass of the loop did.
enum class LoopPass {
    Message,  // handled one waiting message
    Frame,    // drew a frame (or ran the update that ended the game)
    Quit,     // took the quit request: exitCode holds its code
};
LoopPass runLoopPass(int& exitCode);
void updateGame();
// The loop as at the program's start: the start tick and the title's count at 0, the first
// update measuring its time step from itself, the first frame drawn at once. The game starts
// its loop once; the tests, which start many runs in one process, call it at each.
void resetMainLoop();
void updateFpsTitle();
