// SPDX-License-Identifier: GPL-3.0-or-later
// The game scene: which picture is drawn for each state of the world, and in which order.
// Every picture texture has a colour of its own and every mask is solid black, so the
// pixel under a sprite names the picture drawn last there.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/world.h"
#include "render/game_scene.h"
#include "render/offscreen.h"
#include "render/textures.h"

namespace {

class GameScene : public testing::Test {
protected:
    void SetUp() override {
        resetWorldToProgramStart();
        for (auto& row : alienGrid)
            for (Alien& alien : row) alien.state = Dead;
        player.playerX = -500.0f;  // out of sight unless a test moves it

        const uint32_t mask = solidTexture(BLACK);
        auto name = [&](uint32_t& picture, uint32_t& maskOf, const std::string& label) {
            const Rgb colour{static_cast<int>(labels_.size() * 2 + 10), 77, 99};
            labels_[colour.r] = label;
            picture = solidTexture(colour);
            maskOf = mask;
        };
        auto set = [&](uint32_t* pictures, uint32_t* masks, int count, const char* prefix) {
            for (int i = 0; i < count; ++i) name(pictures[i], masks[i], prefix + std::to_string(i));
        };
        set(tuxTextures, tuxMaskTextures, TUX_FRAMES, "tux");
        set(alienTextures, alienMaskTextures, ALIEN_TYPES, "alien");
        set(shipExplosionTextures, shipExplosionMaskTextures, SHIP_EXPLOSION_FRAMES, "explonave");
        set(explosionTextures, explosionMaskTextures, EXPLOSION_FRAMES, "explosion");
        name(laserTexture, laserMaskTexture, "laser");
        name(enemyLaserTexture, enemyLaserMaskTexture, "enemy laser");
        uint32_t unused;
        name(backgroundTexture, unused, "background");
        name(gameOverTexture, unused, "game over");
    }

    void TearDown() override { resetWorldToProgramStart(); }

    std::string labelAt(int x, int y) {
        const Rgb p = gl_.pixel(x, y);
        auto found = labels_.find(p.r);
        if (p.g != 77 || p.b != 99 || found == labels_.end()) return testing::PrintToString(p);
        return found->second;
    }

    void draw() {
        gl_.beginFrame();
        drawGameScene();
    }

    Offscreen gl_;
    std::map<int, std::string> labels_;
};

}  // namespace

TEST_F(GameScene, ChoosesThePictureForEachState) {
    const struct {
        const char* name;
        int32_t gameState, playerFrame;
        int32_t alienState, alienSprite;
        const char* player;
        const char* alien;
    } cases[] = {
        {"playing, alive type 2", Playing, 7, Alive, 2, "tux7", "alien2"},
        {"playing, alive type out of range", Playing, 19, Alive, 7, "tux19", "alien0"},
        {"playing, negative type", Playing, 0, Alive, -1, "tux0", "alien0"},
        {"exploding player, exploding alien", PlayerExploding, 3, Exploding, 5, "explonave3", "explosion5"},
        {"hit frame: the type is the frame", PlayerExploding, 0, Exploding, 2, "explonave0", "explosion2"},
        {"hit frame of an out-of-range type", Playing, 10, Exploding, 12, "tux10", "explosion0"},
        {"hit frame of a negative type", Playing, 10, Exploding, -3, "tux10", "explosion0"},
        {"dead alien", Playing, 10, Dead, 1, "tux10", "background"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        player.gameState = c.gameState;
        player.playerFrame = c.playerFrame;
        player.playerX = 300.0f;
        player.playerY = 0.0f;
        Alien& alien = alienGrid[1][2];
        alien = Alien{c.alienState, c.alienSprite, 400.0f, 400.0f, 0.0f};
        draw();
        EXPECT_EQ(labelAt(350, 50), c.player);
        EXPECT_EQ(labelAt(350, 350), c.alien);  // turned: left of and below its anchor
        EXPECT_EQ(labelAt(700, 500), "background");
    }
}

TEST_F(GameScene, GameOverShowsThePictureAlone) {
    player.gameState = GameOver;
    player.playerX = 300.0f;
    alienGrid[0][0] = Alien{Alive, 1, 400.0f, 400.0f, 0.0f};
    player.playerShots.push_back(Shot{100.0f, 100.0f});
    enemyShots.push_back(Shot{500.0f, 500.0f});
    draw();
    EXPECT_EQ(gl_.count(0, 0, Offscreen::WIDTH, Offscreen::HEIGHT,
                        [&](Rgb p) { return p != gl_.pixel(0, 0); }), 0);
    EXPECT_EQ(labelAt(0, 0), "game over");
}

TEST_F(GameScene, LaterSpritesAreInFront) {
    // Two neighbouring aliens overlap by 20 units; the player overlaps the second; a shot of
    // each kind lies over the player.
    alienGrid[0][0] = Alien{Alive, 0, 100.0f, 300.0f, 0.0f};  // 0..100 x 200..300
    alienGrid[0][1] = Alien{Alive, 1, 180.0f, 300.0f, 0.0f};  // 80..180 x 200..300
    player.playerFrame = 10;
    player.playerX = 90.0f;  // 90..190 x 150..250
    player.playerY = 150.0f;
    player.playerShots.push_back(Shot{100.0f, 200.0f});  // about 100..125 x 200..225
    enemyShots.push_back(Shot{150.0f, 240.0f});          // 125..150 x 215..240
    draw();
    EXPECT_EQ(labelAt(70, 280), "alien0");
    EXPECT_EQ(labelAt(90, 280), "alien1");
    EXPECT_EQ(labelAt(170, 220), "tux10");
    EXPECT_EQ(labelAt(110, 210), "laser");
    EXPECT_EQ(labelAt(140, 230), "enemy laser");
}

TEST_F(GameScene, ShotsAreAnchoredWhereTheirKindIsDrawn) {
    // The player's shot is drawn 0.05 left of and 0.1 above its position: at (99.52, 99.45)
    // that moves its left edge over the centre of column 99 and its lower edge above the
    // centre of row 99. An enemy shot is turned about its own position.
    const struct {
        const char* name;
        bool enemy;
        float x, y;
        int x0, y0, x1, y1;
    } cases[] = {
        {"player shot", false, 99.52f, 99.45f, 99, 100, 124, 125},
        {"enemy shot", true, 100.0f, 200.0f, 75, 175, 100, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        player.playerShots.clear();
        enemyShots.clear();
        (c.enemy ? enemyShots : player.playerShots).push_back(Shot{c.x, c.y});
        draw();
        const Rgb background = gl_.pixel(700, 500);
        int x0, y0, x1, y1;
        ASSERT_TRUE(gl_.boundsOfNot(background, x0, y0, x1, y1));
        EXPECT_EQ(x0, c.x0);
        EXPECT_EQ(y0, c.y0);
        EXPECT_EQ(x1, c.x1);
        EXPECT_EQ(y1, c.y1);
    }
}

TEST_F(GameScene, ExplodingPlayerStillHasTheFieldAroundIt) {
    player.gameState = PlayerExploding;
    player.playerFrame = 6;
    player.playerX = 300.0f;
    alienGrid[2][5] = Alien{Alive, 2, 700.0f, 400.0f, 0.0f};
    enemyShots.push_back(Shot{500.0f, 100.0f});
    draw();
    EXPECT_EQ(labelAt(350, 50), "explonave6");
    EXPECT_EQ(labelAt(650, 350), "alien2");
    EXPECT_EQ(labelAt(490, 90), "enemy laser");
    EXPECT_EQ(labelAt(10, 590), "background");
}
