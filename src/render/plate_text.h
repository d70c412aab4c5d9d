// SPDX-License-Identifier: GPL-3.0-or-later
// A line of the game's font on a black plate, so that it reads over any picture: the level
// display's lines and the keys hint.
#pragma once

// The plate reaches 4 units past the glyphs at either end, 6 below the baseline and 18 above
// it. Texturing, depth testing and blending are the caller's to switch off (and back).
void plateText(float left, float baseline, float red, float green, float blue, const char* text);
