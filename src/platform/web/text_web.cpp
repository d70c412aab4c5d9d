// The on-screen text in the browser, which has no glBitmap: each glyph's pixels are drawn as
// small rectangles at the raster position, in the raster colour and at its depth, exactly
// where glBitmap would have put them, and the position moves on by the glyph's advance.
// The glyphs are the Linux build's (glyphs.h); the shell's printText formats the text.
#include <GL/gl.h>

#include <cmath>
#include <cstddef>

#include "platform/font.h"
#include "platform/web/gl_state_web.h"
#include "platform/web/glyphs.h"

// The glyphs are compiled into the program: nothing to build.
void buildGlyphs(void*, uint32_t) {}

namespace {

// A pixel rectangle of the window, given in normalised device coordinates.
struct PixelMapping {
    float left, bottom;    // the viewport's corner, pixels
    float xScale, yScale;  // 2 / the viewport's size
};

void pixelRectangle(const PixelMapping& map, float z, float x0, float x1, float y0, float y1) {
    const float left = (x0 - map.left) * map.xScale - 1.0f;
    const float right = (x1 - map.left) * map.xScale - 1.0f;
    const float bottom = (y0 - map.bottom) * map.yScale - 1.0f;
    const float top = (y1 - map.bottom) * map.yScale - 1.0f;
    glVertex3f(left, bottom, z);
    glVertex3f(right, bottom, z);
    glVertex3f(right, top, z);
    glVertex3f(left, top, z);
}

// One glyph's set pixels, a run of them along a row at a time, with the bitmap's lower-left
// corner at (x, y): glBitmap's floor(raster - origin), with the small allowance OpenGL
// implementations give a position that lands a rounding error short of a whole pixel.
void drawGlyph(const Glyph& glyph, const PixelMapping& map, float z, float rasterX, float rasterY) {
    const float allowance = 0.0001f;
    const float x = std::floor(rasterX + allowance + static_cast<float>(glyph.left));
    const float y = std::floor(rasterY + allowance - static_cast<float>(glyph.rows - glyph.top));
    const int rowBytes = (glyph.width + 7) / 8;
    for (int row = 0; row < glyph.rows; ++row) {
        const unsigned char* bits = glyphBits + glyph.offset + static_cast<size_t>(row) * static_cast<size_t>(rowBytes);
        const float rowY = y + static_cast<float>(glyph.rows - 1 - row);
        int column = 0;
        while (column < glyph.width) {
            if ((bits[column / 8] & (0x80 >> (column % 8))) == 0) {
                ++column;
                continue;
            }
            const int start = column;
            while (column < glyph.width && (bits[column / 8] & (0x80 >> (column % 8))) != 0) ++column;
            pixelRectangle(map, z, x + static_cast<float>(start), x + static_cast<float>(column), rowY, rowY + 1.0f);
        }
    }
}

}  // namespace

void printGlyphs(uint32_t, const char* text, std::size_t length) {
    RasterPosition& raster = g_rasterPosition;
    if (!raster.valid) return;

    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    const PixelMapping map{static_cast<float>(viewport[0]), static_cast<float>(viewport[1]),
                           2.0f / static_cast<float>(viewport[2]), 2.0f / static_cast<float>(viewport[3])};

    // The pixels take the raster colour and no texture, with the depth test and blending as
    // they are; everything changed here is put back.
    float colour[4];
    currentColour(colour);
    const bool textured = textureEnabled();
    const GLenum matrixMode = currentMatrixMode();
    if (textured) glDisable(GL_TEXTURE_2D);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glColor4f(raster.colour[0], raster.colour[1], raster.colour[2], raster.colour[3]);

    glBegin(GL_QUADS);
    for (std::size_t i = 0; i < length; ++i) {
        // Bytes outside 32 .. 127 name no glyph: they draw nothing and do not move the text.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < FIRST_GLYPH || c >= FIRST_GLYPH + GLYPH_COUNT) continue;
        const Glyph& glyph = glyphs[c - FIRST_GLYPH];
        drawGlyph(glyph, map, raster.ndcZ, raster.x, raster.y);
        raster.x += static_cast<float>(glyph.advance64) / 64.0f;
    }
    glEnd();

    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(matrixMode);
    glColor4f(colour[0], colour[1], colour[2], colour[3]);
    if (textured) glEnable(GL_TEXTURE_2D);
}
