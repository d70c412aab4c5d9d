// SPDX-License-Identifier: GPL-3.0-or-later
// The player's own keys: for each action the rules and comforts read (a logical key of the
// snapshot), the key of the keyboard that holds it. The map is applied to each read of the
// keyboard, so the snapshot, and every recording made of it, holds the logical keys whatever
// the map: a recording replays to the same world under any map.
//
// Escape and F1 are never remapped and no action takes them: Escape always quits and F1
// always opens the options screen, so no map can lock a player out.
#pragma once

#include <cstdint>
#include <string>

#include "input/key_codes.h"

// The actions, in this order; each is the key the rules and comforts read for it, which is also
// its default. Their settings and rows are OPTION_TABLE's (shell/option_table.cpp).
enum KeyActionIndex {
    ACTION_LEFT, ACTION_RIGHT, ACTION_BOOST, ACTION_FIRE, ACTION_PAUSE, ACTION_MUTE, ACTION_CONTINUE, ACTION_OPTIONS
};
constexpr int KEY_ACTION_COUNT = 8;
constexpr uint8_t KEY_ACTIONS[KEY_ACTION_COUNT] = {DIK_LEFT, DIK_RIGHT, DIK_A, DIK_SPACE, DIK_P, DIK_M, DIK_V, DIK_F1};

struct KeyMap {
    uint8_t keys[KEY_ACTION_COUNT];  // the physical key of each action of KEY_ACTIONS
};

// Every action on its own key.
KeyMap defaultKeyMap();
bool isDefaultKeyMap(const KeyMap& map);

// The map the keyboard's reads apply; the default until the settings give another.
extern KeyMap g_keyMap;

// A stable, readable name for a key code ("Space", "Left", "A", "LeftCtrl"); null for a code
// without a name, which no action can take.
const char* keyName(uint8_t code);
// The code of a named key (case as keyName writes it, letters in either case); 0 for none.
uint8_t keyNamed(const char* name);

// Escape and F1, and the codes without a name, are no action's.
bool keyAssignable(uint8_t code);

// Gives action the key code; an action that held it takes this one's old key in exchange.
// False, the map unchanged, for a code keyAssignable refuses or an action out of range.
bool assignKey(KeyMap& map, int action, uint8_t code);

// The logical snapshot of a physical one: each action's logical key down when its key is,
// a key some action took but that is no action's own counts as up, and every other key, Escape
// and F1 among them, as it is. F1 also opens the options screen when the options action has
// another key. With the default map, out equals in.
void applyKeyMap(const KeyMap& map, const uint8_t in[256], uint8_t out[256]);
