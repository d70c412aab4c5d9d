// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/collision.h"

#include <algorithm>
#include <cstddef>

#include "game/sound.h"

// Strict on every side: boxes that only touch along an edge or at a corner do not overlap.
static bool overlaps(const HitBox& target, float tx, float ty, const HitBox& shotBox, float sx,
                     float sy) {
    return tx + target.right > sx + shotBox.left && tx + target.left < sx + shotBox.right &&
           ty + target.bottom < sy + shotBox.top && ty + target.top > sy + shotBox.bottom;
}

bool playerShotHitsAlien(const Alien& alien, const Shot& shot) {
    return overlaps(alienBoxes[alienType(alien)], alien.x, alien.y, playerShotBox, shot.x, shot.y);
}

bool enemyShotHitsPlayer(const Player& who, const Shot& shot) {
    return overlaps(playerBox, who.playerX, who.playerY, enemyShotBox, shot.x, shot.y);
}

namespace {

// An Alive alien's box placed at its position, edges computed once per pass exactly as the
// overlap test computes them (position plus offset, in float).
struct PlacedBox {
    Alien* alien;
    float left, right, bottom, top;
};

}  // namespace

void detectCollisions() {
    // Shots in list order; for each, the cells column by column, each column top to bottom.
    // A shot destroys at most the first Alive alien it overlaps.
    PlacedBox targets[ALIEN_ROWS * ALIEN_COLUMNS];
    int targetCount = 0;
    // The box around all of them: a shot that misses it misses every alien, which is most
    // shots in flight, since they start far below the formation.
    float minLeft = 0.0f, maxRight = 0.0f, minBottom = 0.0f, maxTop = 0.0f;
    for (int column = 0; column < ALIEN_COLUMNS; ++column) {
        for (int row = 0; row < ALIEN_ROWS; ++row) {
            Alien& alien = alienGrid[row][column];
            if (alien.state != Alive) continue;
            const HitBox& box = alienBoxes[alienType(alien)];
            const PlacedBox placed{&alien, alien.x + box.left, alien.x + box.right,
                                   alien.y + box.bottom, alien.y + box.top};
            if (targetCount == 0) {
                minLeft = placed.left;
                maxRight = placed.right;
                minBottom = placed.bottom;
                maxTop = placed.top;
            } else {
                minLeft = std::min(minLeft, placed.left);
                maxRight = std::max(maxRight, placed.right);
                minBottom = std::min(minBottom, placed.bottom);
                maxTop = std::max(maxTop, placed.top);
            }
            targets[targetCount++] = placed;
        }
    }

    ShotList& shots = player.playerShots;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < shots.size(); ++i) {
        const Shot shot = shots[i];
        const float left = shot.x + playerShotBox.left;
        const float right = shot.x + playerShotBox.right;
        const float bottom = shot.y + playerShotBox.bottom;
        const float top = shot.y + playerShotBox.top;
        bool hit = false;
        const bool nearFormation = targetCount > 0 && maxRight > left && minLeft < right &&
                                   minBottom < top && maxTop > bottom;
        for (int t = 0; nearFormation && t < targetCount; ++t) {
            PlacedBox& target = targets[t];
            if (target.right > left && target.left < right && target.bottom < top &&
                target.top > bottom && target.alien->state == Alive) {
                target.alien->state = Exploding;
                playSound("Zelvorantes/gun5.wav");
                hit = true;
                break;
            }
        }
        if (!hit) shots[kept++] = shot;  // the shot that hit is gone; the rest keep their order
    }
    shots.resize(kept);

    // Every overlapping enemy shot of this frame counts; a shot that hits keeps falling.
    if (player.gameState != Playing) return;
    for (const Shot& shot : enemyShots) {
        if (enemyShotHitsPlayer(player, shot)) {
            player.gameState = PlayerExploding;
            player.playerFrame = 0;
            playSound("Zelvorantes/exp0.wav");
        }
    }
}
