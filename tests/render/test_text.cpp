// SPDX-License-Identifier: GPL-3.0-or-later
// Bitmap text through the platform's glyphs: where it lands, in which colour, how far
// it moves the raster position, and the list state it leaves.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/font.h"
#include "render/bitmap_text.h"
#include "render/offscreen.h"

namespace {

class BitmapText : public testing::Test {
protected:
    void SetUp() override {
        buildFont();
        glDisable(GL_TEXTURE_2D);
    }

    static float rasterX() {
        GLfloat position[4];
        glGetFloatv(GL_CURRENT_RASTER_POSITION, position);
        return position[0];
    }

    Offscreen gl_;
};

}  // namespace

TEST_F(BitmapText, DrawsAtTheRasterPositionInTheRasterColour) {
    gl_.fill(BLACK);
    glColor3f(1.0f, 0.0f, 0.0f);
    glRasterPos2f(350.0f, 300.0f);
    glColor3f(0.0f, 1.0f, 0.0f);  // too late: the raster colour was fixed with the position
    printText("PRESENTA");

    int x0, y0, x1, y1;
    ASSERT_TRUE(gl_.boundsOfNot(BLACK, x0, y0, x1, y1));
    EXPECT_GE(x0, 350);
    EXPECT_LE(x0, 353);
    EXPECT_LE(x1, 350 + 8 * 12);
    EXPECT_GE(x1, 350 + 7 * 12 + 6);
    EXPECT_EQ(y0, 300);  // capitals sit on the baseline
    EXPECT_GE(y1, 300 + 12);
    EXPECT_LE(y1, 300 + 20);
    const Rgb red{255, 0, 0};
    EXPECT_GT(gl_.count(x0, y0, x1, y1, [&](Rgb p) { return p == red; }), 100);
    EXPECT_EQ(gl_.count(0, 0, Offscreen::WIDTH, Offscreen::HEIGHT,
                        [&](Rgb p) { return p != red && p != BLACK; }), 0);
}

// The font looked up on its own thread before the lists are built gives the same glyphs.
TEST_F(BitmapText, FontLookedUpAheadDrawsTheSameText) {
    auto draw = [&] {
        gl_.fill(BLACK);
        glColor3f(1.0f, 1.0f, 1.0f);
        glRasterPos2f(10.0f, 300.0f);
        printText("Hace mucho tiempo, en una galaxia muy lejana ~!@#$%%^&*()_+{}|:<>?");
        return gl_.pixels();
    };
    const std::vector<Rgb> before = draw();
    startFindingFont();
    buildFont();
    glDisable(GL_TEXTURE_2D);
    EXPECT_TRUE(draw() == before);
}

TEST_F(BitmapText, EveryPrintableCharacterAdvancesTwelvePixels) {
    const std::string longText(300, 'x');
    const struct {
        const char* name;
        std::string text;
        float advance;
    } cases[] = {
        {"one letter", "A", 12},
        {"a space, whose glyph is empty", " ", 12},
        {"spaces and letters", "AB  CD", 72},
        {"every printable character", [] {
             std::string all;
             for (int c = 32; c < 127; ++c) all += static_cast<char>(c);
             return all;
         }(), 95 * 12},
        {"empty", "", 0},
        {"bytes with no glyph", "\x01\n\xe9\xff", 0},
        {"cut at 255 characters", longText, 255 * 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        glRasterPos2f(10.0f, 10.0f);
        printText("%s", c.text.c_str());
        EXPECT_FLOAT_EQ(rasterX() - 10.0f, c.advance);
    }
    // The text is formatted as by printf.
    glRasterPos2f(10.0f, 10.0f);
    printText("%d%%", 42);
    EXPECT_FLOAT_EQ(rasterX() - 10.0f, 3 * 12);
}

TEST_F(BitmapText, KeepsTheListBaseOfTheCaller) {
    glListBase(1234);
    const char* none = nullptr;
    glRasterPos2f(10.0f, 10.0f);
    printText(none, 0);
    printText("AB");
    GLint base = 0;
    glGetIntegerv(GL_LIST_BASE, &base);
    EXPECT_EQ(base, 1234);
    EXPECT_FLOAT_EQ(rasterX(), 10.0f + 2 * 12);  // the null format drew nothing
}

// The glyphs are drawn by direct glBitmap calls; the same calls replayed from a display list
// (as a font's lists would draw them) leave the same frame, in the states the game prints in:
// texturing off, and depth-tested with a picture drawn over the letters at the same depth.
TEST_F(BitmapText, DrawsWhatTheSameGlyphsReplayedFromAListDraw) {
    const char* text = "Hace mucho tiempo, en una galaxia muy  lejana,  se   celebraba ~@#";
    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    printText("%s", text);
    glEndList();
    for (const bool depthTested : {false, true}) {
        SCOPED_TRACE(depthTested ? "depth-tested, covered after" : "texturing off");
        auto draw = [&](bool fromList) {
            gl_.beginFrame();
            if (depthTested) glEnable(GL_DEPTH_TEST);
            glColor3f(1.0f, 0.0f, 0.0f);
            glRasterPos2f(10.0f, 300.0f);
            if (fromList) {
                glCallList(list);
            } else {
                printText("%s", text);
            }
            glColor3f(0.0f, 0.0f, 1.0f);
            glRectf(0.0f, 290.0f, 400.0f, 330.0f);  // at z = 0, as the raster position
            glDisable(GL_DEPTH_TEST);
            return gl_.pixels();
        };
        const std::vector<Rgb> listed = draw(true);
        EXPECT_TRUE(draw(false) == listed);
        const Rgb red{255, 0, 0};
        EXPECT_GT(std::count(listed.begin(), listed.end(), red), depthTested ? 100 : 500);
    }
    glDeleteLists(list, 1);
}

// Texture uploads change the unpack state; the glyphs read their rows the same way whatever
// the caller left, and leave it as it was.
TEST_F(BitmapText, IgnoresAndKeepsTheCallersUnpackState) {
    auto draw = [&] {
        gl_.fill(BLACK);
        glColor3f(1.0f, 1.0f, 1.0f);
        glRasterPos2f(10.0f, 300.0f);
        printText("PRESENTA gjpqy");
        return gl_.pixels();
    };
    const std::vector<Rgb> usual = draw();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 7);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_TRUE);
    EXPECT_TRUE(draw() == usual);
    GLint alignment = 0, rowLength = 0, lsbFirst = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glGetIntegerv(GL_UNPACK_ROW_LENGTH, &rowLength);
    glGetIntegerv(GL_UNPACK_LSB_FIRST, &lsbFirst);
    EXPECT_EQ(alignment, 1);
    EXPECT_EQ(rowLength, 7);
    EXPECT_EQ(lsbFirst, GL_TRUE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
}
