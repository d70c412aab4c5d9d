// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/input_devices.h"

#include <cstring>

#include "platform/keys_now.h"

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

// Emptied before each read: a failed read leaves no key down for this update.
InputResult InputDevices::readKeyboard() {
    if (keyboard == nullptr) return INPUT_OK;
    std::memset(keyState, 0, sizeof keyState);
    readKeyDevices(keyboard, keyState);
    return INPUT_OK;
}

void readKeysNow(uint8_t keys[256]) {
    std::memset(keys, 0, 256);
    readKeyDevices(g_input.keyboard, keys);
}
