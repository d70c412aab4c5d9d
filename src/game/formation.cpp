// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/formation.h"

#include <algorithm>


uint32_t fireGeneratorState = 1;

uint32_t nextFireDraw() {
    fireGeneratorState = fireGeneratorState * 214013u + 2531011u;
    return (fireGeneratorState >> 16) & 0x7FFFu;
}

void resetFireGenerator() { fireGeneratorState = 1; }

// Both edge tests visit column by column, each column top to bottom, and count every cell
// whatever its state: a formation whose right column is gone still turns at the same place.
bool rightEdgeReached() {
    const float edge = static_cast<float>(FIELD_WIDTH - 10);
    for (int column = 0; column < ALIEN_COLUMNS; ++column)
        for (int row = 0; row < ALIEN_ROWS; ++row)
            if (alienGrid[row][column].x > edge) return true;
    return false;
}

bool leftEdgeReached() {
    for (int column = 0; column < ALIEN_COLUMNS; ++column)
        for (int row = 0; row < ALIEN_ROWS; ++row)
            if (alienGrid[row][column].x < 80.0f) return true;
    return false;
}

bool isEnemyShotGone(const Shot& shot) { return shot.y < 0.0f; }

static void moveSideways(double dx) {
    for (auto& row : alienGrid)
        for (Alien& alien : row) alien.x += dx;
}

void updateFormation(float dt) {
    // The update that finds an edge still moves sideways, then takes its first step down.
    if (!formationMovingLeft && !formationDescending) {
        if (rightEdgeReached()) formationMovingLeft = formationDescending = true;
        moveSideways(dt * 0.1);
    }
    if (formationMovingLeft && !formationDescending) {
        if (leftEdgeReached()) {
            formationMovingLeft = false;
            formationDescending = true;
        }
        moveSideways(-(dt * 0.1));
    }
    if (formationDescending) {
        float step = dt * 0.1;
        descentSoFar += step;
        if (descentSoFar > 10.0f) {  // strictly: a total of exactly 10 ends one update later
            step = step - (descentSoFar - 10.0);
            formationDescending = false;
            descentSoFar = 0.0f;
        }
        for (auto& row : alienGrid)
            for (Alien& alien : row) alien.y -= step;
    }

    for (int column = 0; column < ALIEN_COLUMNS; ++column) {
        for (int row = 0; row < ALIEN_ROWS; ++row) {
            Alien& alien = alienGrid[row][column];
            if (alien.state == Alive) {
                const int32_t r = static_cast<int32_t>(nextFireDraw() % 10000u);
                if (static_cast<float>(r) < dt)
                    enemyShots.push_back(Shot{static_cast<float>(alien.x - 25.0),
                                              static_cast<float>(alien.y - 50.0)});
            } else if (alien.state == Exploding) {
                alien.clock += dt;
                if (alien.clock < 500.0f) {
                    alien.sprite = static_cast<int32_t>(alien.clock / 50.0);
                } else {
                    alien.state = Dead;
                    ++aliensKilled;
                }
            }
        }
    }

    for (Shot& shot : enemyShots) shot.y -= dt * 0.7;
    enemyShots.erase(std::remove_if(enemyShots.begin(), enemyShots.end(), isEnemyShotGone),
                     enemyShots.end());
}
