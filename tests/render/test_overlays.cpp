// SPDX-License-Identifier: GPL-3.0-or-later
// What is drawn over the scene: the paused frame (the picture dimmed, "PAUSA" below the
// middle; or, with --dim-pause=off, as it always was), the level display in the top left corner and the keys hint; each leaves the OpenGL state the
// scene carries from frame to frame as it was.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <vector>

#include "input/key_map.h"
#include "input/pad_map.h"
#include "render/bitmap_text.h"
#include "render/frame.h"
#include "render/keys_hint_draw.h"
#include "render/level_display_draw.h"
#include "render/options_screen_draw.h"
#include "render/offscreen.h"

namespace {

class Overlays : public testing::Test {
protected:
    void SetUp() override { buildFont(); }

    // A picture of bands of many colours, drawn untextured; the state the scene leaves set
    // after it.
    void picture() {
        gl_.beginFrame();
        glDisable(GL_TEXTURE_2D);
        glBegin(GL_QUADS);
        for (int band = 0; band < 40; ++band) {
            glColor3ub(static_cast<GLubyte>(band * 6 + 10), static_cast<GLubyte>(255 - band * 5),
                       static_cast<GLubyte>((band * 53) % 256));
            const float x0 = band * 20.0f;
            glVertex2f(x0, 0.0f);
            glVertex2f(x0 + 20.0f, 0.0f);
            glVertex2f(x0 + 20.0f, 600.0f);
            glVertex2f(x0, 600.0f);
        }
        glEnd();
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_DEPTH_TEST);
        glBlendFunc(GL_ONE, GL_ONE);
        glColor3f(0.25f, 0.5f, 0.75f);
    }

    void expectStateKept(const char* what) {
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D)) << what;
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST)) << what;
        EXPECT_FALSE(glIsEnabled(GL_BLEND)) << what;
        GLint source = 0, destination = 0;
        glGetIntegerv(GL_BLEND_SRC, &source);
        glGetIntegerv(GL_BLEND_DST, &destination);
        EXPECT_EQ(source, GL_ONE) << what;
        EXPECT_EQ(destination, GL_ONE) << what;
        GLfloat colour[4];
        glGetFloatv(GL_CURRENT_COLOR, colour);
        EXPECT_EQ(colour[0], 0.25f) << what;
        EXPECT_EQ(colour[2], 0.75f) << what;
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << what;
    }

    Offscreen gl_;
};

bool inside(int x, int y, int x0, int y0, int x1, int y1) { return x >= x0 && x < x1 && y >= y0 && y < y1; }

// "F1: teclas y opciones" in white on its plate, centred at the top, clear of the level
// display's corner and the sound-off mark; nothing else of the frame changes.
TEST_F(Overlays, KeysHintAtTheTopBetweenTheCorners) {
    picture();
    const std::vector<Rgb> before = gl_.pixels();
    drawKeysHint();
    const std::vector<Rgb> after = gl_.pixels();
    expectStateKept("after the keys hint");
    int changedOutside = 0, white = 0, black = 0;
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            const size_t at = static_cast<size_t>(y) * 800 + x;
            if (after[at] == before[at]) continue;
            if (!inside(x, y, 270, 570, 530, 594)) ++changedOutside;  // 21 glyphs of 12, centred
            white += after[at] == WHITE ? 1 : 0;
            black += after[at] == BLACK ? 1 : 0;
        }
    }
    EXPECT_EQ(changedOutside, 0);
    EXPECT_GT(white, 150);
    EXPECT_GT(black, 260 * 24 / 2);
}

// The options screen for each input: the pad's differs from the keys' in its last line alone;
// the touch screen's also in each row's value, between < and >, in the close box and the boxes
// beside the title that turn the pages.
TEST_F(Overlays, OptionsScreenForTheInputLastUsed) {
    const OptionsScreenLine lines[] = {{"Volumen", "100", true}, {"Sonido", "si", false}, {"Pausa oscura", "no", false}};
    const auto drawn = [&](InputKind input) {
        picture();
        drawOptionsScreen(lines, 3, input);
        expectStateKept("after the options screen");
        return gl_.pixels();
    };
    const std::vector<Rgb> keys = drawn(InputKind::Keys);
    for (InputKind input : {InputKind::Pad, InputKind::Touch}) {
        const std::vector<Rgb> other = drawn(input);
        int footer = 0, values = 0, elsewhere = 0;
        int boxes[3] = {};  // the close box's, the page before's, the next's
        for (int y = 0; y < 600; ++y) {
            for (int x = 0; x < 800; ++x) {
                const size_t at = static_cast<size_t>(y) * 800 + x;
                if (other[at] == keys[at]) continue;
                if (y < 44) {
                    ++footer;
                } else if (inside(x, y, 336, 501 - 28 * 2, 800, 529 - 28)) {
                    ++values;  // the rows not selected
                } else if (inside(x, y, 744, 540, 788, 584)) {
                    ++boxes[0];
                } else if (inside(x, y, 280, 540, 324, 584)) {
                    ++boxes[1];
                } else if (inside(x, y, 476, 540, 520, 584)) {
                    ++boxes[2];
                } else {
                    ++elsewhere;
                }
            }
        }
        const bool touch = input == InputKind::Touch;
        EXPECT_GT(footer, 100) << static_cast<int>(input);
        EXPECT_EQ(values > 0, touch) << static_cast<int>(input);
        for (int box : boxes) EXPECT_EQ(box > 100, touch) << static_cast<int>(input);
        EXPECT_EQ(elsewhere, 0) << static_cast<int>(input);
    }

    // The large rows of a phone held upright: the three rows 80 apart from 449 down, and under
    // them, where the keys' lists were, nothing but the page.
    picture();
    drawOptionsScreen(lines, 3, InputKind::Touch, true);
    const std::vector<Rgb> large = gl_.pixels();
    const auto litIn = [&](int y0, int y1) {
        int lit = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < 800; ++x) lit += large[static_cast<size_t>(y) * 800 + x] != large[0] ? 1 : 0;
        return lit;
    };
    for (int row = 0; row < 3; ++row) EXPECT_GT(litIn(449 - 80 * row, 449 - 80 * row + 12), 100) << row;
    EXPECT_EQ(litIn(44, 449 - 80 * 2 - 9), 0) << "the keys' lists under the large rows";
}

// The keys' lists name the player's own keys and buttons: fire given to Z and the pad's fire
// to east change the fire lines alone, and the pad's footer; the default map draws the
// default's words.
TEST_F(Overlays, OptionsScreenListsThePlayersKeys) {
    const OptionsScreenLine lines[] = {{"Volumen", "100", true}};
    const auto drawn = [&](InputKind input = InputKind::Keys) {
        picture();
        drawOptionsScreen(lines, 1, input);
        return gl_.pixels();
    };
    const std::vector<Rgb> defaults = drawn();
    const std::vector<Rgb> padDefaults = drawn(InputKind::Pad);
    ASSERT_TRUE(assignKey(g_keyMap, ACTION_FIRE, keyNamed("Z")));
    uint32_t east = 0;
    ASSERT_TRUE(padControlsNamed("east", east));
    ASSERT_TRUE(assignPadControls(g_padMap, ACTION_FIRE, east));
    const std::vector<Rgb> own = drawn();
    const std::vector<Rgb> padOwn = drawn(InputKind::Pad);
    g_keyMap = defaultKeyMap();
    g_padMap = defaultPadMap();
    EXPECT_EQ(drawn(), defaults);
    int keyboardFire = 0, padFire = 0, elsewhere = 0;
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            const size_t at = static_cast<size_t>(y) * 800 + x;
            if (own[at] == defaults[at]) continue;
            if (inside(x, y, 36, 206, 216, 228)) {  // the third line, at 210
                ++keyboardFire;
            } else if (inside(x, y, 456, 228, 660, 250)) {  // the second, at 232
                ++padFire;
            } else {
                ++elsewhere;
            }
        }
    }
    EXPECT_GT(keyboardFire, 20);
    EXPECT_GT(padFire, 20);
    EXPECT_EQ(elsewhere, 0);
    // The pad's footer names the button that now changes a row: B for A.
    int footer = 0;
    for (int y = 0; y < 44; ++y)
        for (int x = 0; x < 800; ++x) footer += padOwn[static_cast<size_t>(y) * 800 + x] != padDefaults[static_cast<size_t>(y) * 800 + x];
    EXPECT_GT(footer, 10);
}

}  // namespace

// Every pixel of the picture keeps 0.4 of each of its channels: the same world, darker. Only
// the five letters differ, white, below the middle: under the game-over picture's "GAME OVER"
// and "Pulsa V para continuar", which lie above y = 195.
TEST_F(Overlays, PausedFrameIsThePictureDimmedUnderPausa) {
    picture();
    const std::vector<Rgb> before = gl_.pixels();
    drawPausedText(true);
    const std::vector<Rgb> after = gl_.pixels();
    expectStateKept("after the paused frame");

    int textX0 = 800, textY0 = 600, textX1 = 0, textY1 = 0, wrong = 0;
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            const Rgb& a = before[static_cast<size_t>(y) * 800 + x];
            const Rgb& b = after[static_cast<size_t>(y) * 800 + x];
            if (b == WHITE) {
                textX0 = std::min(textX0, x);
                textY0 = std::min(textY0, y);
                textX1 = std::max(textX1, x + 1);
                textY1 = std::max(textY1, y + 1);
                continue;
            }
            const auto dimmed = [](int v) { return v * 2 / 5; };
            if (std::abs(b.r - dimmed(a.r)) > 1 || std::abs(b.g - dimmed(a.g)) > 1 || std::abs(b.b - dimmed(a.b)) > 1)
                ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0) << "pixels that are neither the picture dimmed nor the text";
    EXPECT_GE(textX0, 370);
    EXPECT_LE(textX1, 370 + 5 * 12);
    EXPECT_GE(textY0, 145);
    EXPECT_LE(textY1, 175);
}

// Undimmed, the paused frame is pixel for pixel the one the game always drew: "PAUSA" in
// white at the middle over the picture as it is, drawn here as the game drew it.
TEST_F(Overlays, PausedFrameUndimmedIsTheOldOne) {
    picture();
    glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glColor3f(1.0f, 1.0f, 1.0f);
    glRasterPos2f(370.0f, 293.0f);
    printText("PAUSA");
    glPopAttrib();
    const std::vector<Rgb> old = gl_.pixels();

    picture();
    const std::vector<Rgb> before = gl_.pixels();
    drawPausedText(false);
    const std::vector<Rgb> after = gl_.pixels();
    expectStateKept("after the undimmed paused frame");
    int different = 0, changed = 0;
    for (size_t at = 0; at < after.size(); ++at) {
        different += after[at] == old[at] ? 0 : 1;
        changed += after[at] == before[at] ? 0 : 1;
    }
    EXPECT_EQ(different, 0) << "pixels unlike the old paused frame's";
    EXPECT_GT(changed, 50) << "PAUSA drawn";
}

// "NIVEL 3/10" on its plate in the top left corner, the mark under it only when a level is
// named; nothing else of the frame changes.
TEST_F(Overlays, LevelDisplayInTheTopLeftCorner) {
    const struct {
        int level;
        int cleared;
        int bottom;  // the lowest row the display may reach
    } cases[] = {{3, 0, 570}, {10, 9, 544}, {10, 10, 544}};
    for (const auto& c : cases) {
        picture();
        const std::vector<Rgb> before = gl_.pixels();
        drawLevelDisplay(c.level, c.cleared);
        const std::vector<Rgb> after = gl_.pixels();
        expectStateKept("after the level display");
        int changedOutside = 0, white = 0, yellow = 0;
        for (int y = 0; y < 600; ++y) {
            for (int x = 0; x < 800; ++x) {
                const size_t at = static_cast<size_t>(y) * 800 + x;
                if (after[at] == before[at]) continue;
                if (!inside(x, y, 6, c.bottom, 10 + 17 * 12 + 4, 600)) ++changedOutside;  // "NIVEL 10 SUPERADO"
                if (after[at] == WHITE) ++white;
                if (after[at] == Rgb{255, 217, 51}) ++yellow;
            }
        }
        EXPECT_EQ(changedOutside, 0) << c.level << " " << c.cleared;
        EXPECT_GT(white, 50) << c.level;
        EXPECT_EQ(yellow > 50, c.cleared != 0) << c.level << " " << c.cleared;
    }
}
