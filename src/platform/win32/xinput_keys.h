// SPDX-License-Identifier: GPL-3.0-or-later
// An XInput pad's state as the keys it stands for, as on the SDL build: D-pad or left stick
// the arrows (the stick with its dead zone), A the space bar, X or either shoulder the A key,
// Start Pause, Back V; D-pad up and down the up and down arrows, Y F1 (the options screen).
// Free of the system's headers, so that it is tested on any machine.
#pragma once

#include <cstdint>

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
constexpr uint16_t PAD_X = 0x4000;
constexpr uint16_t PAD_Y = 0x8000;

// A stick pushed less than about a third of the way counts as centred: worn sticks rest a
// little off centre. The same travel as the SDL build's.
constexpr int16_t PAD_STICK_DEAD_ZONE = 12000;  // of 32767

// Sets (0x80) the keys that the buttons and the left stick's x hold; leaves the others.
void padKeys(uint16_t buttons, int16_t stickX, uint8_t keyState[256]);
