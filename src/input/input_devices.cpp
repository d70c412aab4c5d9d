// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/input_devices.h"

#include <cstring>

// Both devices are read once per game update; a failed read is handled inside each.
InputResult InputDevices::poll() {
    readKeyboard();
    readMouse();
    return INPUT_OK;
}

bool InputDevices::keyDown(int32_t code) const {
    if (code < 0 || code > 255) return false;
    return keyDownIn(keyState, code);
}

void InputDevices::setKeyState(const uint8_t state[256]) {
    std::memcpy(keyState, state, sizeof keyState);
}
