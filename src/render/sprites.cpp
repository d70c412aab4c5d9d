// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/sprites.h"

#include <GL/gl.h>

#include "platform/gl_window.h"
#include "render/textures.h"

// Sprites lie at the far end of the depth range; depth testing is off while they are drawn.
static void drawSpriteQuad(float side) {
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex3f(0.0f, 0.0f, -2.0f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex3f(side, 0.0f, -2.0f);
    glTexCoord2f(1.0f, 1.0f);
    glVertex3f(side, side, -2.0f);
    glTexCoord2f(0.0f, 1.0f);
    glVertex3f(0.0f, side, -2.0f);
    glEnd();
}

static void drawMasked(float side, uint32_t maskTexture, uint32_t pictureTexture, float x, float y,
                       bool flipped) {
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glBlendFunc(GL_DST_COLOR, GL_ZERO);  // the mask multiplies: black clears, white keeps
    glPushMatrix();
    glTranslatef(x, y, 0.0f);
    if (flipped) glRotatef(180.0f, 0.0f, 0.0f, 1.0f);
    glBindTexture(GL_TEXTURE_2D, maskTexture);
    drawSpriteQuad(side);
    glBlendFunc(GL_ONE, GL_ONE);  // the picture adds into the cleared shape
    glBindTexture(GL_TEXTURE_2D, pictureTexture);
    drawSpriteQuad(side);
    glPopMatrix();
    // Not a restore: from the first sprite on, depth testing stays on outside sprites,
    // which keeps the intro's banners over the background.
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
}

void drawMaskedSprite(uint32_t maskTexture, uint32_t pictureTexture, float x, float y, bool flipped) {
    drawMasked(100.0f, maskTexture, pictureTexture, x, y, flipped);
}

void drawMaskedShot(uint32_t maskTexture, uint32_t pictureTexture, float x, float y, bool flipped) {
    drawMasked(25.0f, maskTexture, pictureTexture, x, y, flipped);
}

static void drawScreenQuad(uint32_t texture, float right, float bottomT) {
    const float top = static_cast<float>(g_window->height);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, bottomT);
    glVertex3f(0.0f, 0.0f, 0.0f);
    glTexCoord2f(1.0f, bottomT);
    glVertex3f(right, 0.0f, 0.0f);
    glTexCoord2f(1.0f, 1.0f);
    glVertex3f(right, top, 0.0f);
    glTexCoord2f(0.0f, 1.0f);
    glVertex3f(0.0f, top, 0.0f);
    glEnd();
}

// The background reaches 100 units past the right edge and shows only the upper 65 % of
// its picture, stretched over the full height.
void drawBackground() {
    drawScreenQuad(backgroundTexture, static_cast<float>(g_window->width + 100), 0.35f);
}

void drawTitleScreen() { drawScreenQuad(titleTexture, static_cast<float>(g_window->width), 0.0f); }

void drawGameOverScreen() { drawScreenQuad(gameOverTexture, static_cast<float>(g_window->width), 0.0f); }
