// SPDX-License-Identifier: GPL-3.0-or-later
// The options screen, on F1 (or a pad's Y) once the intro is over: the settings a player may
// change in the game, and what each key and pad button does. While it is open the game stands
// still as it does under P; each change takes effect at once and is written to the settings
// file. Arrows move and change, Enter or Space changes, F1 or Escape closes; on a touch screen
// a tap on a row selects it, on its value or the < > beside it changes it, the boxes beside
// the title turn the pages and the box in the corner closes the screen. Its rows, their labels and order are those of OPTION_TABLE
// (shell/option_table.h); its footer names the controls of the input last used.
#pragma once

#include <cstdint>
#include <string>

#include "shell/options.h"

struct OptionsScreen {
    bool open = false;
    bool escapeHeld = false;  // closed with Escape: the game waits until it is up, or it would quit
    int row = 0;
    uint8_t keysBefore[256] = {};  // the last frame's keys: a key counts when it goes down
    // A key row waits for the key the player gives it; the keyboard's keys as they were when it
    // began, so that one already down is not taken.
    bool waitingForKey = false;
    uint8_t physicalBefore[256] = {};
    uint32_t padBefore = 0;  // the pad's controls, for a pad's row
};
extern OptionsScreen g_optionsScreen;

// Opens the screen at its first row; keys is the snapshot that asked for it.
void openOptionsScreen(const uint8_t keys[256]);
// While the screen is open, or closed with Escape still down: the game stands still.
bool optionsScreenHolds();
// One frame's keys, and the taps on the picture since the last, while the screen holds the game.
void optionsScreenKeys(const uint8_t keys[256]);
// No key was down at the last frame. A key tapped between two frames reads as down in one
// frame only if a frame follows in which it reads as up: until then the loop may not rest.
bool optionsScreenKeysUp();

// What the row shows as its value, in the game's words.
std::string optionsRowValue(int row);


// The screen shows a page of rows at a time: the settings, the keys, the pad's buttons and the
// row that puts them back, each on a page of its own (more than eight rows share the room, as
// the layout's row step has it); in the large rows of a phone held upright, six a page. The
// first row of the page row is on.
int optionsPageStart(int row);

// The screen over the frame, while it is open.
void drawOptionsScreenIfOpen();
