// SPDX-License-Identifier: GPL-3.0-or-later
// The program's spine: start-up, the message-and-frame loop with the intro gate, the game
// update and the frames-per-second title.
#pragma once

#include <cstdint>

#include "game/world.h"  // MAX_FRAME_DT_MS, the rules' clamp of the time step

#include "render/intro_clock.h"  // the intro's gate, loopStartTick

// The title's frame count and the time of its last write (seconds); both start at 0.
extern float fpsFrameCount;
extern float fpsLastSeconds;

// The program's entry: creates the window, starts up and runs the loop. Returns the exit
// code: the quit request's, or 1 when the window or its display mode could not be set up.
int runGame();
// runGame in its three steps, for a platform whose loop is driven from outside (the browser
// calls for each frame): beginGame is everything before the loop, false with exitCode set
// when the run ends there; endGame takes the loop's exit code and returns the run's.
bool beginGame(int& exitCode);
int endGame(int loopExitCode);

void startUp();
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
