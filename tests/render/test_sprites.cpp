// SPDX-License-Identifier: GPL-3.0-or-later
// The masked sprites and the screen quads, read back pixel by pixel. Textures of 4 x 4
// texels are sampled at texel centres, where linear filtering gives exact colours.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "render/offscreen.h"
#include "render/sprites.h"
#include "render/textures.h"

namespace {

// A 4 x 4 texture made of four columns of one colour each.
uint32_t columnsTexture(Rgb c0, Rgb c1, Rgb c2, Rgb c3) {
    const Rgb columns[4] = {c0, c1, c2, c3};
    return makeTexture(4, 4, [&](int x, int) { return columns[x]; });
}

// A 4 x 4 texture of four 2 x 2 quadrants.
uint32_t quadrantsTexture(Rgb lowerLeft, Rgb lowerRight, Rgb upperLeft, Rgb upperRight) {
    return makeTexture(4, 4, [&](int x, int y) {
        if (y < 2) return x < 2 ? lowerLeft : lowerRight;
        return x < 2 ? upperLeft : upperRight;
    });
}

constexpr Rgb RED{255, 0, 0}, GREEN{0, 255, 0}, BLUE{0, 0, 255}, YELLOW{255, 255, 0};

}  // namespace

TEST(MaskedSprite, MaskMultipliesAndPictureAdds) {
    Offscreen gl;
    glColor3f(1.0f, 1.0f, 1.0f);
    const Rgb frame{100, 150, 200};
    gl.fill(frame);
    // Column by column: white mask and black picture keeps the frame; white mask and a
    // coloured picture adds to it, each channel limited to 255; black mask and black
    // picture clears; black mask and a coloured picture shows that picture.
    const uint32_t mask = columnsTexture(WHITE, WHITE, BLACK, BLACK);
    const uint32_t picture = columnsTexture(BLACK, Rgb{200, 100, 20}, BLACK, Rgb{30, 60, 90});
    drawMaskedSprite(mask, picture, 200.0f, 200.0f, false);

    EXPECT_EQ(gl.pixel(212, 212), frame);
    EXPECT_EQ(gl.pixel(237, 212), (Rgb{255, 250, 220}));
    EXPECT_EQ(gl.pixel(262, 212), BLACK);
    EXPECT_EQ(gl.pixel(287, 212), (Rgb{30, 60, 90}));
    EXPECT_EQ(gl.pixel(199, 212), frame);  // outside the quad
}

TEST(MaskedSprite, CoversItsSquareUprightOrTurnedAboutTheAnchor) {
    const struct {
        const char* name;
        bool shot;
        float x, y;
        bool flipped;
        int x0, y0, x1, y1;
    } cases[] = {
        {"sprite upright at the origin", false, 0, 0, false, 0, 0, 100, 100},
        {"sprite flipped at the far corner", false, 800, 600, true, 700, 500, 800, 600},
        {"shot upright", true, 400, 300, false, 400, 300, 425, 325},
        {"shot flipped", true, 400, 300, true, 375, 275, 400, 300},
    };
    Offscreen gl;
    glColor3f(1.0f, 1.0f, 1.0f);
    const uint32_t mask = solidTexture(BLACK);
    const uint32_t picture = quadrantsTexture(RED, GREEN, BLUE, YELLOW);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gl.fill(WHITE);
        if (c.shot)
            drawMaskedShot(mask, picture, c.x, c.y, c.flipped);
        else
            drawMaskedSprite(mask, picture, c.x, c.y, c.flipped);
        int x0, y0, x1, y1;
        ASSERT_TRUE(gl.boundsOfNot(WHITE, x0, y0, x1, y1));
        EXPECT_EQ(x0, c.x0);
        EXPECT_EQ(y0, c.y0);
        EXPECT_EQ(x1, c.x1);
        EXPECT_EQ(y1, c.y1);
        // The picture's lower-left quadrant lies at the lower left upright and at the upper
        // right turned: upside down and mirrored.
        const int quarter = (c.x1 - c.x0) / 4;
        const int nearX = c.flipped ? c.x1 - quarter - 1 : c.x0 + quarter;
        const int nearY = c.flipped ? c.y1 - quarter - 1 : c.y0 + quarter;
        const int farX = c.flipped ? c.x0 + quarter : c.x1 - quarter - 1;
        const int farY = c.flipped ? c.y0 + quarter : c.y1 - quarter - 1;
        EXPECT_EQ(gl.pixel(nearX, nearY), RED);
        EXPECT_EQ(gl.pixel(farX, farY), YELLOW);
    }
}

TEST(MaskedSprite, LaterSpriteIsInFront) {
    Offscreen gl;
    glColor3f(1.0f, 1.0f, 1.0f);
    gl.fill(WHITE);
    drawMaskedSprite(solidTexture(BLACK), solidTexture(RED), 100.0f, 100.0f, false);
    // Over the earlier sprite, the later one covers with its first column and is
    // see-through in the others, where its picture adds a little blue.
    const Rgb blue{0, 0, 40};
    drawMaskedSprite(columnsTexture(BLACK, WHITE, WHITE, WHITE), columnsTexture(GREEN, blue, blue, blue),
                     150.0f, 150.0f, false);
    EXPECT_EQ(gl.pixel(162, 162), GREEN);             // the later shape hides the earlier one
    EXPECT_EQ(gl.pixel(187, 162), (Rgb{255, 0, 40}));  // the earlier shows through, tinted
    EXPECT_EQ(gl.pixel(120, 120), RED);               // the earlier alone
    EXPECT_EQ(gl.pixel(212, 212), WHITE);             // the frame, with blue added and limited
}

TEST(MaskedSprite, LeavesBlendingOffAndDepthTestOn) {
    const struct {
        bool blend, depth;
    } before[] = {{true, false}, {false, true}, {false, false}, {true, true}};
    Offscreen gl;
    const uint32_t mask = solidTexture(BLACK);
    const uint32_t picture = solidTexture(RED);
    for (const auto& b : before) {
        for (bool shot : {false, true}) {
            SCOPED_TRACE(testing::Message() << "blend " << b.blend << ", depth " << b.depth << ", shot " << shot);
            b.blend ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
            b.depth ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            (shot ? drawMaskedShot : drawMaskedSprite)(mask, picture, 10.0f, 20.0f, true);
            EXPECT_FALSE(glIsEnabled(GL_BLEND));
            EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
            GLint source = 0, destination = 0, bound = 0, depth = 0;
            glGetIntegerv(GL_BLEND_SRC, &source);
            glGetIntegerv(GL_BLEND_DST, &destination);
            glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
            glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
            EXPECT_EQ(source, GL_ONE);
            EXPECT_EQ(destination, GL_ONE);
            EXPECT_EQ(static_cast<uint32_t>(bound), picture);
            EXPECT_EQ(depth, 1);  // the matrix pushed for the sprite was popped
        }
    }
}

TEST(ScreenQuads, TitleAndGameOverFillTheScreenAsThePictureLooks) {
    Offscreen gl;
    glColor3f(1.0f, 1.0f, 1.0f);
    titleTexture = quadrantsTexture(RED, GREEN, BLUE, YELLOW);
    gameOverTexture = quadrantsTexture(YELLOW, BLUE, GREEN, RED);
    const Rgb magenta{255, 0, 255};
    struct {
        void (*draw)();
        Rgb lowerLeft, upperRight;
    } cases[] = {{drawTitleScreen, RED, YELLOW}, {drawGameOverScreen, YELLOW, RED}};
    for (const auto& c : cases) {
        gl.fill(magenta);
        c.draw();
        EXPECT_EQ(gl.pixel(200, 150), c.lowerLeft);
        EXPECT_EQ(gl.pixel(600, 450), c.upperRight);
        EXPECT_EQ(gl.count(0, 0, Offscreen::WIDTH, Offscreen::HEIGHT, [&](Rgb p) { return p == magenta; }), 0);
    }
}

TEST(ScreenQuads, BackgroundShowsTheUpperPartOfItsPictureAndReachesPastTheRightEdge) {
    Offscreen gl;
    glColor3f(1.0f, 1.0f, 1.0f);
    // Red grows with the texel column and green with the row, so a pixel tells where in
    // the picture it was sampled.
    backgroundTexture = makeTexture(64, 64, [](int x, int y) { return Rgb{4 * x, 4 * y, 0}; });
    gl.fill(BLACK);
    drawBackground();
    // The quad spans x 0..900 with s 0..1 and y 0..600 with t 0.35..1 (the outermost pixels are
    // left out: there the filter wraps round to the opposite edge).
    for (int x : {10, 150, 450, 799}) {
        for (int y : {0, 300, 590}) {
            SCOPED_TRACE(testing::Message() << "pixel " << x << ", " << y);
            const double s = (x + 0.5) / 900.0;
            const double t = 0.35 + 0.65 * (y + 0.5) / 600.0;
            const Rgb p = gl.pixel(x, y);
            EXPECT_NEAR(p.r, 4 * (s * 64 - 0.5), 1.5);
            EXPECT_NEAR(p.g, 4 * (t * 64 - 0.5), 1.5);
        }
    }
}
