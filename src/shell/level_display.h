// SPDX-License-Identifier: GPL-3.0-or-later
// With --level-display (or the options screen's row): the level being played, out of 10, in
// a corner, and for LEVEL_MARK_MS of play after a formation is cleared a mark naming the
// level cleared. The rules are not touched; off, nothing is drawn.
#pragma once

#include <cstdint>

constexpr uint32_t LEVEL_MARK_MS = 3000;

// Once a frame, after the scene and before the pause's dimming: watches the world for a
// cleared formation (the level number going up, or the last alien of a formation gone, as at
// level 10, after which no level follows) and draws the display while the option is on. The
// mark's time runs only while the game does, not while it is paused or under the options
// screen.
void drawLevelDisplayIfOn();

// Forgets what the watch has seen, as the intro of a run does: for a run that starts in play.
void resetLevelDisplay();
