// The parts of OpenGL 1.1 that the browser's GL emulation leaves out and the game uses:
// the raster position with its colour, the attribute stack, and the names of display lists
// (never filled). The bitmap text
// (text_web.cpp) draws at the raster position.
#pragma once

#include <GL/gl.h>

// Where the next bitmap goes, in window coordinates, as glRasterPos left it.
struct RasterPosition {
    float x = 0.0f;
    float y = 0.0f;
    float ndcZ = 0.0f;  // the depth its pixels are drawn at, in normalised device coordinates
    bool valid = true;  // false when the position fell outside the view: bitmaps draw nothing
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};  // the current colour when the position was set
};
extern RasterPosition g_rasterPosition;

// The current colour, as the GL emulation keeps it.
void currentColour(float colour[4]);
// Whether texturing is on for the (only) texture unit the game uses.
bool textureEnabled();
// The matrix glMatrixMode last selected: GL_MODELVIEW, GL_PROJECTION or GL_TEXTURE.
GLenum currentMatrixMode();
