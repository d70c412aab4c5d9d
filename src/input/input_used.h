// SPDX-License-Identifier: GPL-3.0-or-later
// What the options screen knows of the player's hands: the kind of device that last pressed
// something (its footer names that one's controls), and the taps a touch screen made on the
// picture (they select and change its rows). Each backend tells of the presses its devices
// see; only the browser's page has taps to tell.
#pragma once

#include <cstdint>

enum class InputKind : uint8_t {
    Keys,   // the keyboard: what every run starts with
    Pad,    // a gamepad's buttons or stick
    Touch,  // the page's buttons or a finger on the picture
};

// A tap in the frame's units: 800 x 600, x from the left, y up from the bottom.
struct FrameTap {
    float x;
    float y;
};

// The taps a frame can take: more between two frames than fingers can make are let go.
constexpr int MAX_FRAME_TAPS = 8;

struct InputUsed {
    InputKind last = InputKind::Keys;
    FrameTap taps[MAX_FRAME_TAPS] = {};
    int tapCount = 0;
    // The page shows the picture on a touch screen held upright, so narrow that a finger
    // needs the options screen's large rows.
    bool upright = false;
};
extern InputUsed g_inputUsed;

// A device of this kind pressed a key or a button.
void inputUsed(InputKind kind);
// As inputUsed, when a key is down in now that was not in before; before then becomes now.
// For devices read as snapshots, whose presses are told by their change.
void inputUsedIfPressed(InputKind kind, const uint8_t now[256], uint8_t before[256]);

// A finger on the picture: a touch, kept for the next frame's read (whoever reads it finds
// what is there: a tap off the frame is on nothing).
void frameTapped(float x, float y);
// The taps since the last take, oldest first, into taps; how many there were.
int takeFrameTaps(FrameTap taps[MAX_FRAME_TAPS]);
