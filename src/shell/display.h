// SPDX-License-Identifier: GPL-3.0-or-later
// The display, decided once for every platform: a window or full screen, the frame scaled to
// the screen or the display switched to 800 x 600, the window's size and the display's kind
// kept for the next run, and Alt+Enter and F11. The window's own mechanisms are each
// platform's (platform/window_port.h); GLWindow's create, swapBuffers and kill are here, and
// so are display_controls.h's functions.
#pragma once

#include <cstdint>

// Alt+Enter or F11 just pressed in this key snapshot switches between a window and full
// screen; held, it switches once. Read with the frame's other keys, as P and M are.
void displayKeys(const uint8_t keys[256]);
// Whether an Enter in this snapshot goes with Alt (held now, or in the last snapshot the
// display read), and so is the display's, not another screen's.
bool altGoesWithEnter(const uint8_t keys[256]);

// Forgets the display keys held and the window size kept: for a fresh start.
void resetDisplayState();
