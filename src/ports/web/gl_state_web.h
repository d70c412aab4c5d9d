// SPDX-License-Identifier: GPL-3.0-or-later
// The browser's OpenGL 1.1: the fixed-function state the game draws with (gl_state_web.cpp),
// its quads handed to the batcher (gl_batch_web.h). The bitmap text (text_web.cpp) draws at
// the raster position with the state of the moment.
#pragma once

#include <cstdint>

#include "ports/web/gl_batch_web.h"

// Where the next bitmap goes, in window coordinates, as glRasterPos left it.
struct RasterPosition {
    float x = 0.0f;
    float y = 0.0f;
    float ndcZ = 0.0f;  // the depth its pixels are drawn at, in normalised device coordinates
    bool valid = true;  // false when the position fell outside the view: bitmaps draw nothing
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};  // the current colour when the position was set
};
extern RasterPosition g_rasterPosition;

// The blending and depth test of the moment, with the given fill.
DrawState currentDrawState(Fill fill, uint32_t texture);

// The viewport: x, y, width, height.
void currentViewport(int viewport[4]);
