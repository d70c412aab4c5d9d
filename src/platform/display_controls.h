// SPDX-License-Identifier: GPL-3.0-or-later
// What the player may change about the display while the game runs (the options screen), on
// the desktop platforms; the browser's page keeps its own full screen and always waits for
// the display's refresh.
#pragma once

// Whether the game may switch its window between a window and full screen itself.
bool displaySwitchable();
// Between a window and full screen, as Alt+Enter or F11 does; the change is written to the
// settings file there.
void toggleFullscreen();
// From the next buffer swap on, waits for the display's refresh (true) or not.
void setVsync(bool on);
