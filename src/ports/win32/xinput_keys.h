// SPDX-License-Identifier: GPL-3.0-or-later
// An XInput pad's state as the keys it stands for (input/pad_keys.h): its buttons named by
// their places. Free of the system's headers, so that it is tested on any machine.
#pragma once

#include <cstdint>

#include "input/pad_keys.h"  // PAD_STICK_DEAD_ZONE, the same travel as the SDL build's

// The pad's buttons by their published bits (XINPUT_GAMEPAD_*).
constexpr uint16_t PAD_DPAD_UP = 0x0001;
constexpr uint16_t PAD_DPAD_DOWN = 0x0002;
constexpr uint16_t PAD_DPAD_LEFT = 0x0004;
constexpr uint16_t PAD_DPAD_RIGHT = 0x0008;
constexpr uint16_t PAD_START = 0x0010;
constexpr uint16_t PAD_BACK = 0x0020;
constexpr uint16_t PAD_LEFT_SHOULDER = 0x0100;
constexpr uint16_t PAD_RIGHT_SHOULDER = 0x0200;
constexpr uint16_t PAD_A = 0x1000;
constexpr uint16_t PAD_B = 0x2000;
constexpr uint16_t PAD_X = 0x4000;
constexpr uint16_t PAD_Y = 0x8000;

// Sets (0x80) the keys that the buttons and the left stick's x hold; leaves the others.
void padKeys(uint16_t buttons, int16_t stickX, uint8_t keyState[256]);
