#include "sim/sim_core.h"

#include <cstring>

#include "game/collision.h"
#include "game/formation.h"
#include "game/level.h"
#include "game/player.h"
#include "game/world.h"
#include "input/input_devices.h"
#include "platform/gl_window.h"
#include "platform/null/sound_recorder.h"

void simStart() {
    static GLWindow window;
    window.width = 800;
    window.height = 600;
    g_window = &window;
    resetWorldToProgramStart();
    uint8_t none[256] = {};
    g_input.setKeyState(none);
    recordedSounds().clear();
    loadLevel(levelFileName(1));
}

float simUpdate(const ScriptStep& step) {
    uint8_t keys[256] = {};
    for (int32_t code : step.keys)
        if (code >= 0 && code < 256) keys[code] = 0x80;
    g_input.setKeyState(keys);

    float dt = step.dt;
    if (dt > MAX_FRAME_DT_MS) dt = MAX_FRAME_DT_MS;
    updatePlayer(dt);
    updateFormation(dt);
    detectCollisions();
    return dt;
}
