// SPDX-License-Identifier: GPL-3.0-or-later
// The window's pixels as a buffer swap shows them, for a screenshot: read from the back
// buffer once the frame is on it (scaled onto the window where it is), before the swap.
#pragma once

#include <cstdint>
#include <vector>

struct WindowPixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // width x height, three bytes a pixel, the top row first
};

// The next buffer swap reads the window's pixels.
void askForWindowPixels();

// Drops an ask no swap has answered yet and pixels read but not taken: for a fresh start.
void forgetWindowPixels();

// The pixels the last swap read since they were asked for; false (and pixels untouched) when
// none were read.
bool takeWindowPixels(WindowPixels& pixels);

// For the desktop backends' swap, once the frame is on the back buffer of the given size:
// reads it when asked for (window_pixels.cpp, shared by the backends that draw with OpenGL).
void readWindowPixelsIfAsked(int width, int height);
