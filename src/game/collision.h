// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/world.h"

// Meant to follow the movement updates, as it tests boxes at current positions.
void detectCollisions();
bool playerShotHitsAlien(const Alien& alien, const Shot& shot);
bool enemyShotHitsPlayer(const Player& who, const Shot& shot);
