// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/keys_hint_draw.h"

#include <GL/gl.h>

#include <cstring>

#include "platform/gl_window.h"  // FRAME_WIDTH
#include "render/bitmap_text.h"

namespace {

constexpr char HINT[] = "F1: teclas y opciones";
constexpr float GLYPH_W = 12.0f;  // the game's font is fixed-width
constexpr float BASELINE = 576.0f;

}  // namespace

// Between the level display's corner and the sound-off mark, clear of both. Texturing, depth
// testing and blending off, and the frame's colour kept: the scene relies on the state it left
// in the previous frame.
void drawKeysHint() {
    glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    const float width = static_cast<float>(std::strlen(HINT)) * GLYPH_W;
    const float left = (static_cast<float>(FRAME_WIDTH) - width) / 2.0f;
    glColor3f(0.0f, 0.0f, 0.0f);
    glBegin(GL_QUADS);
    glVertex2f(left - 6.0f, BASELINE - 6.0f);
    glVertex2f(left + width + 6.0f, BASELINE - 6.0f);
    glVertex2f(left + width + 6.0f, BASELINE + 18.0f);
    glVertex2f(left - 6.0f, BASELINE + 18.0f);
    glEnd();
    glColor3f(1.0f, 1.0f, 1.0f);  // the raster position takes the colour when it is set
    glRasterPos2f(left, BASELINE);
    printText("%s", HINT);
    glPopAttrib();
}
