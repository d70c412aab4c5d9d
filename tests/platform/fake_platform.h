// SPDX-License-Identifier: GPL-3.0-or-later
// A scripted platform for the shell's tests: a message queue the test fills, a window that
// records what is asked of it and a scene that records each frame it is asked to draw.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/gl_window.h"

struct DrawnFrame {
    unsigned tick;
    float playerX;
};

struct FakePlatform {
    // Runs at the start of every pass of the loop, before the queue is looked at: the test
    // moves the clocks, holds keys, queues messages or posts the quit request here.
    std::function<void(int pass)> everyPass;
    int waitingMessages = 0;
    int dispatchedMessages = 0;
    int passes = 0;

    bool focused = true;  // the window's focus
    bool minimised = false;
    std::vector<unsigned> waits;  // the timeout of each wait for a message; none comes
    bool createSucceeds = true;
    bool refuseDisplayMode = false;
    int kills = 0;
    int swaps = 0;
    bool texturesLoaded = false;

    // The options screen's display controls, and what was drawn over the frames.
    bool displaySwitchable = true;
    int fullscreenToggles = 0;
    std::vector<bool> vsyncSet;
    int optionsScreensDrawn = 0;
    int soundOffMarksDrawn = 0;
    std::vector<std::string> savedSettings;  // each text the settings file was given

    std::vector<DrawnFrame> frames;
    std::vector<std::string> titles;
};

extern FakePlatform fake;

// Puts the fake, the world and the window back to a fresh start; the window is created.
void resetFakePlatform();
