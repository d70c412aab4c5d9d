// SPDX-License-Identifier: GPL-3.0-or-later
// The program-wide objects constructed before the entry point. They live in one file so
// that their order is fixed: the input devices first, then the player record with its
// shot list, then the enemy shots; at exit they go in reverse, the devices last. The rest of
// the program-wide state, and the one call that puts all of it back, are in program_state.h.
#include "game/world.h"
#include "input/input_devices.h"
#include "platform/gl_window.h"

GLWindow* g_window = nullptr;
InputDevices g_input;
Player player = {};
ShotList enemyShots;
