// The program's spine: start-up, the message-and-frame loop with the intro gate, the game
// update and the frames-per-second title.
#pragma once

#include <cstdint>

constexpr float INTRO_DURATION_MS = 22000.0f;

extern float loopStartTick;     // tick count right after the window was created
extern int32_t introStartTick;  // tick count at the first step of start-up; the intro measures from it

void startUp();
void initGL();
int mainLoop();
void updateGame();
void updateFpsTitle();
