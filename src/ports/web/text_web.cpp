// SPDX-License-Identifier: GPL-3.0-or-later
// The on-screen text in the browser, which has no glBitmap: each glyph is a quad drawn from a
// texture of all the glyphs, at the raster position, in the raster colour and at its depth,
// on exactly the pixels glBitmap would have set, and the position moves on by the glyph's
// advance.
// The glyphs are the Linux build's (glyphs.h); the shell's printText formats the text.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "platform/font.h"
#include "ports/web/gl_state_web.h"
#include "ports/web/glyphs.h"
#include "ports/web/webgl.h"

namespace {

// Every glyph in one texture, a cell each, so that a character is one quad drawn from it.
constexpr int ATLAS_COLUMNS = 16;
GLuint atlas = 0;
int atlasWidth = 1, atlasHeight = 1;
int cellWidth = 1, cellHeight = 1;

void cellOf(int index, int& x, int& y) {
    x = (index % ATLAS_COLUMNS) * cellWidth;
    y = (index / ATLAS_COLUMNS) * cellHeight;
}

}  // namespace

// The glyphs are compiled into the program: they are laid out into their texture, one byte a
// pixel (255 where the glyph is set), rows top first.
void buildGlyphs(void*, uint32_t) {
    for (int i = 0; i < GLYPH_COUNT; ++i) {
        cellWidth = std::max(cellWidth, glyphs[i].width + 1);
        cellHeight = std::max(cellHeight, glyphs[i].rows + 1);
    }
    atlasWidth = ATLAS_COLUMNS * cellWidth;
    atlasHeight = (GLYPH_COUNT + ATLAS_COLUMNS - 1) / ATLAS_COLUMNS * cellHeight;
    std::vector<unsigned char> pixels(static_cast<std::size_t>(atlasWidth) * static_cast<std::size_t>(atlasHeight));
    for (int i = 0; i < GLYPH_COUNT; ++i) {
        const Glyph& glyph = glyphs[i];
        const int rowBytes = (glyph.width + 7) / 8;
        int cellX, cellY;
        cellOf(i, cellX, cellY);
        for (int row = 0; row < glyph.rows; ++row) {
            const unsigned char* bits = glyphBits + glyph.offset + static_cast<size_t>(row) * static_cast<size_t>(rowBytes);
            for (int column = 0; column < glyph.width; ++column)
                if (bits[column / 8] & (0x80 >> (column % 8)))
                    pixels[static_cast<std::size_t>(cellY + row) * static_cast<std::size_t>(atlasWidth) +
                           static_cast<std::size_t>(cellX + column)] = 255;
        }
    }
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glGenTextures(1, &atlas);
    glBindTexture(GL_TEXTURE_2D, atlas);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE_WEBGL);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE_WEBGL);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, atlasWidth, atlasHeight, 0, GL_ALPHA, GL_UNSIGNED_BYTE, pixels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
}

namespace {

// Window pixels to normalised device coordinates.
struct PixelMapping {
    float left, bottom;    // the viewport's corner, pixels
    float xScale, yScale;  // 2 / the viewport's size
};

// One glyph as one quad over its bitmap, with the bitmap's lower-left corner at glBitmap's
// floor(raster - origin), and the small allowance OpenGL implementations give a position
// that lands a rounding error short of a whole pixel. Its edges lie on pixel edges, and the
// glyph's texels are read at pixel centres, so exactly the set pixels are drawn.
void drawGlyph(int index, const PixelMapping& map, const DrawState& state, const float colour[4], float z,
               float rasterX, float rasterY) {
    const Glyph& glyph = glyphs[index];
    if (glyph.width <= 0 || glyph.rows <= 0) return;
    const float allowance = 0.0001f;
    const float x = std::floor(rasterX + allowance + static_cast<float>(glyph.left));
    const float y = std::floor(rasterY + allowance - static_cast<float>(glyph.rows - glyph.top));
    const float left = (x - map.left) * map.xScale - 1.0f;
    const float right = (x + static_cast<float>(glyph.width) - map.left) * map.xScale - 1.0f;
    const float bottom = (y - map.bottom) * map.yScale - 1.0f;
    const float top = (y + static_cast<float>(glyph.rows) - map.bottom) * map.yScale - 1.0f;
    int cellX, cellY;
    cellOf(index, cellX, cellY);
    const float s0 = static_cast<float>(cellX) / static_cast<float>(atlasWidth);
    const float s1 = static_cast<float>(cellX + glyph.width) / static_cast<float>(atlasWidth);
    const float tTop = static_cast<float>(cellY) / static_cast<float>(atlasHeight);
    const float tBottom = static_cast<float>(cellY + glyph.rows) / static_cast<float>(atlasHeight);
    const float r = colour[0], g = colour[1], b = colour[2], a = colour[3];
    const BatchVertex quad[4] = {
        {left, bottom, z, 1.0f, s0, tBottom, r, g, b, a},
        {right, bottom, z, 1.0f, s1, tBottom, r, g, b, a},
        {right, top, z, 1.0f, s1, tTop, r, g, b, a},
        {left, top, z, 1.0f, s0, tTop, r, g, b, a},
    };
    batchQuad(state, quad);
}

}  // namespace

// In the raster colour, at its depth, with the blending and depth test of the moment.
void printGlyphs(uint32_t, const char* text, std::size_t length) {
    RasterPosition& raster = g_rasterPosition;
    if (!raster.valid) return;

    int viewport[4];
    currentViewport(viewport);
    const PixelMapping map{static_cast<float>(viewport[0]), static_cast<float>(viewport[1]),
                           2.0f / static_cast<float>(viewport[2]), 2.0f / static_cast<float>(viewport[3])};
    const DrawState state = currentDrawState(Fill::Glyph, atlas);
    for (std::size_t i = 0; i < length; ++i) {
        // Bytes outside 32 .. 127 name no glyph: they draw nothing and do not move the text.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < FIRST_GLYPH || c >= FIRST_GLYPH + GLYPH_COUNT) continue;
        drawGlyph(c - FIRST_GLYPH, map, state, raster.colour, raster.ndcZ, raster.x, raster.y);
        raster.x += static_cast<float>(glyphs[c - FIRST_GLYPH].advance64) / 64.0f;
    }
}
