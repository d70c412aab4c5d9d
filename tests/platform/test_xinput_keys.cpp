// SPDX-License-Identifier: GPL-3.0-or-later
// An XInput pad's state as the keys it stands for: the same mapping as the SDL build's pads.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "input/key_codes.h"
#include "input/pad_map.h"
#include "ports/win32/xinput_keys.h"

namespace {

// Feeds pad states to padKeys and compares the set of key codes that come out with the expected
// set, so an extra key fails a case just as a missing one does. The helper starts from a cleared
// 256-byte snapshot and expects each byte to end as 0x80 or 0. The mapping follows the shared
// g_padMap, which the last test changes and then puts back to the default.
std::set<int> keysHeld(uint16_t buttons, int16_t stickX) {
    uint8_t keys[256] = {};
    padKeys(buttons, stickX, keys);
    std::set<int> held;
    for (int code = 0; code < 256; ++code) {
        if (keys[code] == 0x80) held.insert(code);
        else EXPECT_EQ(keys[code], 0) << "key " << code;
    }
    return held;
}

TEST(XInputKeys, PadStateToKeys) {
    const struct {
        const char* what;
        uint16_t buttons;
        int16_t stickX;
        std::set<int> keys;
    } cases[] = {
        {"nothing held", 0, 0, {}},
        {"D-pad left", PAD_DPAD_LEFT, 0, {DIK_LEFT}},
        {"D-pad right", PAD_DPAD_RIGHT, 0, {DIK_RIGHT}},
        {"A fires", PAD_A, 0, {DIK_SPACE}},
        {"X boosts", PAD_X, 0, {DIK_A}},
        {"left shoulder boosts", PAD_LEFT_SHOULDER, 0, {DIK_A}},
        {"right shoulder boosts", PAD_RIGHT_SHOULDER, 0, {DIK_A}},
        {"Start pauses", PAD_START, 0, {DIK_PAUSE}},
        {"Back plays on", PAD_BACK, 0, {DIK_V}},
        {"D-pad up and down move through the options screen", PAD_DPAD_UP | PAD_DPAD_DOWN, 0, {DIK_UP, DIK_DOWN}},
        {"Y opens the options screen", PAD_Y, 0, {DIK_F1}},
        {"B and the sticks' buttons stand for nothing", 0x2000 | 0x00C0, 0, {}},
        {"stick inside its dead zone, left", 0, -PAD_STICK_DEAD_ZONE, {}},
        {"stick inside its dead zone, right", 0, PAD_STICK_DEAD_ZONE, {}},
        {"stick just past the dead zone, left", 0, -PAD_STICK_DEAD_ZONE - 1, {DIK_LEFT}},
        {"stick just past the dead zone, right", 0, PAD_STICK_DEAD_ZONE + 1, {DIK_RIGHT}},
        {"stick fully left", 0, -32768, {DIK_LEFT}},
        {"stick fully right", 0, 32767, {DIK_RIGHT}},
        {"boosted move right while firing", PAD_DPAD_RIGHT | PAD_A | PAD_RIGHT_SHOULDER, 0,
         {DIK_RIGHT, DIK_SPACE, DIK_A}},
        {"D-pad left against the stick right: both held, as two keys would be", PAD_DPAD_LEFT, 20000,
         {DIK_LEFT, DIK_RIGHT}},
    };
    for (const auto& c : cases) EXPECT_EQ(keysHeld(c.buttons, c.stickX), c.keys) << c.what;
}

// The snapshot is not cleared between the two writes: padKeys adds the pad's keys to those already
// held, so Escape must survive beside the Space that A gives.
TEST(XInputKeys, KeysAlreadyHeldStay) {
    uint8_t keys[256] = {};
    keys[DIK_ESCAPE] = 0x80;
    padKeys(PAD_A, 0, keys);
    EXPECT_EQ(keys[DIK_ESCAPE], 0x80);
    EXPECT_EQ(keys[DIK_SPACE], 0x80);
}

}  // namespace

// B, by its place east, is what the player's pad map gives it.
TEST(XInputKeys, ThePlayersButtons) {
    // Fire moves to B instead of being on both buttons: B now gives Space and A gives nothing.
    ASSERT_TRUE(assignPadControls(g_padMap, ACTION_FIRE, PAD_CONTROL_EAST));
    EXPECT_EQ(keysHeld(PAD_B, 0), std::set<int>{DIK_SPACE});
    EXPECT_EQ(keysHeld(PAD_A, 0), std::set<int>{});
    // The map is shared by the whole test program, so the default goes back for later tests. A
    // failed EXPECT above does not end the test, so this line is still reached.
    g_padMap = defaultPadMap();
}
