// SPDX-License-Identifier: GPL-3.0-or-later
#include <GL/gl.h>

#include "platform/gl_window.h"
#include "render/bitmap_text.h"
#include "render/frame.h"
#include "render/words.h"

namespace {

// What is left of each colour under the pause: enough to see the world, dark enough that
// "PAUSA" stands out on any of it.
constexpr float DIMMED = 0.4f;
// Five letters of 12 units, centred; the text's baseline, below the middle of the frame over
// the dimmed picture, at the middle over the picture as it is.
constexpr float PAUSA_X = 370.0f;
constexpr float PAUSA_Y = 150.0f;
constexpr float PAUSA_Y_UNDIMMED = 293.0f;

}  // namespace

void drawPausedText(bool dimmed) {
    glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    if (dimmed) {
        // The frame multiplied by DIMMED, as the sprites' masks multiply it: the same picture,
        // each channel a fixed share of itself.
        glEnable(GL_BLEND);
        glBlendFunc(GL_DST_COLOR, GL_ZERO);
        glColor3f(DIMMED, DIMMED, DIMMED);
        constexpr float W = FRAME_WIDTH, H = FRAME_HEIGHT;
        glBegin(GL_QUADS);
        glVertex2f(0.0f, 0.0f);
        glVertex2f(W, 0.0f);
        glVertex2f(W, H);
        glVertex2f(0.0f, H);
        glEnd();
        glBlendFunc(GL_ONE, GL_ONE);  // as every sprite leaves it, where the push keeps no blending
    }
    glDisable(GL_BLEND);

    glColor3f(1.0f, 1.0f, 1.0f);
    glRasterPos2f(PAUSA_X, dimmed ? PAUSA_Y : PAUSA_Y_UNDIMMED);
    printText("%s", pictureText(PictureText::Paused));
    glPopAttrib();
}
