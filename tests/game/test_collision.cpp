// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/collision.h"
#include "world_fixture.h"

class CollisionTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        clearFormation();
        player.playerX = 300.0f;
    }
};

TEST_F(CollisionTest, PlayerShotAgainstEachAlienTypeIsStrictOnEverySide) {
    // An alien at (400, 400); a shot hits when ax-97 < sx < ax-20 and
    // ay-104 < sy < ay-40 (type 0), ay-114 (type 1), ay-124 (type 2).
    struct Case {
        int32_t type;
        float sx;
        float sy;
        bool hit;
    };
    const Case cases[] = {
        {0, 380.0f, 330.0f, false}, {0, 379.9f, 330.0f, true}, {0, 303.0f, 330.0f, false},
        {0, 303.1f, 330.0f, true},  {0, 350.0f, 360.0f, false}, {0, 350.0f, 359.9f, true},
        {0, 350.0f, 296.0f, false}, {0, 350.0f, 296.1f, true},  {1, 323.0f, 330.0f, false},
        {1, 323.1f, 330.0f, true},  {1, 350.0f, 286.1f, true},  {1, 350.0f, 286.0f, false},
        {2, 350.0f, 276.1f, true},  {2, 350.0f, 276.0f, false}, {2, 379.9f, 359.9f, true},
        // Types outside 0..2 (from a file, or an old explosion frame) use the type 0 box.
        {7, 303.1f, 330.0f, true},  {-1, 350.0f, 296.0f, false}, {9, 350.0f, 296.1f, true},
    };
    for (const Case& c : cases) {
        const Alien alien{Alive, c.type, 400.0f, 400.0f, 0.0f};
        EXPECT_EQ(playerShotHitsAlien(alien, Shot{c.sx, c.sy}), c.hit)
            << "type " << c.type << " shot " << c.sx << "," << c.sy;
    }
}

TEST_F(CollisionTest, EnemyShotAgainstThePlayerIsStrict) {
    // Hits when px+27 < sx < px+77 and py+34 < sy < py+112.
    struct Case {
        float sx;
        float sy;
        bool hit;
    };
    const Case cases[] = {{327.0f, 50.0f, false}, {327.1f, 50.0f, true}, {377.0f, 50.0f, false},
                          {376.9f, 50.0f, true},  {350.0f, 34.0f, false}, {350.0f, 34.1f, true},
                          {350.0f, 112.0f, false}, {350.0f, 111.9f, true}};
    for (const Case& c : cases)
        EXPECT_EQ(enemyShotHitsPlayer(player, Shot{c.sx, c.sy}), c.hit) << c.sx << "," << c.sy;
}

TEST_F(CollisionTest, AShotDestroysOnlyTheFirstAliveAlienInColumnOrder) {
    // Two overlapping aliens: column 1 row 2 and column 2 row 0. Column 1 comes first even
    // though row 0 is higher.
    alienGrid[2][1] = Alien{Alive, 0, 400.0f, 400.0f, 0.0f};
    alienGrid[0][2] = Alien{Alive, 0, 401.0f, 401.0f, 0.0f};
    alienGrid[1][0] = Alien{Exploding, 0, 400.0f, 400.0f, 0.0f};  // passed through
    player.playerShots = {{10.0f, 10.0f}, {350.0f, 330.0f}, {20.0f, 20.0f}};
    detectCollisions();
    EXPECT_EQ(alienGrid[2][1].state, Exploding);
    EXPECT_EQ(alienGrid[0][2].state, Alive);
    EXPECT_EQ(alienGrid[2][1].sprite, 0);
    ASSERT_EQ(player.playerShots.size(), 2u);
    EXPECT_EQ(player.playerShots[0].x, 10.0f);
    EXPECT_EQ(player.playerShots[1].x, 20.0f);
    EXPECT_EQ(recordedSounds(), std::vector<std::string>{"Zelvorantes/gun5.wav"});
}

TEST_F(CollisionTest, ConsecutiveShotsEachFindTheirAlien) {
    alienGrid[2][1] = Alien{Alive, 0, 400.0f, 400.0f, 0.0f};
    alienGrid[0][2] = Alien{Alive, 2, 401.0f, 401.0f, 0.0f};
    player.playerShots = {{350.0f, 330.0f}, {350.0f, 330.0f}, {350.0f, 330.0f}};
    player.gameState = GameOver;  // player shots still count after the player is hit
    detectCollisions();
    EXPECT_EQ(alienGrid[2][1].state, Exploding);
    EXPECT_EQ(alienGrid[0][2].state, Exploding);
    EXPECT_EQ(player.playerShots.size(), 1u);
    EXPECT_EQ(recordedSounds().size(), 2u);
}

TEST_F(CollisionTest, EveryEnemyShotOverlappingThePlayerHitsAndStays) {
    player.playerFrame = 17;
    enemyShots = {{350.0f, 50.0f}, {10.0f, 10.0f}, {360.0f, 60.0f}};
    detectCollisions();
    EXPECT_EQ(player.gameState, PlayerExploding);
    EXPECT_EQ(player.playerFrame, 0);
    EXPECT_EQ(enemyShots.size(), 3u);
    EXPECT_EQ(recordedSounds(),
              (std::vector<std::string>{"Zelvorantes/exp0.wav", "Zelvorantes/exp0.wav"}));

    recordedSounds().clear();
    player.playerFrame = 4;
    detectCollisions();  // no longer Playing: shots pass through
    EXPECT_EQ(player.playerFrame, 4);
    EXPECT_TRUE(recordedSounds().empty());
}
