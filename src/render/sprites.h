// SPDX-License-Identifier: GPL-3.0-or-later
// Every picture of the game as a textured quad: the masked sprites, whose mask is
// multiplied into the frame and whose picture is then added over it, and the three
// pictures that cover the screen.
#pragma once

#include <cstdint>

// A 100 x 100 sprite anchored at (x, y): upright it extends right and up from the anchor,
// flipped it is turned 180 degrees about it and extends left and down. Returns with
// blending off and depth testing on, whatever was set before.
void drawMaskedSprite(uint32_t maskTexture, uint32_t pictureTexture, float x, float y, bool flipped);
// The same with a 25 x 25 quad, for the shots.
void drawMaskedShot(uint32_t maskTexture, uint32_t pictureTexture, float x, float y, bool flipped);

// These bind their picture and draw; they change nothing else.
void drawBackground();
void drawTitleScreen();
void drawGameOverScreen();
