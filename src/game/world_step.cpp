// SPDX-License-Identifier: GPL-3.0-or-later
// The one update of the rules (declared in world.h), in a file of its own: what only reads
// the world (the picture, its tests) links the world without the rules.
#include "game/collision.h"
#include "game/formation.h"
#include "game/player.h"
#include "game/world.h"

float stepWorld(float dt) {
    dt = clampedTimeStep(dt);
    updatePlayer(dt);
    updateFormation(dt);
    detectCollisions();
    return dt;
}
