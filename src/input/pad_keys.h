// SPDX-License-Identifier: GPL-3.0-or-later
// A gamepad as the keys it stands for, the same on every platform: the d-pad or the left
// stick the arrows, the bottom face button Space, the left one or either shoulder A, Start
// Pause, Back V; the d-pad's up and down and the top face button move through and open the
// options screen. Each platform names its pad's controls by these bits and sets the keys
// through padControlKeys; by default the other face button (east) and the sticks' buttons
// stand for nothing.
#pragma once

#include <cstdint>

#include "input/key_codes.h"

// A pad's controls by their place on it, one bit each: the face buttons by compass point
// (south is the one nearest the player), the left stick pushed past its dead zone.
constexpr uint32_t PAD_CONTROL_SOUTH = 1u << 0;
constexpr uint32_t PAD_CONTROL_WEST = 1u << 1;
constexpr uint32_t PAD_CONTROL_NORTH = 1u << 2;
constexpr uint32_t PAD_CONTROL_LEFT_SHOULDER = 1u << 3;
constexpr uint32_t PAD_CONTROL_RIGHT_SHOULDER = 1u << 4;
constexpr uint32_t PAD_CONTROL_BACK = 1u << 5;
constexpr uint32_t PAD_CONTROL_START = 1u << 6;
constexpr uint32_t PAD_CONTROL_UP = 1u << 7;
constexpr uint32_t PAD_CONTROL_DOWN = 1u << 8;
constexpr uint32_t PAD_CONTROL_LEFT = 1u << 9;
constexpr uint32_t PAD_CONTROL_RIGHT = 1u << 10;
constexpr uint32_t PAD_CONTROL_STICK_LEFT = 1u << 11;
constexpr uint32_t PAD_CONTROL_STICK_RIGHT = 1u << 12;
constexpr uint32_t PAD_CONTROL_EAST = 1u << 13;

struct PadKey {
    uint32_t controls;  // any of them held holds the key
    uint8_t key;
};

constexpr PadKey PAD_KEYS[] = {
    {PAD_CONTROL_LEFT | PAD_CONTROL_STICK_LEFT, DIK_LEFT},
    {PAD_CONTROL_RIGHT | PAD_CONTROL_STICK_RIGHT, DIK_RIGHT},
    {PAD_CONTROL_UP, DIK_UP},
    {PAD_CONTROL_DOWN, DIK_DOWN},
    {PAD_CONTROL_SOUTH, DIK_SPACE},
    {PAD_CONTROL_NORTH, DIK_F1},
    {PAD_CONTROL_WEST | PAD_CONTROL_LEFT_SHOULDER | PAD_CONTROL_RIGHT_SHOULDER, DIK_A},
    {PAD_CONTROL_START, DIK_PAUSE},
    {PAD_CONTROL_BACK, DIK_V},
};

// A stick pushed less than about a third of the way counts as centred: worn sticks rest a
// little off centre. For the desktop's sticks, whose x runs from -32768 to 32767.
constexpr int16_t PAD_STICK_DEAD_ZONE = 12000;  // of 32767

inline uint32_t padStickControls(int stickX) {
    if (stickX < -PAD_STICK_DEAD_ZONE) return PAD_CONTROL_STICK_LEFT;
    if (stickX > PAD_STICK_DEAD_ZONE) return PAD_CONTROL_STICK_RIGHT;
    return 0;
}

// The keys the pads set in the read under way, and the controls they held (input/input_devices.cpp
// empties both before each): the player's key map leaves the pads' keys as the pads give them.
extern uint8_t g_padKeysHeld[256];
extern uint32_t g_padControlsHeld;

// Sets (0x80) the keys the held controls stand for under the player's pad map (g_padMap,
// input/pad_map.h), which is PAD_KEYS unless the player gave the actions other controls;
// leaves the others as they are.
void padControlKeys(uint32_t held, uint8_t keys[256]);
