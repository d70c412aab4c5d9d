// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/world.h"

#include "game/formation.h"

// player and enemyShots are defined in shell/globals.cpp, after g_input, so that they are
// constructed in the order the program relies on.
Alien alienGrid[ALIEN_ROWS][ALIEN_COLUMNS];
int32_t aliensKilled = 0;
int32_t currentLevel = 1;
// Cleared by a shot and set again once the fire key is up, so holding it fires once.
bool fireReady = true;
bool formationMovingLeft = false;
bool formationDescending = false;
float descentSoFar = 0.0f;

const HitBox enemyShotBox = {-22.0f, -17.0f, -4.0f, -7.0f};
// Left equals right: the shot is a vertical line at x + 10 and hits only strictly between a
// target's sides.
const HitBox playerShotBox = {10.0f, 10.0f, 24.0f, 17.0f};
const HitBox playerBox = {30.0f, 20.0f, 90.0f, 60.0f};
const HitBox alienBoxes[ALIEN_TYPES] = {
    {-80.0f, -80.0f, -30.0f, -10.0f},
    {-90.0f, -60.0f, -30.0f, -10.0f},
    {-100.0f, -60.0f, -30.0f, -10.0f},
};

void resetWorldToProgramStart() {
    player.gameState = Playing;
    player.playerFrame = 0;
    player.playerX = 0.0f;
    player.playerY = 0.0f;
    player.playerTilt = 0.0f;
    player.explosionClock = 0.0f;
    player.playerShots.clear();
    enemyShots.clear();
    // Leaves each alien Alive at 0, 0; loadLevel is what spreads them into rows and columns.
    for (auto& row : alienGrid)
        for (Alien& alien : row) alien = Alien{Alive, 0, 0.0f, 0.0f, 0.0f};
    aliensKilled = 0;
    currentLevel = 1;
    fireReady = true;
    formationMovingLeft = false;
    formationDescending = false;
    descentSoFar = 0.0f;
    // From state 1 the next draw is 41: 214013 + 2531011 = 2745024, shifted right by 16.
    resetFireGenerator();
}
