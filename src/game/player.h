// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/world.h"

void updatePlayer(float dt);
bool isPlayerShotGone(const Shot& shot);
// The tilt frame 0..19 that shows a lean.
int32_t tiltFrame(float tilt);
