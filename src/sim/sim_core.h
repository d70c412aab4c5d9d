// SPDX-License-Identifier: GPL-3.0-or-later
// The simulator's core: the world as start-up leaves it, then one game update per step,
// exactly as the game's update runs the rules once the intro is over.
#pragma once

#include "replay/script.h"

// Program-start values, then level 1.
void simStart();

// One update: the held keys as the snapshot, then the world stepped by the step's time
// (stepWorld). Returns the dt used (clamped to 60). Sounds go to recordedSounds().
float simUpdate(const ScriptStep& step);
