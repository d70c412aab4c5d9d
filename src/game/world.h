// SPDX-License-Identifier: GPL-3.0-or-later
// The game world: everything the rules change once per frame and the scene reads.
// Every item exists once, for the whole run, and is reached by name.
#pragma once

#include <cstdint>
#include <vector>

enum GameState : int32_t {
    Playing = 0,
    PlayerExploding = 1,
    GameOver = 2,
};

enum AlienState : int32_t {
    Alive = 0,
    Exploding = 1,
    Dead = 2,
};

struct Shot {
    float x;
    float y;
};

// Appended at the end; removal keeps the order of the rest.
using ShotList = std::vector<Shot>;

// Offsets from an owner's anchor, in this order.
struct HitBox {
    float bottom;
    float left;
    float top;
    float right;
};

struct Alien {
    int32_t state;   // AlienState
    int32_t sprite;  // the type 0..2 while Alive, the explosion frame 0..9 afterwards
    float x;
    float y;
    float clock;     // ms spent Exploding
};

struct Player {
    int32_t gameState;  // GameState
    int32_t playerFrame;
    float playerX;
    float playerY;
    float playerTilt;
    float explosionClock;
    ShotList playerShots;
};

// The field the rules play on: the 800 x 600 units of the fixed view, whatever the size of
// the window that shows it.
constexpr int32_t FIELD_WIDTH = 800;
constexpr int32_t FIELD_HEIGHT = 600;
// A long stall (a slow frame, a blocked loop) moves the game by no more than 60 ms worth.
constexpr float MAX_FRAME_DT_MS = 60.0f;

constexpr int ALIEN_ROWS = 3;
constexpr int ALIEN_COLUMNS = 6;
constexpr int ALIEN_TYPES = 3;
constexpr int KILLS_PER_LEVEL = 18;
constexpr int LAST_LEVEL = 10;

extern Player player;
extern ShotList enemyShots;
extern Alien alienGrid[ALIEN_ROWS][ALIEN_COLUMNS];
extern int32_t aliensKilled;
extern int32_t currentLevel;
extern bool fireReady;
extern bool formationMovingLeft;
extern bool formationDescending;
extern float descentSoFar;

extern const HitBox enemyShotBox;
extern const HitBox playerShotBox;
extern const HitBox playerBox;
extern const HitBox alienBoxes[ALIEN_TYPES];

// A level file may give any integer, and a cell that exploded keeps its last explosion
// frame as its type when the next file gives none: such an Alive alien is drawn and hit
// as type 0, so the three-entry tables are never indexed out of range.
inline int alienType(const Alien& alien) {
    return (alien.sprite >= 0 && alien.sprite < ALIEN_TYPES) ? alien.sprite : 0;
}

// The time step an update runs with: dt, or MAX_FRAME_DT_MS when dt is longer.
inline float clampedTimeStep(float dt) { return dt > MAX_FRAME_DT_MS ? MAX_FRAME_DT_MS : dt; }

// One update of the rules with the keys of g_input's snapshot: the player, the formation and
// the collisions, in that order, by dt clamped to MAX_FRAME_DT_MS. Returns the dt used. The
// game's loop, its replay and the simulator all step the world through here.
float stepWorld(float dt);

// Puts every item back to its program-start value (zero, false, empty; level 1; fire ready)
// and the fire generator back to its first draw. The game itself never calls it: it is for
// the simulator and the tests, which start many worlds in one process.
void resetWorldToProgramStart();
