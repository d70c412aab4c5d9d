// SPDX-License-Identifier: GPL-3.0-or-later
// The picture, for the shell's tests, which link no OpenGL: the render functions the shell
// calls, each recording what it was asked to draw instead of drawing it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "input/input_used.h"

struct DrawnFrame {
    unsigned tick;
    float playerX;
};

struct SceneRecorder {
    std::vector<DrawnFrame> frames;  // each drawScene: the tick count and the player's x
    bool texturesLoaded = false;
    int optionsScreensDrawn = 0;
    // The last options screen drawn, a line a row: "label: value", "> " before the selected one.
    std::vector<std::string> optionsScreenLines;
    InputKind optionsScreenInput = InputKind::Keys;  // the input its footer was for
    bool optionsScreenLarge = false;                 // in the large rows of a phone held upright
    int soundOffMarksDrawn = 0;
    int keysHintsDrawn = 0;
    std::vector<bool> pausedFrames;  // each paused frame drawn: true where dimmed
    // Each level display drawn: the level, and the level the cleared mark names (0: none).
    std::vector<std::pair<int, int>> levelDisplays;
};

extern SceneRecorder scene;

void resetSceneRecorder();
