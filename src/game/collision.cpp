#include "game/collision.h"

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

void detectCollisions() {
    // Shots in list order; for each, the cells column by column, each column top to bottom.
    // A shot destroys at most the first Alive alien it overlaps.
    ShotList& shots = player.playerShots;
    for (std::size_t i = 0; i < shots.size();) {
        bool hit = false;
        for (int column = 0; column < ALIEN_COLUMNS && !hit; ++column) {
            for (int row = 0; row < ALIEN_ROWS && !hit; ++row) {
                Alien& alien = alienGrid[row][column];
                if (alien.state != Alive || !playerShotHitsAlien(alien, shots[i])) continue;
                alien.state = Exploding;
                shots.erase(shots.begin() + static_cast<long>(i));
                playSound("Zelvorantes/gun5.wav");
                hit = true;
            }
        }
        if (!hit) ++i;
    }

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
