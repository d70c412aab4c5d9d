// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "input/input_devices.h"

// Checks that keyDown reports a key as held only when its code lies in 0 to 255 and bit 7 of its
// state byte is set; before any snapshot, the codes tried read as up.
TEST(KeySnapshot, OnlyBitSevenOfCodesInRangeCounts) {
    InputDevices devices;
    for (int code : {-1, 0, 1, 57, 255, 256}) EXPECT_FALSE(devices.keyDown(code)) << code;

    uint8_t state[256] = {};
    state[0] = 0x80;
    state[DIK_SPACE] = 0x80;
    state[DIK_LEFT] = 0x7F;  // every bit but the seventh: not down
    state[255] = 0xFF;
    devices.setKeyState(state);
    EXPECT_TRUE(devices.keyDown(0));
    EXPECT_TRUE(devices.keyDown(DIK_SPACE));
    EXPECT_FALSE(devices.keyDown(DIK_LEFT));
    EXPECT_TRUE(devices.keyDown(255));
    EXPECT_FALSE(devices.keyDown(-1));
    EXPECT_FALSE(devices.keyDown(256));
    // The lowest int, written as a difference because 2147483648 does not fit an int.
    EXPECT_FALSE(devices.keyDown(-2147483647 - 1));
}
