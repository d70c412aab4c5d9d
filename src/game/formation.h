// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "game/world.h"

void updateFormation(float dt);
bool rightEdgeReached();
bool leftEdgeReached();
bool isEnemyShotGone(const Shot& shot);

// The formation's own fire generator: 32-bit LCG, state 1 at program start, never reseeded.
uint32_t nextFireDraw();
void resetFireGenerator();
extern uint32_t fireGeneratorState;
