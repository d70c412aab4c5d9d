// SPDX-License-Identifier: GPL-3.0-or-later
// The frame on screens of other sizes: where it goes, and that scaling changes how the
// picture reaches the screen, not the picture.
#include <GL/gl.h>
#include <GL/osmesa.h>
#include <gtest/gtest.h>

#include <unordered_set>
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

TEST(PlaceFrame, IntegerTakesTheLargestWholeMultipleThatFits) {
    const struct {
        Scaling scaling;
        int w, h;
        ScreenRect expected;
    } cases[] = {
        {Scaling::Integer, 1366, 768, {283, 84, 800, 600}},  // 1.28 would fit: the frame as it is
        {Scaling::Integer, 1920, 1080, {560, 240, 800, 600}},
        {Scaling::Integer, 2560, 1440, {480, 120, 1600, 1200}},
        {Scaling::Integer, 1600, 1200, {0, 0, 1600, 1200}},
        {Scaling::Integer, 3840, 2160, {720, 180, 2400, 1800}},  // 3 times: the height decides
        {Scaling::Integer, 800, 600, {0, 0, 800, 600}},
        {Scaling::Integer, 640, 480, {0, 0, 640, 480}},   // no whole multiple: as smooth
        {Scaling::Integer, 1000, 500, {166, 0, 667, 500}},
        {Scaling::Integer, 0, 0, {0, 0, 0, 0}},
        {Scaling::Sharp, 1366, 768, {171, 0, 1024, 768}},  // sharp and smooth fill what fits
        {Scaling::Smooth, 2560, 1440, {320, 0, 1920, 1440}},
    };
    for (const auto& c : cases) {
        const ScreenRect r = placeFrame(c.scaling, c.w, c.h);
        EXPECT_TRUE(r == c.expected) << static_cast<int>(c.scaling) << " at " << c.w << " x " << c.h << ": " << r.x
                                     << ", " << r.y << ", " << r.width << " x " << r.height;
    }
}

// The busy frame drawn once in the frame's corner of a w x h screen, and again through the
// scaler with the given scaling: the frame's own 800 x 600 pixels, and the screen's.
struct ScaledShot {
    std::vector<Rgb> frame;
    std::vector<Rgb> screen;
};
ScaledShot showScaled(Scaling scaling, int w, int h, bool framebufferObject) {
    Offscreen gl(w, h);
    buildFont();
    titleTexture = makeTexture(256, 64, [](int x, int y) { return Rgb{(x * 37) % 256, (y * 91) % 256, (x ^ y) % 256}; });
    drawBusyFrame(gl);
    ScaledShot shot;
    const std::vector<Rgb> all = gl.pixels();
    for (int y = 0; y < Offscreen::HEIGHT; ++y)
        for (int x = 0; x < Offscreen::WIDTH; ++x) shot.frame.push_back(all[static_cast<size_t>(y * w + x)]);

    FrameScaler scaler;
    EXPECT_TRUE(scaler.start(osmesaProc, framebufferObject));
    scaler.setScaling(scaling);
    gl.fill(Rgb{255, 0, 0});
    scaler.beginFrame();
    drawBusyFrame(gl);
    scaler.present(w, h);
    shot.screen = gl.pixels();
    scaler.stop();
    return shot;
}

int key(Rgb c) { return (c.r << 16) | (c.g << 8) | c.b; }

// Integer: each frame pixel becomes a k x k square of its own colour, black all around.
TEST(FrameScaler, IntegerShowsTheFramesOwnPixelsWholeTimes) {
    const struct {
        int w, h;
        bool framebufferObject;
    } cases[] = {{1366, 768, true}, {1366, 768, false}, {1700, 1300, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << (c.framebufferObject ? "" : ", copied"));
        const ScaledShot shot = showScaled(Scaling::Integer, c.w, c.h, c.framebufferObject);
        const ScreenRect to = placeFrame(Scaling::Integer, c.w, c.h);
        const int times = to.width / Offscreen::WIDTH;
        int differing = 0;
        int lit = 0;
        for (int y = 0; y < c.h; ++y) {
            for (int x = 0; x < c.w; ++x) {
                const bool inside = x >= to.x && x < to.x + to.width && y >= to.y && y < to.y + to.height;
                const Rgb want = inside ? shot.frame[static_cast<size_t>((y - to.y) / times * Offscreen::WIDTH +
                                                                         (x - to.x) / times)]
                                        : BLACK;
                const Rgb got = shot.screen[static_cast<size_t>(y * c.w + x)];
                differing += got != want ? 1 : 0;
                lit += inside ? 0 : (got != BLACK ? 1 : 0);
            }
        }
        EXPECT_EQ(differing, 0);
        EXPECT_EQ(lit, 0) << "the bars are black";
    }
}

// Sharp: every pixel shown is one of the frame's own colours, none a blend of two; smooth, at
// the same size, blends (the check can tell them apart).
TEST(FrameScaler, SharpBlendsNoPixelsSmoothDoes) {
    for (Scaling scaling : {Scaling::Sharp, Scaling::Smooth}) {
        const bool sharp = scaling == Scaling::Sharp;
        SCOPED_TRACE(sharp ? "sharp" : "smooth");
        const ScaledShot shot = showScaled(scaling, 1366, 768, true);
        std::unordered_set<int> colours;
        for (const Rgb& c : shot.frame) colours.insert(key(c));
        const ScreenRect to = placeFrame(scaling, 1366, 768);
        int blended = 0;
        for (int y = to.y; y < to.y + to.height; ++y)
            for (int x = to.x; x < to.x + to.width; ++x)
                blended += colours.count(key(shot.screen[static_cast<size_t>(y * 1366 + x)])) == 0 ? 1 : 0;
        if (sharp) {
            EXPECT_EQ(blended, 0);
        } else {
            EXPECT_GT(blended, to.width * to.height / 20);
        }
    }
}

}  // namespace
