// SPDX-License-Identifier: GPL-3.0-or-later
// The display's controls for the options screen on Windows: the window toggles as Alt+Enter
// does (gl_window_win32.cpp), except where the display was switched to 800 x 600; the swap
// interval goes through the driver's WGL_EXT_swap_control where it has one.
#include <windows.h>

#include "platform/display_controls.h"
#include "shell/options.h"

bool displaySwitchable() { return g_options.display != DisplayMode::ModeSwitch; }

void setVsync(bool on) {
    using SwapInterval = BOOL(WINAPI*)(int);
    const auto set = reinterpret_cast<SwapInterval>(reinterpret_cast<void*>(wglGetProcAddress("wglSwapIntervalEXT")));
    if (set != nullptr) set(on ? 1 : 0);
}
