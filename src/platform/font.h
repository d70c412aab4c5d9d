// The platform's glyph maker for the on-screen text.
#pragma once

#include <cstdint>

// Fills the display lists firstList .. firstList + 95 with the glyphs of character codes
// 32 .. 127 in a bold "Courier New" whose characters are 20 pixels high. Each list draws its
// glyph as a bitmap at the current raster position and moves the position right by the
// glyph's advance; a glyph with no pixels (the space) still moves it. deviceContext is the
// window's, for the backends that draw glyphs through it. Nothing is reported on failure:
// lists that could not be filled stay empty.
void buildGlyphLists(void* deviceContext, uint32_t firstList);

// Where a backend can look its font up ahead (Linux: fontconfig, on a thread of its own),
// starts doing so; the next buildGlyphLists takes the answer. The SDL program calls it at
// start-up, before the window is made.
void startFindingFont();
