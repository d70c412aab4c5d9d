// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/player.h"

#include <algorithm>

#include "game/level.h"
#include "game/sound.h"
#include "input/input_devices.h"

// Every product with dt is formed in double (the literals are doubles) and stored as float.

int32_t tiltFrame(float tilt) {
    // Lower bounds, inclusive, of frames 1..19; below the first is frame 0. The bands are
    // not mirror images: eleven frames lean left, eight lean right, 11 is upright.
    static const float lowerBounds[19] = {-75, -70, -65, -60, -55, -45, -35, -30, -25, -20,
                                          -15, 15,  20,  25,  30,  35,  45,  50,  55};
    int32_t frame = 0;
    while (frame < 19 && tilt >= lowerBounds[frame]) ++frame;
    return frame;
}

bool isPlayerShotGone(const Shot& shot) {
    return static_cast<float>(FIELD_HEIGHT) < shot.y;
}

static void updatePlaying(float dt) {
    // Level keys: several held keys load one after another.
    for (int n = 1; n <= 9; ++n)
        if (g_input.keyDown(DIK_1 + n - 1)) loadLevel(levelFileName(n));

    if (aliensKilled == KILLS_PER_LEVEL && currentLevel >= 1 && currentLevel < LAST_LEVEL) {
        aliensKilled = 0;
        ++currentLevel;
        loadLevel(levelFileName(currentLevel));
    }

    const bool left = g_input.keyDown(DIK_LEFT);
    const bool right = g_input.keyDown(DIK_RIGHT);
    const bool boost = g_input.keyDown(DIK_A);

    if (left) {
        player.playerX -= 0.25 * dt;
        if (player.playerTilt > -80.0f) player.playerTilt -= 2.0 * dt * 0.25;
    }
    if (player.playerX < 0.0f) player.playerX = 0.0f;
    if (right) {
        player.playerX += 0.25 * dt;
        if (player.playerTilt < 80.0f) player.playerTilt += 2.0 * dt * 0.25;
    }
    const float rightBound = static_cast<float>(FIELD_WIDTH - 70);
    if (rightBound < player.playerX) player.playerX = rightBound;
    // The boosted moves come after the bounds, so a boost can carry the player up to one
    // step past a side until the next update pulls it back.
    if (left && boost) {
        player.playerX -= 0.25 * dt;
        if (player.playerTilt > -80.0f) player.playerTilt -= dt * 0.25;
    }
    if (right && boost) {
        player.playerX += 0.25 * dt;
        if (player.playerTilt < 80.0f) player.playerTilt += dt * 0.25;
    }

    const bool fire = g_input.keyDown(DIK_SPACE);
    if (fire && fireReady) {
        playSound("Zelvorantes/fx38.wav");
        player.playerShots.push_back(Shot{static_cast<float>(player.playerX + 25.0),
                                          static_cast<float>(player.playerY + 80.0)});
        fireReady = false;
    }
    if (!fire) fireReady = true;

    if (player.playerTilt < 0.0f)
        player.playerTilt += dt * 0.25;
    else if (player.playerTilt > 0.0f)
        player.playerTilt -= dt * 0.25;

    player.playerFrame = tiltFrame(player.playerTilt);
}

static void updateExploding(float dt) {
    player.explosionClock += dt;
    if (player.explosionClock >= 1400.0f)
        player.gameState = GameOver;  // the frame stays at 6
    else
        player.playerFrame = static_cast<int32_t>(player.explosionClock / 200.0);
}

void updatePlayer(float dt) {
    switch (player.gameState) {
    case Playing:
        updatePlaying(dt);
        break;
    case PlayerExploding:
        updateExploding(dt);
        break;
    case GameOver:
        if (g_input.keyDown(DIK_V)) {
            player.gameState = Playing;
            player.explosionClock = 0.0f;
        }
        break;
    default:
        break;
    }

    ShotList& shots = player.playerShots;
    for (Shot& shot : shots) shot.y += dt * 0.5;
    shots.erase(std::remove_if(shots.begin(), shots.end(), isPlayerShotGone), shots.end());
}
