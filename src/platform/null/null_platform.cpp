// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/null/null_platform.h"

#include "platform/null/fake_clock.h"
#include "platform/null/sound_recorder.h"

// Holds the headless platform's shared state and puts it, the clocks and the sounds back to their
// start.
NullPlatform g_nullPlatform;

void resetNullPlatform() {
    g_nullPlatform = NullPlatform{};
    setFakeTickCount(0);
    setFakeTimerTime(0);
    setFakeTimerAdvance(0);
    resetSoundRecorder();
    // After the assignment above, which would wipe the window's size and handles.
    g_nullPlatform.window.create("Trovenza", FRAME_WIDTH, FRAME_HEIGHT, 16, false);
    g_window = &g_nullPlatform.window;
}
