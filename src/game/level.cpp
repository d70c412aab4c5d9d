// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/level.h"

#include <cstdint>
#include <cstdio>
#include <set>
#include <string>

#include "files/int_reader.h"
#include "files/message_value.h"
#include "game/world.h"

// The files already said to be unreadable in this run.
static std::set<std::string> reportedLevels;

void forgetReportedLevels() { reportedLevels.clear(); }

void loadLevel(const char* path) {
    IntReader reader(path);
    // The game goes on whatever the file held; a file that cannot be read at all is worth
    // a line, once (a level key held down reloads its level every frame), since every
    // alien then keeps the type it had.
    if (const char* why = reader.whyNotOpened()) {
        const std::string name = path ? path : "(none)";
        if (reportedLevels.insert(name).second)
            std::fprintf(stderr, "trovenza: level %s not read: %s\n", messageValue(name).c_str(), why);
    }
    const float x0 = 100.0f;
    const float y0 = static_cast<float>(FIELD_HEIGHT);
    for (int row = 0; row < ALIEN_ROWS; ++row) {
        for (int column = 0; column < ALIEN_COLUMNS; ++column) {
            Alien& alien = alienGrid[row][column];
            alien.x = x0 + 80.0f * column;
            alien.y = y0 - 80.0f * row;
            int32_t type;
            if (reader.read(type)) alien.sprite = type;  // otherwise the cell keeps its sprite
            alien.clock = 0.0f;
            alien.state = Alive;
        }
    }
    player.playerX = 0.0f;
    player.playerY = 0.0f;
    player.gameState = Playing;
    player.playerFrame = 10;
    player.playerTilt = 0.0f;
    player.explosionClock = 0.0f;
}
