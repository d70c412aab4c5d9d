// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/plate_text.h"

#include <GL/gl.h>

#include <cstring>

#include "render/bitmap_text.h"

namespace {

constexpr float GLYPH_W = 12.0f;  // the game's font is fixed-width

}  // namespace

void plateText(float left, float baseline, float red, float green, float blue, const char* text) {
    const float width = static_cast<float>(std::strlen(text)) * GLYPH_W;
    glColor3f(0.0f, 0.0f, 0.0f);
    glBegin(GL_QUADS);
    glVertex2f(left - 4.0f, baseline - 6.0f);
    glVertex2f(left + width + 4.0f, baseline - 6.0f);
    glVertex2f(left + width + 4.0f, baseline + 18.0f);
    glVertex2f(left - 4.0f, baseline + 18.0f);
    glEnd();
    glColor3f(red, green, blue);  // the raster position takes the colour when it is set
    glRasterPos2f(left, baseline);
    printText("%s", text);
}
