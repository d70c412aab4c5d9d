// SPDX-License-Identifier: GPL-3.0-or-later
// The frame on screens of other sizes: where it goes, and that scaling changes how the
// picture reaches the screen, not the picture.
#include <GL/gl.h>
#include <GL/osmesa.h>
#include <gtest/gtest.h>

#include <vector>

#include "render/bitmap_text.h"
#include "render/frame_scaler.h"
#include "render/offscreen.h"
#include "render/sprites.h"
#include "render/textures.h"

namespace {

TEST(FitFrame, LargestCentredFourByThree) {
    const struct {
        int w, h;
        ScreenRect expected;
    } cases[] = {
        {800, 600, {0, 0, 800, 600}},
        {1920, 1080, {240, 0, 1440, 1080}},  // bars left and right
        {1024, 768, {0, 0, 1024, 768}},
        {1000, 750, {0, 0, 1000, 750}},
        {800, 1000, {0, 200, 800, 600}},     // bars above and below
        {1366, 768, {171, 0, 1024, 768}},
        {2560, 1600, {213, 0, 2133, 1600}},  // 2133.3 rounded
        {401, 300, {0, 0, 400, 300}},        // the odd pixel left over
        {0, 600, {0, 0, 0, 0}},
        {800, 0, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        const ScreenRect r = fitFrame(c.w, c.h);
        EXPECT_TRUE(r == c.expected) << c.w << " x " << c.h << ": " << r.x << ", " << r.y << ", " << r.width
                                     << " x " << r.height;
    }
}

void* osmesaProc(const char* name) { return reinterpret_cast<void*>(OSMesaGetProcAddress(name)); }

// A frame that differs from pixel to pixel: a picture of fine stripes stretched over the
// screen, with a line of text on it.
void drawBusyFrame(Offscreen& gl) {
    gl.beginFrame();
    drawTitleScreen();
    glDisable(GL_TEXTURE_2D);
    glRasterPos2f(10.0f, 500.0f);
    printText("Hace mucho tiempo, en una galaxia muy  lejana");
    glEnable(GL_TEXTURE_2D);
}

TEST(FrameScaler, AtScaleOneThePictureIsTheFramesOwn) {
    for (bool framebufferObject : {true, false}) {
        SCOPED_TRACE(framebufferObject ? "framebuffer object" : "copy from the back buffer");
        Offscreen gl;
        buildFont();
        titleTexture = makeTexture(256, 64, [](int x, int y) { return Rgb{(x * 37) % 256, (y * 91) % 256, (x ^ y) % 256}; });
        drawBusyFrame(gl);
        const std::vector<Rgb> direct = gl.pixels();

        FrameScaler scaler;
        ASSERT_TRUE(scaler.start(osmesaProc, framebufferObject));
        EXPECT_EQ(scaler.usesFramebufferObject(), framebufferObject);
        for (int frame = 0; frame < 2; ++frame) {
            gl.fill(Rgb{255, 0, 0});  // the screen, before the frame is shown on it
            scaler.beginFrame();
            drawBusyFrame(gl);
            // State that the next frame's drawing would find.
            glColor3f(0.2f, 0.4f, 0.6f);
            glClearColor(0.5f, 0.25f, 0.75f, 1.0f);
            scaler.present(Offscreen::WIDTH, Offscreen::HEIGHT);
            const std::vector<Rgb> shown = gl.pixels();
            int differing = 0;
            for (std::size_t i = 0; i < shown.size(); ++i) differing += shown[i] != direct[i] ? 1 : 0;
            EXPECT_EQ(differing, 0) << "frame " << frame;
            glColor3f(1.0f, 1.0f, 1.0f);
            glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        }

        // What the frame's drawing carries from one frame to the next is as it was.
        glColor3f(0.2f, 0.4f, 0.6f);
        glClearColor(0.5f, 0.25f, 0.75f, 1.0f);
        scaler.present(Offscreen::WIDTH, Offscreen::HEIGHT);
        GLint mode = 0;
        GLint bound = 0;
        GLfloat clear[4];
        GLfloat colour[4];
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
        glGetFloatv(GL_CURRENT_COLOR, colour);
        EXPECT_EQ(mode, GL_MODELVIEW);
        EXPECT_EQ(static_cast<uint32_t>(bound), titleTexture);
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
        EXPECT_EQ(clear[2], 0.75f);
        EXPECT_EQ(colour[1], 0.4f);
        scaler.stop();
    }
}

TEST(FrameScaler, ScaledFrameFillsItsRectangleWithBlackBarsAround) {
    const struct {
        int w, h;
        bool framebufferObject;
        int x0, y0, x1, y1;  // where the frame must be
    } cases[] = {
        {1920, 1080, true, 240, 0, 1680, 1080},
        {1920, 1080, false, 240, 0, 1680, 1080},
        {1024, 768, true, 0, 0, 1024, 768},
        {800, 1000, true, 0, 200, 800, 800},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << (c.framebufferObject ? "" : ", copied"));
        Offscreen gl(c.w, c.h);
        titleTexture = solidTexture(WHITE);
        FrameScaler scaler;
        ASSERT_TRUE(scaler.start(osmesaProc, c.framebufferObject));
        scaler.beginFrame();
        glClearColor(1.0f, 0.0f, 0.0f, 1.0f);  // all of the target, past the frame's edges too
        gl.beginFrame();
        drawTitleScreen();  // white over exactly the frame
        scaler.present(c.w, c.h);

        int x0, y0, x1, y1;
        ASSERT_TRUE(gl.boundsOfNot(BLACK, x0, y0, x1, y1));
        EXPECT_EQ(x0, c.x0);
        EXPECT_EQ(y0, c.y0);
        EXPECT_EQ(x1, c.x1);
        EXPECT_EQ(y1, c.y1);
        // White to its very edges: the filtering takes nothing from past the frame.
        EXPECT_EQ(gl.count(c.x0, c.y0, c.x1, c.y1, [](Rgb p) { return p != WHITE; }), 0);
        scaler.stop();
    }
}

}  // namespace
