// SPDX-License-Identifier: GPL-3.0-or-later
// What the shell asks of OpenGL around the scene: the state fixed at start-up, the start of
// each frame, and the pause's text.
#pragma once

// The projection comes from the window's resize, blending is set per sprite and the intro
// changes the clear colour: only the white clear colour and texturing are fixed here.
void initGL();

// Clears the colour and depth buffers and resets the model-view matrix.
void clearFrame();

// The paused frame (paused_frame.cpp). Dimmed: the picture under it dimmed, and "PAUSA" in
// white below the middle, where no text of the game's pictures lies (the game-over picture's
// "GAME OVER" and "Pulsa V" are above it). Not dimmed: "PAUSA" in white at the middle over the
// picture as it is. Texturing, depth testing and blending as they were, and the colour and
// raster position of the frame kept: the scene relies on the state it left in the previous
// frame.
void drawPausedText(bool dimmed);
