// SPDX-License-Identifier: GPL-3.0-or-later
// The display's controls for the options screen on SDL: the window toggles as Alt+Enter does
// (window_sdl.cpp), in every display mode.
#include <SDL.h>

#include "platform/display_controls.h"

bool displaySwitchable() { return true; }

void setVsync(bool on) { SDL_GL_SetSwapInterval(on ? 1 : 0); }
