// SPDX-License-Identifier: GPL-3.0-or-later
// The player's keys: their names, an action given a key (swapping), and the physical
// snapshot turned into the keys the rules read.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "input/key_map.h"
#include "input/pad_map.h"

namespace {

std::vector<int> mapped(const KeyMap& map, std::initializer_list<int> held) {
    uint8_t in[256] = {};
    for (int code : held) in[code] = 0x80;
    uint8_t out[256];
    applyKeyMap(map, in, out);
    std::vector<int> down;
    for (int code = 0; code < 256; ++code)
        if (keyDownIn(out, code)) down.push_back(code);
    return down;
}

TEST(KeyMap, NamesReadBackAsTheirKeys) {
    int named = 0;
    for (int code = 0; code < 256; ++code) {
        const char* name = keyName(static_cast<uint8_t>(code));
        if (name == nullptr) continue;
        ++named;
        EXPECT_EQ(keyNamed(name), code) << name;
    }
    EXPECT_GT(named, 100);  // the whole main block, the function keys, the arrows and the keypad
    const struct {
        const char* name;
        int code;
    } cases[] = {
        {"Space", DIK_SPACE}, {"space", DIK_SPACE}, {"LeftCtrl", 0x1D}, {"Left", DIK_LEFT}, {"a", DIK_A},
        {"F2", 0x3C}, {"Num0", 0x52}, {"1", DIK_1}, {"", 0}, {"Spac", 0}, {"Space ", 0}, {"Bogus", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(keyNamed(c.name), c.code) << c.name;
    EXPECT_EQ(keyNamed(nullptr), 0);
    EXPECT_EQ(keyName(0), nullptr);
}

TEST(KeyMap, TheDefaultLeavesEverySnapshotAsItIs) {
    const KeyMap map = defaultKeyMap();
    EXPECT_TRUE(isDefaultKeyMap(map));
    for (int code = 1; code < 256; ++code) EXPECT_EQ(mapped(map, {code}), std::vector<int>{code}) << code;
    EXPECT_EQ(mapped(map, {DIK_LEFT, DIK_SPACE, DIK_A}), (std::vector<int>{DIK_A, DIK_SPACE, DIK_LEFT}));
}

TEST(KeyMap, AKeyTakenFromAnotherActionSwaps) {
    KeyMap map = defaultKeyMap();
    ASSERT_TRUE(assignKey(map, ACTION_FIRE, DIK_A));
    EXPECT_EQ(map.keys[ACTION_FIRE], DIK_A);
    EXPECT_EQ(map.keys[ACTION_BOOST], DIK_SPACE);
    EXPECT_EQ(mapped(map, {DIK_A}), std::vector<int>{DIK_SPACE});
    EXPECT_EQ(mapped(map, {DIK_SPACE}), std::vector<int>{DIK_A});

    // A key no action had: the action's old key does nothing any more, the new one is the
    // action's alone.
    ASSERT_TRUE(assignKey(map, ACTION_LEFT, 0x1D));  // LeftCtrl
    EXPECT_EQ(mapped(map, {0x1D}), std::vector<int>{DIK_LEFT});
    EXPECT_EQ(mapped(map, {DIK_LEFT}), std::vector<int>{});
    // Keys no action has, the level digits and Escape among them, stay as they are.
    EXPECT_EQ(mapped(map, {DIK_1, DIK_ESCAPE, DIK_UP}), (std::vector<int>{DIK_ESCAPE, DIK_1, DIK_UP}));

    map = defaultKeyMap();  // the options screen's row that puts every key back
    EXPECT_TRUE(isDefaultKeyMap(map));
}

// No map can lock a player out: Escape quits and F1 opens the options screen whatever it holds.
TEST(KeyMap, EscapeAndF1AreNoActionsKeys) {
    for (int action = 0; action < KEY_ACTION_COUNT; ++action) {
        KeyMap map = defaultKeyMap();
        EXPECT_FALSE(assignKey(map, action, DIK_ESCAPE)) << action;
        EXPECT_EQ(assignKey(map, action, DIK_F1), action == ACTION_OPTIONS) << action;  // its own
        EXPECT_FALSE(assignKey(map, action, 0)) << action;     // no key
        EXPECT_FALSE(assignKey(map, action, 0xFF)) << action;  // a code without a name
        EXPECT_TRUE(isDefaultKeyMap(map)) << action;
    }
    KeyMap map = defaultKeyMap();
    EXPECT_FALSE(assignKey(map, -1, 0x2C)) << "out of range";
    EXPECT_FALSE(assignKey(map, KEY_ACTION_COUNT, 0x2C));
    // The options action may not hand F1 to the action whose key it takes.
    EXPECT_FALSE(assignKey(map, ACTION_OPTIONS, DIK_SPACE));
    EXPECT_TRUE(isDefaultKeyMap(map));

    // On another key, F1 still opens the screen, and Escape still quits.
    ASSERT_TRUE(assignKey(map, ACTION_OPTIONS, 0x18));  // O
    EXPECT_EQ(mapped(map, {0x18}), std::vector<int>{DIK_F1});
    EXPECT_EQ(mapped(map, {DIK_F1}), std::vector<int>{DIK_F1});
    EXPECT_EQ(mapped(map, {DIK_ESCAPE}), std::vector<int>{DIK_ESCAPE});
    // Taken back by its own row.
    EXPECT_TRUE(assignKey(map, ACTION_OPTIONS, DIK_F1));
    EXPECT_TRUE(isDefaultKeyMap(map));
}

std::vector<int> padKeys(uint32_t held) {
    uint8_t keys[256] = {};
    padControlKeys(held, keys);
    std::vector<int> down;
    for (int code = 0; code < 256; ++code)
        if (keyDownIn(keys, code)) down.push_back(code);
    return down;
}

TEST(PadMap, ControlsByTheirNames) {
    const struct {
        const char* text;
        bool good;
        uint32_t controls;
    } cases[] = {
        {"south", true, PAD_CONTROL_SOUTH},
        {"east", true, PAD_CONTROL_EAST},
        {"left", true, PAD_CONTROL_LEFT | PAD_CONTROL_STICK_LEFT},
        {"west+left-shoulder+right-shoulder", true,
         PAD_CONTROL_WEST | PAD_CONTROL_LEFT_SHOULDER | PAD_CONTROL_RIGHT_SHOULDER},
        {"none", true, 0},
        {"up", false, 0},  // the options screen's, no action's
        {"down", false, 0},
        {"", false, 0},
        {"south+", false, 0},
        {"South", false, 0},
        {"a", false, 0},
    };
    for (const auto& c : cases) {
        uint32_t controls = 12345;
        EXPECT_EQ(padControlsNamed(c.text, controls), c.good) << c.text;
        if (!c.good) continue;
        EXPECT_EQ(controls, c.controls) << c.text;
        EXPECT_EQ(padControlsName(controls), c.text) << c.text;
    }
}

// As the options screen shows them: the letters pads print, the default's boost as the lists
// always wrote it.
TEST(PadMap, ControlsAsTheScreenShowsThem) {
    const struct {
        uint32_t controls;
        const char* shown;
    } cases[] = {
        {PAD_CONTROL_SOUTH, "A"},
        {PAD_CONTROL_EAST, "B"},
        {PAD_CONTROL_WEST | PAD_CONTROL_LEFT_SHOULDER | PAD_CONTROL_RIGHT_SHOULDER, "X, LB, RB"},
        {PAD_CONTROL_LEFT | PAD_CONTROL_STICK_LEFT, "<"},
        {0, "-"},
    };
    for (const auto& c : cases) EXPECT_EQ(padControlsShown(c.controls), c.shown) << c.shown;
}

// By default each control holds the key PAD_KEYS gives it; given other controls, the actions
// follow them and up and down stay the options screen's.
TEST(PadMap, TheActionsFollowTheirControls) {
    g_padMap = defaultPadMap();
    for (uint32_t bit = 1; bit <= PAD_CONTROL_EAST; bit <<= 1) {
        std::vector<int> expected;
        for (int code = 0; code < 256; ++code)
            for (const PadKey& padKey : PAD_KEYS)
                if (padKey.key == code && (padKey.controls & bit) != 0) expected.push_back(code);
        EXPECT_EQ(padKeys(bit), expected) << bit;
    }

    ASSERT_TRUE(assignPadControls(g_padMap, ACTION_FIRE, PAD_CONTROL_EAST));
    EXPECT_EQ(padKeys(PAD_CONTROL_EAST), std::vector<int>{DIK_SPACE});
    EXPECT_EQ(padKeys(PAD_CONTROL_SOUTH), std::vector<int>{});
    // South taken by the boost: the fire, left with none, takes the boost's old buttons.
    ASSERT_TRUE(assignPadControls(g_padMap, ACTION_FIRE, PAD_CONTROL_SOUTH));
    ASSERT_TRUE(assignPadControls(g_padMap, ACTION_BOOST, PAD_CONTROL_SOUTH));
    EXPECT_EQ(padKeys(PAD_CONTROL_SOUTH), std::vector<int>{DIK_A});
    EXPECT_EQ(padKeys(PAD_CONTROL_LEFT_SHOULDER), std::vector<int>{DIK_SPACE});
    EXPECT_FALSE(assignPadControls(g_padMap, ACTION_PAUSE, PAD_CONTROL_UP | PAD_CONTROL_SOUTH));
    ASSERT_TRUE(assignPadControls(g_padMap, ACTION_LEFT, PAD_CONTROL_NORTH));  // the options: left's old
    EXPECT_EQ(padKeys(PAD_CONTROL_NORTH), std::vector<int>{DIK_LEFT});
    EXPECT_EQ(padKeys(PAD_CONTROL_STICK_LEFT), std::vector<int>{DIK_F1});
    EXPECT_EQ(padKeys(PAD_CONTROL_UP), std::vector<int>{DIK_UP});
    g_padMap = defaultPadMap();
}

// No pad map leaves the options screen without a button.
TEST(PadMap, TheOptionsAlwaysKeepAButton) {
    PadMap map = defaultPadMap();
    EXPECT_FALSE(assignPadControls(map, ACTION_OPTIONS, 0));
    EXPECT_FALSE(assignPadControls(map, ACTION_MUTE, PAD_CONTROL_NORTH));  // would hand it the sound's none
    EXPECT_FALSE(assignPadControls(map, -1, PAD_CONTROL_EAST));
    EXPECT_FALSE(assignPadControls(map, KEY_ACTION_COUNT, PAD_CONTROL_EAST));
    const PadMap byDefault = defaultPadMap();
    EXPECT_EQ(std::vector<uint32_t>(map.controls, map.controls + KEY_ACTION_COUNT),
              std::vector<uint32_t>(byDefault.controls, byDefault.controls + KEY_ACTION_COUNT));
    EXPECT_TRUE(assignPadControls(map, ACTION_MUTE, PAD_CONTROL_EAST));
    EXPECT_TRUE(assignPadControls(map, ACTION_MUTE, 0));  // none again
    EXPECT_EQ(padControlPressed(PAD_CONTROL_SOUTH, PAD_CONTROL_SOUTH | PAD_CONTROL_STICK_LEFT),
              PAD_CONTROL_LEFT | PAD_CONTROL_STICK_LEFT);
    EXPECT_EQ(padControlPressed(0, PAD_CONTROL_UP), 0u);
}

}  // namespace
