// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "input/input_devices.h"
#include "input/input_used.h"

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

// The kind of input last used: a key newly down in a device's snapshot names its kind; one
// held on, or let go, names nothing.
TEST(InputUsed, ASnapshotsNewKeyNamesItsKind) {
    g_inputUsed = InputUsed{};
    uint8_t before[256] = {};
    uint8_t now[256] = {};
    now[DIK_SPACE] = 0x80;
    inputUsedIfPressed(InputKind::Pad, now, before);
    EXPECT_EQ(g_inputUsed.last, InputKind::Pad);
    EXPECT_EQ(before[DIK_SPACE], 0x80) << "the snapshot is kept for the next read";
    inputUsed(InputKind::Keys);
    inputUsedIfPressed(InputKind::Pad, now, before);  // held on
    now[DIK_SPACE] = 0;
    inputUsedIfPressed(InputKind::Pad, now, before);  // let go
    now[DIK_LEFT] = 0x7F;                             // every bit but the seventh: not down
    inputUsedIfPressed(InputKind::Pad, now, before);
    EXPECT_EQ(g_inputUsed.last, InputKind::Keys);
    now[DIK_SPACE] = 0x80;
    inputUsedIfPressed(InputKind::Pad, now, before);  // down again
    EXPECT_EQ(g_inputUsed.last, InputKind::Pad);
    g_inputUsed = InputUsed{};
}

// Taps are touches, taken in their order, eight at most between two takes, the rest let go.
TEST(InputUsed, TapsTakenInOrderEightAtMost) {
    g_inputUsed = InputUsed{};
    FrameTap taps[MAX_FRAME_TAPS];
    EXPECT_EQ(takeFrameTaps(taps), 0);
    for (int i = 0; i < 11; ++i) frameTapped(static_cast<float>(i), 600.0f - static_cast<float>(i));
    EXPECT_EQ(g_inputUsed.last, InputKind::Touch);
    ASSERT_EQ(takeFrameTaps(taps), MAX_FRAME_TAPS);
    for (int i = 0; i < MAX_FRAME_TAPS; ++i) {
        EXPECT_EQ(taps[i].x, static_cast<float>(i));
        EXPECT_EQ(taps[i].y, 600.0f - static_cast<float>(i));
    }
    EXPECT_EQ(takeFrameTaps(taps), 0) << "taken once";
    g_inputUsed = InputUsed{};
}
