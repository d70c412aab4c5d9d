// SPDX-License-Identifier: GPL-3.0-or-later
// The intro timeline frame by frame: which phase each moment shows, the clear colours it
// leaves for the next frame, the story's lines, and the banners over the field.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/world.h"
#include "ports/null/fake_clock.h"
#include "render/bitmap_text.h"
#include "render/offscreen.h"
#include "render/scene.h"
#include "render/textures.h"
#include "shell/main_loop.h"

namespace {

constexpr Rgb TITLE{40, 40, 200};
constexpr Rgb FIELD{30, 120, 30};
constexpr Rgb FRAME{1, 2, 3};          // what the frame is cleared to before drawScene
constexpr float SENTINEL_GREY = 0.25f;  // the clear colour drawScene finds

enum class Phase { Title, Card, Story, Flashes, Ready, Go, Game, Unknown };

std::ostream& operator<<(std::ostream& out, Phase p) {
    const char* names[] = {"title", "card", "story", "flashes", "ready", "go", "game", "unknown"};
    return out << names[static_cast<int>(p)];
}

class Intro : public testing::Test {
protected:
    void SetUp() override {
        resetWorldToProgramStart();
        for (auto& row : alienGrid)
            for (Alien& alien : row) alien.state = Dead;
        player.playerX = -500.0f;
        buildFont();
        titleTexture = solidTexture(TITLE);
        backgroundTexture = solidTexture(FIELD);
        const uint32_t black = solidTexture(BLACK);
        for (int i = 0; i < TUX_FRAMES; ++i) tuxTextures[i] = tuxMaskTextures[i] = black;
    }

    void TearDown() override { resetWorldToProgramStart(); }

    // One frame as the main loop draws it, at e milliseconds after introStartTick.
    void frameAt(uint32_t start, int32_t e) {
        glClearColor(FRAME.r / 255.0f, FRAME.g / 255.0f, FRAME.b / 255.0f, 1.0f);
        gl_.beginFrame();
        glClearColor(SENTINEL_GREY, SENTINEL_GREY, SENTINEL_GREY, 1.0f);
        introStartTick = static_cast<int32_t>(start);
        setFakeTickCount(start + static_cast<uint32_t>(e));
        drawScene();
    }

    float clearGrey() {
        GLfloat clear[4];
        glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
        return clear[0];
    }

    int countIn(int x0, int y0, int x1, int y1, Rgb colour) {
        return gl_.count(x0, y0, x1, y1, [&](Rgb p) { return p == colour; });
    }
    int countNotIn(int x0, int y0, int x1, int y1, Rgb colour) {
        return gl_.count(x0, y0, x1, y1, [&](Rgb p) { return p != colour; });
    }

    Phase phaseShown() {
        const bool clearChanged = clearGrey() != SENTINEL_GREY;
        const bool frameUntouched = countNotIn(0, 0, Offscreen::WIDTH, Offscreen::HEIGHT, FRAME) == 0;
        const int red = countIn(250, 290, 560, 325, Rgb{255, 0, 0});
        const int green = countIn(250, 290, 650, 325, Rgb{0, 255, 0});
        const Rgb centre = gl_.pixel(400, 450);
        if (centre == TITLE && countNotIn(0, 0, Offscreen::WIDTH, Offscreen::HEIGHT, TITLE) == 0 && !clearChanged)
            return Phase::Title;
        if (clearChanged && countNotIn(350, 295, 446, 320, FRAME) > 50 &&
            countNotIn(0, 0, 340, Offscreen::HEIGHT, FRAME) == 0)
            return Phase::Card;
        if (!clearChanged && gl_.pixel(400, 480) == FRAME && countNotIn(10, 495, 760, 520, FRAME) > 500 && countNotIn(10, 95, 300, 120, FRAME) > 100)
            return Phase::Story;
        if (clearChanged && frameUntouched) return Phase::Flashes;
        if (!clearChanged && centre == FIELD && red > 100 && green == 0) return Phase::Ready;
        if (!clearChanged && centre == FIELD && green > 100 && red == 0) return Phase::Go;
        if (!clearChanged && countNotIn(0, 0, Offscreen::WIDTH, Offscreen::HEIGHT, FIELD) == 0) return Phase::Game;
        return Phase::Unknown;
    }

    Offscreen gl_;
};

}  // namespace

TEST_F(Intro, EachLimitBelongsToTheEarlierPhase) {
    const struct {
        int32_t e;
        Phase phase;
    } cases[] = {
        {0, Phase::Title},        {3500, Phase::Title},     {3501, Phase::Card},   {6000, Phase::Card},
        {6001, Phase::Story},     {15000, Phase::Story},    {15001, Phase::Flashes}, {18000, Phase::Flashes},
        {18001, Phase::Ready},    {20000, Phase::Ready},    {20001, Phase::Go},    {22000, Phase::Go},
        {22001, Phase::Game},     {600000, Phase::Game},
    };
    // Depth testing as it is from the first sprite of a run on, so the banners show.
    glEnable(GL_DEPTH_TEST);
    // The tick count may wrap round between the start and the frame.
    for (uint32_t start : {1000u, 0xFFFFF000u}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "start " << start << ", e = " << c.e);
            frameAt(start, c.e);
            EXPECT_EQ(introElapsed, c.e);
            EXPECT_EQ(phaseShown(), c.phase);
        }
    }
}

TEST_F(Intro, CardAndFlashesSetTheNextFramesClearColour) {
    const struct {
        int32_t e;
        double grey;
    } cases[] = {
        {3501, std::sin(3.501)},   // the card: negative all through, so black
        {6000, std::sin(6.0)},
        {15700, std::cos(78.5)},   // the flashes: dark here
        {17600, std::cos(88.0)},   // and almost white here
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "e = " << c.e);
        frameAt(1000, c.e);
        gl_.beginFrame();  // the next frame's clear
        const int expected = static_cast<int>(std::lround(std::fmax(0.0, c.grey) * 255.0));
        const Rgb p = gl_.pixel(5, 5);
        EXPECT_NEAR(p.r, expected, 1);
        EXPECT_EQ(p.r, p.g);
        EXPECT_EQ(p.r, p.b);
    }
}

TEST_F(Intro, StoryLinesAreFullLengthAndFiftyUnitsApart) {
    frameAt(1000, 10000);
    // Eight lines of 62 characters, each 12 pixels wide, then the short last line.
    for (int line = 0; line < 9; ++line) {
        SCOPED_TRACE(testing::Message() << "line " << line + 1);
        const int y = 500 - 50 * line;
        const int characters = line < 8 ? 62 : 23;
        int right = 0;
        for (int x = 0; x < Offscreen::WIDTH; ++x)
            if (countNotIn(x, y - 5, x + 1, y + 20, FRAME) > 0) right = x + 1;
        EXPECT_GT(right, 10 + (characters - 1) * 12);
        EXPECT_LE(right, 10 + characters * 12);
        EXPECT_GT(countNotIn(10, y, 22, y + 20, FRAME), 0);  // the first character at x = 10
    }
}

TEST_F(Intro, CardAndStoryAreWhiteWhateverPictureWasLastBound) {
    const uint32_t reddish = solidTexture(Rgb{200, 40, 40});
    const struct {
        int32_t e;
        int x0, y0, x1, y1;  // around the text
    } cases[] = {{5000, 350, 295, 450, 320}, {10000, 10, 95, 760, 520}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "e = " << c.e);
        glBindTexture(GL_TEXTURE_2D, reddish);
        frameAt(1000, c.e);
        EXPECT_GT(countIn(c.x0, c.y0, c.x1, c.y1, WHITE), 100);
        EXPECT_EQ(gl_.count(c.x0, c.y0, c.x1, c.y1, [](Rgb p) { return p != FRAME && p != WHITE; }), 0);
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));  // on again for the pictures
    }
}

TEST_F(Intro, BannerShowsOverTheFieldOnceSpritesHaveBeenDrawn) {
    // The run's first "READY" frame: no sprite yet, depth testing off, the background
    // covers the banner.
    glDisable(GL_DEPTH_TEST);
    frameAt(1000, 18001);
    EXPECT_EQ(countIn(250, 290, 560, 325, Rgb{255, 0, 0}), 0);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));  // the player's sprite switched it on
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));

    // The next frame the banner keeps its letters; a sprite over it still covers it.
    alienGrid[0][0] = Alien{Alive, 0, 400.0f, 350.0f, 0.0f};  // 300..400 x 250..350
    alienTextures[0] = solidTexture(Rgb{200, 0, 200});
    alienMaskTextures[0] = solidTexture(BLACK);
    frameAt(1000, 18050);
    EXPECT_GT(countIn(250, 290, 300, 325, Rgb{255, 0, 0}), 20);
    EXPECT_GT(countIn(400, 290, 560, 325, Rgb{255, 0, 0}), 20);
    EXPECT_EQ(countIn(300, 290, 400, 325, Rgb{255, 0, 0}), 0);
    EXPECT_EQ(gl_.pixel(350, 300), (Rgb{200, 0, 200}));
}
