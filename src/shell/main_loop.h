// The program's spine: start-up, the message-and-frame loop with the intro gate, the game
// update and the frames-per-second title.
#pragma once

#include <cstdint>

constexpr float INTRO_DURATION_MS = 22000.0f;
constexpr float MAX_FRAME_DT_MS = 60.0f;

extern float loopStartTick;     // tick count right after the window was created
extern int32_t introStartTick;  // tick count at the first step of start-up; the intro measures from it

// The title's frame count and the time of its last write (seconds); both start at 0.
extern float fpsFrameCount;
extern float fpsLastSeconds;

// The program's entry: creates the window, starts up and runs the loop. Returns the exit
// code: the quit request's, or 1 when the window or its display mode could not be set up.
int runGame();

void startUp();
void initGL();
int mainLoop();
void updateGame();
// The next game update measures its time step from itself again, as the first one does.
void restartUpdateClock();
void updateFpsTitle();
