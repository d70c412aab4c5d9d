// SPDX-License-Identifier: GPL-3.0-or-later
// The player's own pad buttons: for each action of the key map (input/key_map.h), the pad's
// controls that hold it. The pad's map gives the keys the rules read, as PAD_KEYS does by
// default, so recordings keep the same keys whatever the map. Up and down on the d-pad are no
// action's (they move through the options screen), and the options action always keeps a
// control, so no map locks a player with a pad out of the options screen.
#pragma once

#include <cstdint>
#include <string>

#include "input/key_map.h"
#include "input/pad_keys.h"

// The key each action's controls hold: the keyboard's, except that the pad's Start holds
// Pause, as it always has.
constexpr uint8_t PAD_ACTION_KEYS[KEY_ACTION_COUNT] = {DIK_LEFT, DIK_RIGHT, DIK_A, DIK_SPACE,
                                                       DIK_PAUSE, DIK_M, DIK_V, DIK_F1};

struct PadMap {
    uint32_t controls[KEY_ACTION_COUNT];  // any of them held holds the action
};

// PAD_KEYS: the sound has no button.
PadMap defaultPadMap();
extern PadMap g_padMap;

// The controls by name, as the settings keep them: "south", "east", "west", "north",
// "left-shoulder", "right-shoulder", "back", "start", and "left" and "right" for the d-pad's
// and the stick's sides together. A set is written with "+" between names, none as "none".
std::string padControlsName(uint32_t controls);
// The controls named, or false for a name that is none of them (up and down among them).
bool padControlsNamed(const std::string& text, uint32_t& controls);

// The controls as the options screen shows them: the buttons by the letters most pads print on
// them (A, B, X, Y, LB, RB, Back, Start), the d-pad's and the stick's sides as < and >, joined
// with ", "; "-" for none.
std::string padControlsShown(uint32_t controls);

// The named control (one of padControlsName's) that went down in now and not in before, or 0.
uint32_t padControlPressed(uint32_t before, uint32_t now);

// Gives action the controls (none: no button); an action that held any of them loses those
// and, if that leaves it none, takes this one's old controls in exchange. False, the map
// unchanged, for controls that are not the pad's actions' (up, down) or a change that leaves
// the options action without a control.
bool assignPadControls(PadMap& map, int action, uint32_t controls);
