// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/input_devices.h"

#include <cstring>

#include "input/key_map.h"
#include "input/pad_keys.h"
#include "platform/keys_now.h"

namespace {

// One read of the devices as the logical keys: the keyboard's through the player's map, the
// pads' as their own map gives them (a key a pad holds is the pad's, not the keyboard's).
void readLogicalKeys(void* keyboard, uint8_t keys[256]) {
    std::memset(keys, 0, 256);
    std::memset(g_padKeysHeld, 0, sizeof g_padKeysHeld);
    g_padControlsHeld = 0;
    readKeyDevices(keyboard, keys);
    if (isDefaultKeyMap(g_keyMap)) return;
    for (int code = 0; code < 256; ++code)
        if (g_padKeysHeld[code] != 0) keys[code] = 0;
    applyKeyMap(g_keyMap, keys, keys);
    for (int code = 0; code < 256; ++code) keys[code] |= g_padKeysHeld[code];
}

}  // namespace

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
    readLogicalKeys(keyboard, keyState);
    return INPUT_OK;
}

void readKeysNow(uint8_t keys[256]) {
    readLogicalKeys(g_input.keyboard, keys);
}

void readPhysicalKeysNow(uint8_t keys[256]) {
    std::memset(keys, 0, 256);
    std::memset(g_padKeysHeld, 0, sizeof g_padKeysHeld);
    g_padControlsHeld = 0;
    readKeyDevices(g_input.keyboard, keys);
    for (int code = 0; code < 256; ++code)
        if (g_padKeysHeld[code] != 0) keys[code] = 0;
}
