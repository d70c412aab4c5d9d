// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard snapshot on SDL: SDL's key state translated to the 256 DirectInput key
// codes the game asks for, and the rule that ties the devices to the window's focus.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "input/acquired_device.h"  // the focus rule the SDL devices follow

// The DirectInput key code of an SDL scancode; 0 for a key that has none.
uint8_t directInputCode(SDL_Scancode scancode);

// Fills the 256-byte snapshot from SDL's key state: bit 7 set for every key that is down.
// Codes nobody pressed are left as they were (the caller clears the snapshot first).
void keyStateFromSdl(const Uint8* sdlState, int sdlKeyCount, uint8_t keyState[256]);
