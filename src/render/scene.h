// SPDX-License-Identifier: GPL-3.0-or-later
// What one frame shows: the intro's phase for the current moment, then the game scene.
#pragma once

#include "render/intro_clock.h"  // introStartTick and introElapsed, which drawScene reads and sets

void drawScene();
