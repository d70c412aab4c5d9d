// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/game_scene.h"

#include <GL/gl.h>

#include "game/world.h"
#include "render/sprites.h"
#include "render/textures.h"

void drawGameScene() {
    glColor3f(1.0f, 1.0f, 1.0f);  // the textures' colours reach the blending unchanged
    if (player.gameState == Playing || player.gameState == PlayerExploding) {
        // Each sprite goes over what is already drawn: shots are in front of the player,
        // the player in front of the aliens.
        drawBackground();
        drawAliens();
        drawPlayer();
        drawShots();
    } else if (player.gameState == GameOver) {
        drawGameOverScreen();
    }
}

void drawPlayer() {
    if (player.gameState == Playing)
        drawMaskedSprite(tuxMaskTextures[player.playerFrame], tuxTextures[player.playerFrame],
                         player.playerX, player.playerY, false);
    else if (player.gameState == PlayerExploding)
        drawMaskedSprite(shipExplosionMaskTextures[player.playerFrame],
                         shipExplosionTextures[player.playerFrame], player.playerX, player.playerY,
                         false);
}

// In the frame of the hit an exploding alien's sprite still holds its type, which a level
// file may have set to any integer; one outside the explosion frames is shown as frame 0,
// as an Alive alien of such a type is drawn as type 0.
static int explosionFrame(const Alien& alien) {
    return (alien.sprite >= 0 && alien.sprite < EXPLOSION_FRAMES) ? alien.sprite : 0;
}

void drawAliens() {
    for (const auto& row : alienGrid) {
        for (const Alien& alien : row) {
            if (alien.state == Alive) {
                const int type = alienType(alien);
                drawMaskedSprite(alienMaskTextures[type], alienTextures[type], alien.x, alien.y, true);
            } else if (alien.state == Exploding) {
                const int frame = explosionFrame(alien);
                drawMaskedSprite(explosionMaskTextures[frame], explosionTextures[frame], alien.x,
                                 alien.y, true);
            }
        }
    }
}

void drawShots() {
    for (const Shot& shot : player.playerShots)
        drawMaskedShot(laserMaskTexture, laserTexture, static_cast<float>(shot.x - 0.05),
                       static_cast<float>(shot.y + 0.1), false);
    for (const Shot& shot : enemyShots)
        drawMaskedShot(enemyLaserMaskTexture, enemyLaserTexture, shot.x, shot.y, true);
}
