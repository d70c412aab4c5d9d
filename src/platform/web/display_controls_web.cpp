// SPDX-License-Identifier: GPL-3.0-or-later
// The browser's page keeps its own full screen and always waits for the display's refresh
// (PLATFORM_FACTS.displayInGame is false): the game changes neither.
#include "platform/display_controls.h"

bool displaySwitchable() { return false; }
void toggleFullscreen() {}
void setVsync(bool) {}
