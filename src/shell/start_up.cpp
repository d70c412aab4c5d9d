// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/level.h"
#include "input/input_devices.h"
#include "platform/gl_window.h"
#include "platform/clock.h"
#include "render/bitmap_text.h"
#include "render/frame.h"
#include "render/textures.h"
#include "shell/start_up.h"
#include "shell/startup_times.h"

// Each step reports its own failures; start-up goes on with whatever it obtained.
void startUp() {
    g_input.init(g_window->window);
    initGL();
    buildFont();
    noteStartupTime("font");
    loadLevel("Niveles/nivel1.txt");
    noteStartupTime("level");
    loadTextures();
    noteStartupTime("textures");
}
