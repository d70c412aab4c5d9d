// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard and the mouse, read as an immediate snapshot once per game update.
// The platform layer implements init, poll, the reads and the destructor; keyDown
// answers from the snapshot of the last poll.
#pragma once

#include <cstdint>

#include "input/key_codes.h"

using InputResult = int32_t;  // HRESULT-style
constexpr InputResult INPUT_OK = 0;                                       // S_OK
constexpr InputResult INPUT_FAIL = static_cast<InputResult>(0x80004005);  // E_FAIL

struct MouseState {
    int32_t lX;
    int32_t lY;
    int32_t lZ;
    uint8_t rgbButtons[8];
};

class InputDevices {
public:
    InputDevices() = default;
    ~InputDevices();

    InputResult init(void* windowHandle);
    InputResult poll();
    InputResult readKeyboard();
    InputResult readMouse();
    bool keyDown(int32_t code) const;

    // Puts a whole 256-byte snapshot in place, as a successful read would: for the
    // simulator, the tests and recorded play.
    void setKeyState(const uint8_t state[256]);

    void* directInput = nullptr;
    void* keyboard = nullptr;
    void* mouse = nullptr;
    uint8_t keyState[256] = {};
    MouseState mouseState = {};
};

extern InputDevices g_input;

// The keyboard as it is now, before the player's key map and without the pads' keys: for the
// options screen, where the player gives an action its key.
void readPhysicalKeysNow(uint8_t keys[256]);
