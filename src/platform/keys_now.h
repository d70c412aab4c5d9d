// SPDX-License-Identifier: GPL-3.0-or-later
// The keys read outside the game's update, and the one read of the keys every platform's
// devices make (input/input_devices.cpp reads both through it).
#pragma once

#include <cstdint>

// The keyboard (and, where there is one, the gamepad) as it is now, for the pause, during
// which no game update polls: keys gets the 256 key states in the snapshot's layout, all up
// while the window lacks the focus. g_input's snapshot is not touched.
void readKeysNow(uint8_t keys[256]);

// A platform's read of what its keyboard and pads hold into keys, which come in all up:
// nothing is set while the window lacks the focus or the read fails (the device is taken
// back for a later read). keyboard is the device init opened, null where it opened none.
void readKeyDevices(void* keyboard, uint8_t keys[256]);

// How many times each key went down since the frame last shown, where a platform counts its
// keyboard's presses (Windows' buffered data: taps that reach the game together, as Wine
// hands them on, count one each); all 0 where the snapshot's change alone tells a press.
void readKeyPresses(uint8_t presses[256]);
