// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/level_display.h"

#include "game/world.h"
#include "platform/clock.h"
#include "render/intro_clock.h"
#include "render/intro_times.h"
#include "render/level_display_draw.h"
#include "shell/comforts.h"
#include "shell/options.h"
#include "shell/options_screen.h"

namespace {

struct LevelWatch {
    int32_t level = 0;          // currentLevel at the last frame of play; 0 before play
    bool formationEmpty = false;
    int32_t markLevel = 0;      // the level the mark names; 0 for none
    uint32_t markShownMs = 0;   // the play the mark has been shown over
    uint32_t lastTick = 0;
};
LevelWatch watch;

bool formationEmpty() {
    for (const auto& row : alienGrid)
        for (const Alien& alien : row)
            if (alien.state != Dead) return false;
    return true;
}

void mark(int32_t level) {
    // The emptied formation and the next level's load, a frame apart, are one clearing.
    if (watch.markLevel == level && watch.markShownMs < LEVEL_MARK_MS) return;
    watch.markLevel = level;
    watch.markShownMs = 0;
}

void watchWorld() {
    const uint32_t now = tickCount();
    if (watch.markLevel != 0 && !g_comforts.paused && !optionsScreenHolds()) {
        const uint32_t frame = now - watch.lastTick;
        watch.markShownMs += frame < LEVEL_MARK_MS ? frame : LEVEL_MARK_MS;
    }
    watch.lastTick = now;
    const bool empty = formationEmpty();
    if (watch.level != 0 && currentLevel > watch.level) mark(currentLevel - 1);
    if (watch.level != 0 && empty && !watch.formationEmpty) mark(currentLevel);
    watch.level = currentLevel;
    watch.formationEmpty = empty;
}

}  // namespace

void resetLevelDisplay() { watch = LevelWatch{}; }

void drawLevelDisplayIfOn() {
    // Before play the world is the first level's as loaded: a new run starts watching afresh.
    if (introElapsed <= INTRO_GO_END_MS) {
        resetLevelDisplay();
    } else {
        watchWorld();
    }
    if (!g_options.levelDisplay || introElapsed <= INTRO_FLASHES_END_MS) return;
    const bool marked = watch.markLevel != 0 && watch.markShownMs < LEVEL_MARK_MS;
    drawLevelDisplay(currentLevel, marked ? watch.markLevel : 0);
}
