// SPDX-License-Identifier: GPL-3.0-or-later
// The browser's key names (KeyboardEvent.code, which names the key's place on the keyboard
// whatever its layout) as the DirectInput key codes the game asks for.
#pragma once

#include <cstdint>

// The code of a key by its KeyboardEvent.code name; 0 for a key that has none.
uint8_t directInputCode(const char* code);
