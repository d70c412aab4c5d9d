// SPDX-License-Identifier: GPL-3.0-or-later
// The on-screen font, written into source at build time by tools/glyphs (the browser cannot
// be asked for a system font): the glyphs of character codes 32 .. 127, one bit a pixel.
#pragma once

#include <cstdint>

constexpr int FIRST_GLYPH = 32;
constexpr int GLYPH_COUNT = 96;

struct Glyph {
    int32_t width;       // pixels; 0 for a glyph with none, which only moves the text on
    int32_t rows;
    int32_t left;        // from the pen to the bitmap's left edge, pixels
    int32_t top;         // from the baseline up to the bitmap's top row, pixels
    int32_t advance64;   // how far the pen moves on, in 64ths of a pixel
    uint32_t offset;     // of the first row in glyphBits: rows top first, (width + 7) / 8 bytes each
};

extern const Glyph glyphs[GLYPH_COUNT];
extern const unsigned char glyphBits[];
