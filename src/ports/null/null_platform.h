// SPDX-License-Identifier: GPL-3.0-or-later
// What a test scripts of the headless platform, and what it reads back of what the game asked
// of it: the message queue, the window, the display controls and the settings kept. The
// clocks (fake_clock.h) and the sounds (sound_recorder.h) have headers of their own; the
// keys are g_input's snapshot, which the test sets.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/gl_window.h"
#include "platform/window_pixels.h"
#include "platform/window_port.h"

struct NullPlatform {
    // The message queue (events_null.cpp). everyPass runs at the start of every pumpMessage,
    // before the queue is looked at: the test moves the clocks, holds keys, queues messages
    // or posts the quit request there.
    std::function<void(int pass)> everyPass;
    int waitingMessages = 0;  // each pump takes one off, as one message handled
    int dispatchedMessages = 0;
    int passes = 0;  // the pumps so far
    // A loop that never takes the quit request would hang its test: the pump of this pass
    // gives the quit request, with the code -1.
    int passLimit = 10000;
    bool quitPosted = false;  // the quit request waits, with quitCode
    int quitCode = 0;
    std::vector<unsigned> waits;  // the timeout of each wait for a message; none comes

    // The window (window_null.cpp), and the keys read outside an update (input_null.cpp),
    // all up without the focus.
    bool focused = true;
    bool minimised = false;
    uint8_t keyPresses[256] = {};  // the presses counted since the last frame (input_null.cpp)
    bool createSucceeds = true;
    bool refuseDisplayMode = false;  // enterFullscreen posts the quit with SETUP_FAILED_EXIT_CODE
    // The display has an 800 x 600 mode: without it the switched display is refused, as
    // refuseDisplayMode refuses it, and the options screen leaves it out.
    bool switchedModeOffered = true;
    WindowKind kindOpened = WindowKind::Windowed;  // the kind asked by the last create
    int usableWidth = 0;  // the screen's usable area; 0 x 0: the platform cannot say
    int usableHeight = 0;
    int windowedWidth = 0;  // the window's size asked by the last create
    int windowedHeight = 0;
    int playerWidth = 0;  // a size the player gives the window, taken at the next swap
    int playerHeight = 0;
    int kills = 0;
    int swaps = 0;
    std::vector<std::string> titles;  // each title given to the window g_window points at

    // The display controls (window_null.cpp).
    bool displaySwitchable = true;
    bool displayKeys = false;  // Alt+Enter and F11 in the keys switch the display, as on the desktop
    int fullscreenToggles = 0;
    std::vector<bool> vsyncSet;  // each setVsync's value
    std::vector<std::string> canvasScalings;  // each scaleCanvasAs's word, as a page would be told

    // The player's folders and the window's pixels (keepsakes_null.cpp): a swap after an ask
    // reads windowPixels.
    std::string dataFolder;
    std::string picturesFolder;
    WindowPixels windowPixels;
    int windowPixelsAsked = 0;
    int windowPixelsTaken = 0;

    // The settings store (settings_store_null.cpp): nothing is read at start; each text the
    // settings would hold after a change, the last one the text the next change is made to.
    std::vector<std::string> savedSettings;

    // The window of a run that does not make its own (a test calling the loop itself).
    GLWindow window;
};

extern NullPlatform g_nullPlatform;

// Points the window's handles at the headless window: made, as create makes it.
void openNullWindow(GLWindow& window);

// Puts the headless platform back to its start, with nothing queued or recorded, both clocks
// at 0 and standing still, the sound on, and points g_window at its own window, created
// 800 x 600 and not full screen.
void resetNullPlatform();
