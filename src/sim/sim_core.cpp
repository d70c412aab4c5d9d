// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/sim_core.h"

#include "game/level.h"
#include "game/world.h"
#include "input/input_devices.h"
#include "ports/null/sound_recorder.h"

// Drives the game's world from script steps through the shared g_input; simStart must run first,
// as simUpdate only advances the state it finds.
void simStart() {
    resetWorldToProgramStart();
    uint8_t none[256] = {};
    g_input.setKeyState(none);
    recordedSounds().clear();
    loadLevel(levelFileName(1));
}

float simUpdate(const ScriptStep& step) {
    // Starts all zero at each update, so a key absent from step.keys is no longer held.
    uint8_t keys[256] = {};
    for (int32_t code : step.keys)
        if (code >= 0 && code < 256) keys[code] = 0x80;
    g_input.setKeyState(keys);
    return stepWorld(step.dt);
}
