// SPDX-License-Identifier: GPL-3.0-or-later
// The headless input layer: no devices. Nothing is ever read, so the snapshot stays as
// the simulator or a test set it; the keys now (the pause's read) are those the snapshot
// holds, none while the window lacks the focus.
#include <cstring>

#include "input/input_devices.h"
#include "platform/keys_now.h"
#include "ports/null/null_platform.h"

InputDevices::~InputDevices() = default;

InputResult InputDevices::init(void*) { return INPUT_FAIL; }

InputResult InputDevices::readMouse() { return INPUT_OK; }

// In this file, not one of its own: every program that has g_input links it.
void readKeyDevices(void*, uint8_t keys[256]) {
    if (g_nullPlatform.focused) std::memcpy(keys, g_input.keyState, 256);
}

// Those the test counted for this frame: none unless it did.
void readKeyPresses(uint8_t presses[256]) { std::memcpy(presses, g_nullPlatform.keyPresses, 256); }
