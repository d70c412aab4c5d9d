// SPDX-License-Identifier: GPL-3.0-or-later
// The display controls, counted: switchable or not as the script says.
#include "platform/display_controls.h"
#include "platform/null/null_platform.h"

bool displaySwitchable() { return g_nullPlatform.displaySwitchable; }

void toggleFullscreen() {
    ++g_nullPlatform.fullscreenToggles;
    g_window->fullscreen = !g_window->fullscreen;
}

void setVsync(bool on) { g_nullPlatform.vsyncSet.push_back(on); }
