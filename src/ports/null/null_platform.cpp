// SPDX-License-Identifier: GPL-3.0-or-later
#include "ports/null/null_platform.h"

#include <cstdio>

#include "ports/null/fake_clock.h"
#include "ports/null/sound_recorder.h"

NullPlatform g_nullPlatform;

void resetNullPlatform() {
    // This replaces the embedded window and the everyPass callback along with the counters, so it
    // has to come before the window is named, sized and opened below.
    g_nullPlatform = NullPlatform{};
    setFakeTickCount(0);
    setFakeTimerTime(0);
    setFakeTimerAdvance(0);
    resetSoundRecorder();
    GLWindow& window = g_nullPlatform.window;
    std::snprintf(window.className, sizeof window.className, "Trovenza");
    window.width = FRAME_WIDTH;
    window.height = FRAME_HEIGHT;
    openNullWindow(window);
    g_window = &g_nullPlatform.window;
}
