// SPDX-License-Identifier: GPL-3.0-or-later
#include <cmath>

#include "game/level.h"
#include "game/player.h"
#include "game/sound.h"
#include "platform/sound_controls.h"
#include "world_fixture.h"

// Drives updatePlayer through the game's global state and checks movement, lean, shots, the
// explosion and level changes, with tiltFrame tested on its own. Each PlayerTest starts from a
// reset world with level 1 loaded; it sets the globals it needs, holds keys, runs one or more
// updates of dt milliseconds and reads the globals back. A key snapshot lasts until the next
// holdKeys, so keys stay down across updates. Many expected values depend on the order of steps
// inside a single update.
class PlayerTest : public WorldTest {
protected:
    // The base reset must come first, or it would undo the load. The load leaves currentLevel
    // alone, so the 1 some tests expect comes from the reset.
    void SetUp() override {
        WorldTest::SetUp();
        loadLevel(levelFileName(1));
    }
};

// Most bands are 5 wide, but frames 5, 6 and 16 cover 10 and the upright frame 11 covers 30, from
// -15 up to but not including 15. The two sides are not mirror images.
TEST(TiltFrames, BandsAreUnevenAndLowerBoundsInclusive) {
    struct Case {
        float tilt;
        int32_t frame;
    };
    // nextafter gives the closest float below a bound, so a bound that slipped to the wrong side
    // by one comparison would show.
    const Case cases[] = {
        {-80.0f, 0},  {std::nextafter(-75.0f, -100.0f), 0}, {-75.0f, 1}, {-70.0f, 2},
        {-65.0f, 3},  {-60.0f, 4},  {-55.0f, 5},  {-45.1f, 5}, {-45.0f, 6},  {-35.0f, 7},
        {-30.0f, 8},  {-25.0f, 9},  {-20.0f, 10}, {std::nextafter(-15.0f, -100.0f), 10},
        {-15.0f, 11}, {0.0f, 11},   {std::nextafter(15.0f, 0.0f), 11},         {15.0f, 12},
        {20.0f, 13},  {25.0f, 14},  {30.0f, 15},  {35.0f, 16}, {44.9f, 16},  {45.0f, 17},
        {50.0f, 18},  {55.0f, 19},  {80.0f, 19},  {1e9f, 19},  {-1e9f, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(tiltFrame(c.tilt), c.frame) << "tilt " << c.tilt;
}

TEST_F(PlayerTest, ExplosionFramesThenGameOverAtFourteenHundred) {
    struct Case {
        float clockBefore;
        float dt;
        int32_t state;
        int32_t frame;
    };
    // The clock takes dt first, then gives one frame per 200 ms: 150 + 50 = 200 shows frame 1,
    // 1199.5 + 0.5 = 1200 shows frame 6.
    const Case cases[] = {
        {0.0f, 0.0f, PlayerExploding, 0},   {0.0f, 199.0f, PlayerExploding, 0},
        {150.0f, 50.0f, PlayerExploding, 1}, {399.0f, 1.0f, PlayerExploding, 2},
        {1199.5f, 0.5f, PlayerExploding, 6}, {1390.0f, 9.0f, PlayerExploding, 6},
        {1390.0f, 10.0f, GameOver, 3},       // the frame is left as it was (3 here)
    };
    for (const Case& c : cases) {
        player.gameState = PlayerExploding;
        // No case that is still exploding expects 3, so a 3 afterwards means the frame was not
        // written.
        player.playerFrame = 3;
        player.explosionClock = c.clockBefore;
        updatePlayer(c.dt);
        EXPECT_EQ(player.gameState, c.state) << c.clockBefore << " + " << c.dt;
        EXPECT_EQ(player.playerFrame, c.frame) << c.clockBefore << " + " << c.dt;
    }
}

// The world's log names every sound the rules start, heard or not: a muted platform plays
// none, and a world written at exit names the shot all the same.
TEST_F(PlayerTest, AShotIsLoggedWhetherOrNotItIsHeard) {
    g_soundLogOn = true;
    for (bool muted : {false, true}) {
        setSoundMuted(muted);
        recordedSounds().clear();
        soundLog().clear();
        player.playerShots.clear();
        // The first pass ends with Space held and no update sees it released, so without this the
        // second pass would not fire.
        fireReady = true;
        holdKeys({DIK_SPACE});
        updatePlayer(10.0f);
        EXPECT_EQ(soundLog(), std::vector<std::string>{"Zelvorantes/fx38.wav"}) << "muted " << muted;
        EXPECT_EQ(recordedSounds().size(), muted ? 0u : 1u) << "muted " << muted;
    }
    // These globals outlive the test, so they are put back for the next one.
    setSoundMuted(false);
    soundLog().clear();
    g_soundLogOn = false;
}

// A tilt of 0 lies in the band of frame 11, which replaces the load's 10.
TEST_F(PlayerTest, FirstUpdateShowsUprightFrameAfterTheLoadsFrameTen) {
    EXPECT_EQ(player.playerFrame, 10);
    updatePlayer(16.0f);
    EXPECT_EQ(player.playerFrame, 11);
}

TEST_F(PlayerTest, HeldSpaceFiresOnceAndTheShotMovesInItsFirstUpdate) {
    player.playerX = 100.0f;
    holdKeys({DIK_SPACE});
    updatePlayer(10.0f);
    ASSERT_EQ(player.playerShots.size(), 1u);
    EXPECT_EQ(player.playerShots[0].x, 125.0f);
    EXPECT_EQ(player.playerShots[0].y, 85.0f);  // 80 up, then 0.5 x 10
    EXPECT_EQ(recordedSounds(), std::vector<std::string>{"Zelvorantes/fx38.wav"});

    // The shot only climbs from 85 to 110 here, so a count of 1 means no second shot, not one lost
    // at the top.
    for (int i = 0; i < 5; ++i) updatePlayer(10.0f);
    EXPECT_EQ(player.playerShots.size(), 1u);

    // An update has to see Space up before the next press can fire.
    holdKeys({});
    updatePlayer(10.0f);
    holdKeys({DIK_SPACE});
    updatePlayer(10.0f);
    EXPECT_EQ(player.playerShots.size(), 2u);
    EXPECT_EQ(recordedSounds().size(), 2u);
}

TEST_F(PlayerTest, ShotAtTheTopEdgeStaysUntilItPassesIt) {
    player.playerShots = {{10.0f, 600.0f}, {20.0f, 599.0f}, {30.0f, 600.5f}};
    // With dt 0 nothing moves, so only the edge check acts: 600 stays, 600.5 goes.
    updatePlayer(0.0f);
    ASSERT_EQ(player.playerShots.size(), 2u);
    EXPECT_EQ(player.playerShots[0].x, 10.0f);
    EXPECT_EQ(player.playerShots[1].x, 20.0f);
    updatePlayer(2.0f);  // 601 and 600
    ASSERT_EQ(player.playerShots.size(), 1u);
    EXPECT_EQ(player.playerShots[0].x, 20.0f);
}

// Each 16 ms the push adds 8 and the return takes 4. At 80 the push stops, giving 76, then 76 + 8
// - 4 = 80 again.
TEST_F(PlayerTest, LeanTakesThreeHundredTwentyMillisecondsAndHoversAtTheLimit) {
    holdKeys({DIK_RIGHT});
    for (int i = 0; i < 20; ++i) updatePlayer(16.0f);  // 320 ms, net 0.25 per ms
    EXPECT_EQ(player.playerTilt, 80.0f);
    EXPECT_EQ(player.playerFrame, 19);
    updatePlayer(16.0f);  // no push at the limit, only the return
    EXPECT_EQ(player.playerTilt, 76.0f);
    updatePlayer(16.0f);
    EXPECT_EQ(player.playerTilt, 80.0f);

    holdKeys({});
    for (int i = 0; i < 20; ++i) updatePlayer(16.0f);
    EXPECT_EQ(player.playerTilt, 0.0f);
    EXPECT_EQ(player.playerFrame, 11);
    updatePlayer(16.0f);  // exactly 0 stays 0
    EXPECT_EQ(player.playerTilt, 0.0f);
}

TEST_F(PlayerTest, MovesAndBoundsIncludingTheBoostPastTheEdge) {
    struct Case {
        std::initializer_list<int> keys;
        float startX;
        float endX;
    };
    // A move is 4 in 16 ms and the boost adds 4 more. With both arrows from 2: left gives -2, the
    // bound lifts it to 0, right gives 4.
    const Case cases[] = {
        {{DIK_RIGHT}, 100.0f, 104.0f},
        {{DIK_LEFT}, 100.0f, 96.0f},
        {{DIK_RIGHT, DIK_A}, 100.0f, 108.0f},
        {{DIK_LEFT, DIK_A}, 100.0f, 92.0f},
        {{DIK_A}, 100.0f, 100.0f},
        {{DIK_LEFT, DIK_RIGHT}, 100.0f, 100.0f},
        {{DIK_LEFT, DIK_RIGHT}, 2.0f, 4.0f},    // the left bound comes between the two moves
        {{DIK_RIGHT}, 729.0f, 730.0f},
        {{DIK_RIGHT, DIK_A}, 730.0f, 734.0f},   // the boost comes after the bound
        {{DIK_RIGHT, DIK_A}, 734.0f, 734.0f},   // pulled back to 730, then out again
        {{DIK_LEFT, DIK_A}, 0.0f, -4.0f},
        {{DIK_LEFT}, -4.0f, 0.0f},
    };
    for (const Case& c : cases) {
        player.playerX = c.startX;
        player.playerTilt = 0.0f;
        holdKeys(c.keys);
        updatePlayer(16.0f);
        EXPECT_EQ(player.playerX, c.endX) << "from " << c.startX;
    }
}

TEST_F(PlayerTest, LevelKeysLoadWithoutTouchingTheCountAndProgressionWins) {
    aliensKilled = 5;
    player.playerX = 300.0f;
    holdKeys({DIK_4});
    updatePlayer(16.0f);
    EXPECT_EQ(currentLevel, 1);
    EXPECT_EQ(aliensKilled, 5);
    EXPECT_EQ(player.playerX, 0.0f);
    EXPECT_EQ(alienGrid[0][0].sprite, 2);  // level 4's top row

    // 18 kills with a level key down: the key's level first, then level 2 by progression.
    aliensKilled = 18;
    holdKeys({DIK_9});
    updatePlayer(16.0f);
    // Progression counts from currentLevel, still 1 because a level key does not change it, so the
    // result is 2 and not 10.
    EXPECT_EQ(currentLevel, 2);
    EXPECT_EQ(aliensKilled, 0);
    EXPECT_EQ(types(), (std::vector<int32_t>{1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(PlayerTest, ProgressionStopsAtLevelTenAndNeedsExactlyEighteen) {
    struct Case {
        int32_t level;
        int32_t killed;
        int32_t levelAfter;
        int32_t killedAfter;
    };
    // Only exactly 18 kills on levels 1 to 9 advance; at level 10 the count stays at 18 instead of
    // returning to 0.
    const Case cases[] = {{1, 18, 2, 0}, {9, 18, 10, 0}, {10, 18, 10, 18}, {3, 19, 3, 19},
                          {3, 17, 3, 17}, {0, 18, 0, 18}};
    for (const Case& c : cases) {
        currentLevel = c.level;
        aliensKilled = c.killed;
        updatePlayer(16.0f);
        EXPECT_EQ(currentLevel, c.levelAfter) << c.level << "/" << c.killed;
        EXPECT_EQ(aliensKilled, c.killedAfter) << c.level << "/" << c.killed;
    }
}

TEST_F(PlayerTest, KeysAreDeadWhileExplodingAndVContinuesOnlyFromGameOver) {
    player.gameState = PlayerExploding;
    player.playerX = 200.0f;
    player.playerShots = {{5.0f, 100.0f}};
    // Each of these would leave a trace if it acted: Right or a load would change playerX, Space
    // would record a sound, and the 18 kills would raise currentLevel.
    holdKeys({DIK_RIGHT, DIK_SPACE, DIK_3, DIK_V});
    aliensKilled = 18;
    updatePlayer(16.0f);
    EXPECT_EQ(player.gameState, PlayerExploding);
    EXPECT_EQ(player.playerX, 200.0f);
    EXPECT_EQ(currentLevel, 1);
    EXPECT_EQ(player.playerShots[0].y, 108.0f);  // shots keep flying
    EXPECT_TRUE(recordedSounds().empty());

    // 1399 + 16 passes 1400, and the held V does not continue in that same update.
    player.explosionClock = 1399.0f;
    updatePlayer(16.0f);
    EXPECT_EQ(player.gameState, GameOver);
    updatePlayer(16.0f);  // V still held: continue at once
    EXPECT_EQ(player.gameState, Playing);
    EXPECT_EQ(player.explosionClock, 0.0f);
    // Continuing is not a load, which would put playerX at 0, and Right does not move the ship in
    // this update either.
    EXPECT_EQ(player.playerX, 200.0f);
}
