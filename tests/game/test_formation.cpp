// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/formation.h"
#include "game/level.h"
#include "world_fixture.h"

class FormationTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        loadLevel(levelFileName(1));
    }
    static float rightmostX() {
        float x = -1e9f;
        for (auto& row : alienGrid)
            for (Alien& alien : row) x = std::max(x, alien.x);
        return x;
    }
};

TEST(FireGenerator, StartsAtOneAndRepeatsItsSequence) {
    resetFireGenerator();
    const uint32_t expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
    for (uint32_t value : expected) EXPECT_EQ(nextFireDraw(), value);
}

TEST_F(FormationTest, WithDtZeroNothingMovesOrFiresButEveryAliveAlienDraws) {
    alienGrid[1][2].state = Dead;
    alienGrid[0][4] = Alien{Exploding, 1, alienGrid[0][4].x, alienGrid[0][4].y, 120.0f};
    updateFormation(0.0f);
    EXPECT_EQ(alienGrid[0][0].x, 100.0f);
    EXPECT_EQ(alienGrid[0][4].clock, 120.0f);
    EXPECT_EQ(alienGrid[0][4].sprite, 2);  // set from the clock even when it did not move
    EXPECT_TRUE(enemyShots.empty());
    // Sixteen Alive cells took one draw each: the next draw is the seventeenth.
    uint32_t state = 1;
    for (int i = 0; i < 17; ++i) state = state * 214013u + 2531011u;
    EXPECT_EQ(nextFireDraw(), (state >> 16) & 0x7FFFu);
}

TEST_F(FormationTest, AnAlienFiresWhenItsDrawIsBelowDt) {
    // The first draw (41) goes to column 0, row 0; later draws are far above 60.
    clearFormation();
    alienGrid[0][0] = Alien{Alive, 0, 100.0f, 600.0f, 0.0f};
    updateFormation(41.0f);
    EXPECT_TRUE(enemyShots.empty());

    resetFireGenerator();
    alienGrid[0][0] = Alien{Alive, 0, 100.0f, 600.0f, 0.0f};
    formationMovingLeft = false;
    formationDescending = false;
    updateFormation(41.5f);
    ASSERT_EQ(enemyShots.size(), 1u);
    // Starts at (x - 25, y - 50) after this update's march, then falls 0.7 x dt at once.
    EXPECT_EQ(enemyShots[0].x, static_cast<float>(static_cast<float>(100.0f + 41.5f * 0.1) - 25.0));
    EXPECT_EQ(enemyShots[0].y, static_cast<float>(550.0f - 41.5f * 0.7));
}

TEST_F(FormationTest, MarchesRightTurnsAtTheEdgeAndStepsDownTenUnits) {
    // dt = 60: the block passes x = 790 by up to two steps before it turns.
    int updates = 0;
    while (!formationMovingLeft && updates < 1000) {
        updateFormation(60.0f);
        ++updates;
    }
    EXPECT_TRUE(formationDescending);
    EXPECT_GT(rightmostX(), 790.0f);
    EXPECT_LE(rightmostX(), 802.0f);
    EXPECT_EQ(alienGrid[0][0].y, 594.0f);  // the turning update took a first step of 6

    const float xAtTurn = alienGrid[0][0].x;
    updateFormation(60.0f);  // a step cut to 4: the step-down totals exactly 10
    EXPECT_FALSE(formationDescending);
    EXPECT_EQ(descentSoFar, 0.0f);
    EXPECT_EQ(alienGrid[0][0].y, 590.0f);
    EXPECT_EQ(alienGrid[0][0].x, xAtTurn);
    updateFormation(60.0f);
    EXPECT_LT(alienGrid[0][0].x, xAtTurn);  // now marching left
}

TEST_F(FormationTest, AStepDownReachingExactlyTenEndsOneUpdateLater) {
    formationDescending = true;
    formationMovingLeft = true;
    updateFormation(50.0f);
    updateFormation(50.0f);
    EXPECT_TRUE(formationDescending);  // 10.0 is not past 10
    EXPECT_EQ(descentSoFar, 10.0f);
    updateFormation(50.0f);  // this step is cut to nothing
    EXPECT_FALSE(formationDescending);
    EXPECT_EQ(alienGrid[0][0].y, 590.0f);
}

TEST_F(FormationTest, DeadAndExplodingCellsCountForTheEdges) {
    for (int row = 0; row < 3; ++row) alienGrid[row][5].state = Dead;
    alienGrid[1][5].state = Exploding;
    for (auto& row : alienGrid)
        for (Alien& alien : row) alien.x += 291.0f;  // the right column at 791
    EXPECT_TRUE(rightEdgeReached());
    updateFormation(16.0f);
    EXPECT_TRUE(formationMovingLeft);

    for (auto& row : alienGrid)
        for (Alien& alien : row) alien.x -= 720.0f;  // the left column passes 80
    alienGrid[0][0].state = Dead;
    EXPECT_TRUE(leftEdgeReached());
}

TEST_F(FormationTest, ExplosionFramesEndInDeathAndAKill) {
    struct Case {
        float clockBefore;
        float dt;
        int32_t state;
        int32_t sprite;
    };
    const Case cases[] = {
        {0.0f, 0.0f, Exploding, 0},   {0.0f, 49.0f, Exploding, 0},  {0.0f, 50.0f, Exploding, 1},
        {440.0f, 10.0f, Exploding, 9}, {449.0f, 50.0f, Exploding, 9},
        {445.0f, 55.0f, Dead, 8},      // jumps from frame 8 straight to the end: 9 never shown
        {499.0f, 1.0f, Dead, 8},
    };
    for (const Case& c : cases) {
        aliensKilled = 0;
        alienGrid[2][3] = Alien{Exploding, 8, 300.0f, 300.0f, c.clockBefore};
        updateFormation(c.dt);
        EXPECT_EQ(alienGrid[2][3].state, c.state) << c.clockBefore << " + " << c.dt;
        EXPECT_EQ(alienGrid[2][3].sprite, c.sprite) << c.clockBefore << " + " << c.dt;
        EXPECT_EQ(aliensKilled, c.state == Dead ? 1 : 0);
    }
}

TEST_F(FormationTest, ProductsWithDtAreFormedInDouble) {
    // 550 - 11.49 x 0.7 rounds to 541.95697 in double but to 541.957031 in float.
    clearFormation();
    enemyShots = {{0.0f, 550.0f}};
    updateFormation(11.49f);
    EXPECT_EQ(enemyShots[0].y, 541.95697f);
}

TEST_F(FormationTest, EnemyShotsFallAndLeaveBelowZeroKeepingOrder) {
    clearFormation();
    enemyShots = {{1.0f, 5.0f}, {2.0f, 100.0f}, {3.0f, 7.0f}, {4.0f, 6.9f}};
    updateFormation(10.0f);  // 7 down
    ASSERT_EQ(enemyShots.size(), 2u);
    EXPECT_EQ(enemyShots[0].x, 2.0f);
    EXPECT_EQ(enemyShots[1].x, 3.0f);
    EXPECT_EQ(enemyShots[1].y, 0.0f);  // exactly 0 stays
}
