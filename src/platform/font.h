// SPDX-License-Identifier: GPL-3.0-or-later
// The platform's glyph maker for the on-screen text.
#pragma once

#include <cstddef>
#include <cstdint>

// Makes the glyphs of character codes 32 .. 127 in a bold "Courier New" whose characters are
// 20 pixels high: on Windows into the display lists firstList .. firstList + 95, elsewhere
// kept by the backend (the lists stay empty). deviceContext is the window's, for the backends
// that draw glyphs through it. Nothing is reported on failure: a glyph that could not be
// made draws nothing.
void buildGlyphs(void* deviceContext, uint32_t firstList);

// Draws the length bytes of text at the current raster position, each glyph as a bitmap in
// the raster colour, moving the position right by the glyph's advance; a glyph with no
// pixels (the space) still moves it, a byte with no glyph does nothing. The caller's list
// base and pixel-store state are kept.
void printGlyphs(uint32_t firstList, const char* text, std::size_t length);

// Where a backend can look its font up ahead (Linux: fontconfig, on a thread of its own),
// starts doing so; the next buildGlyphs takes the answer. The SDL program calls it at
// start-up, before the window is made.
void startFindingFont();
