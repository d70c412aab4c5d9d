// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/scene.h"

#include <GL/gl.h>

#include <cmath>

#include "platform/clock.h"
#include "render/bitmap_text.h"
#include "render/game_scene.h"
#include "render/intro_times.h"
#include "render/sprites.h"
#include "render/words.h"

static void setGreyClearColour(double v) {
    const float grey = static_cast<float>(v);
    glClearColor(grey, grey, grey, 0.0f);  // below 0 clears to black: the value is clamped
}

// The banner is printed with texturing off, at z = 0, before the scene. Once depth
// testing is on (after the first sprite of the run) its letters keep the background,
// which also lies at z = 0, from covering them.
static void drawBanner(const char* text, float red, float green, float blue) {
    glDisable(GL_TEXTURE_2D);
    glColor3f(red, green, blue);
    glRasterPos2f(250.0f, 300.0f);
    printText("%s", text);
    glEnable(GL_TEXTURE_2D);
}

void drawScene() {
    introElapsed = static_cast<int32_t>(tickCount() - static_cast<uint32_t>(introStartTick));
    const int32_t e = introElapsed;
    if (e <= INTRO_TITLE_END_MS) {
        drawTitleScreen();
    } else if (e <= INTRO_CARD_END_MS) {
        setGreyClearColour(std::sin(e * 0.001));  // negative all through: the card is on black
        // Texturing off, as for the banners: with it on, some drivers fill the letters with
        // the last picture bound instead of the white they are printed in.
        glDisable(GL_TEXTURE_2D);
        glRasterPos2f(350.0f, 300.0f);
        printText("%s", pictureText(PictureText::Presents));
        glEnable(GL_TEXTURE_2D);
    } else if (e <= INTRO_STORY_END_MS) {
        glDisable(GL_TEXTURE_2D);
        float y = 500.0f;
        for (int line = 0; line < STORY_LINE_COUNT; ++line) {
            glRasterPos2f(10.0f, y);
            printText("%s", pictureText(static_cast<PictureText>(static_cast<int>(PictureText::Story1) + line)));
            y -= 50.0f;
        }
        glEnable(GL_TEXTURE_2D);
    } else if (e <= INTRO_FLASHES_END_MS) {
        setGreyClearColour(std::cos(e * 0.005));
    } else if (e <= INTRO_READY_END_MS) {
        drawBanner("-=========READY=========-", 1.0f, 0.0f, 0.0f);
        drawGameScene();
    } else if (e <= INTRO_GO_END_MS) {
        drawBanner("-=========GOOOOOOOOOOO=========-", 0.0f, 1.0f, 0.0f);
        drawGameScene();
    } else {
        drawGameScene();
    }
}
