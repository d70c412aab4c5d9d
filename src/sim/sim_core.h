// The simulator's core: the world as start-up leaves it, then one game update per step,
// exactly as the game's update runs the rules once the intro is over.
#pragma once

#include "replay/script.h"
#include "shell/main_loop.h"  // MAX_FRAME_DT_MS: the game's clamp of the time step

// Program-start values, the 800 x 600 window size, then level 1.
void simStart();

// One update: the held keys as the snapshot, then the player, the formation and the
// collisions. Returns the dt used (clamped to 60). Sounds go to recordedSounds().
float simUpdate(const ScriptStep& step);
