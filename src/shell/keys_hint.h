// SPDX-License-Identifier: GPL-3.0-or-later
// A desktop player never sees the browser's start screen, which lists the keys: until they
// have opened the options screen once, a line naming F1 shows over the first KEYS_HINT_MS of
// play (the time held still by the pause or the options screen does not count, and the hint
// is not drawn over them). Opening the
// screen keeps options-seen = on, and the hint is never drawn again. Only drawn: the rules,
// and so every recording, are the same with it or without it. With --no-config nothing
// would remember the screen was seen, so the hint is not drawn at all.
#pragma once

#include <cstdint>

constexpr uint32_t KEYS_HINT_MS = 6000;

// Once a frame, with the comforts: draws the hint while it is due.
void drawKeysHintEarlyInPlay();

// The options screen has been opened: kept in the settings the first time (on the desktop).
void optionsScreenSeen();

// Forgets the play the hint has been shown over, as at the program's start.
void resetKeysHint();
