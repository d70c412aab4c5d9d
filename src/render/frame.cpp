// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/frame.h"

#include <GL/gl.h>

#include "render/bitmap_text.h"

void initGL() {
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glEnable(GL_TEXTURE_2D);
}

void clearFrame() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
}

void drawPausedText() {
    // The current bits hold the colour and raster position, the enable bits the three switches
    // turned off below; the push must come before them all.
    glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glColor3f(1.0f, 1.0f, 1.0f);
    // 400 - 5 * 12 / 2 = 370.
    glRasterPos2f(370.0f, 293.0f);  // five letters of 12 units, centred
    printText("PAUSA");
    glPopAttrib();
}
