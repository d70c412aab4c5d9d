// SPDX-License-Identifier: GPL-3.0-or-later
// The keys read outside the game's update.
#pragma once

#include <cstdint>

// The keyboard (and, where there is one, the gamepad) as it is now, for the pause, during
// which no game update polls: keys gets the 256 key states in the snapshot's layout, all up
// while the window lacks the focus. g_input's snapshot is not touched.
void readKeysNow(uint8_t keys[256]);
