// SPDX-License-Identifier: GPL-3.0-or-later
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "game/level.h"
#include "world_fixture.h"

namespace {

std::string writeFile(const std::string& name, const std::string& content) {
    // Named for this process: another one may run the same case meanwhile.
    const std::string path = ::testing::TempDir() + "trovenza_" + name + "_" + std::to_string(getpid());
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

// Pads head with rest up to the 18 cells of a formation: repeat({0, 1}, 9) is 0, 1 and sixteen 9s.
std::vector<int32_t> repeat(std::vector<int32_t> head, int32_t rest) {
    while (head.size() < 18) head.push_back(rest);
    return head;
}

struct LevelCase {
    const char* name;
    std::string content;
    std::vector<int32_t> expected;  // types after loading over a formation of 9s
};

class LevelReading : public WorldTest, public ::testing::WithParamInterface<LevelCase> {};

const std::vector<int32_t> spec012 = {0, 1, 2, 0, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
// Both vectors must stay above levelCases, which copies them at start-up: objects in one file are
// initialised in the order they are defined.
const std::vector<int32_t> kept = repeat({}, 9);

// Reading stops for good at the first thing that is not a fitting number, and what was stored
// before it stays: "1 2a 2" gives 1, 2 and then 9s, because the 2 ahead of the letter counts and
// the last 2 is never reached. The byte order mark is a separate literal because a hex escape
// swallows the hex digits after it, so the 0 would join \xBF.
const LevelCase levelCases[] = {
    {"three_lines", "0 1 2 0 1 2\n1 1 1 1 1 1\n1 1 1 1 1 1\n", spec012},
    {"one_line", "0 1 2 0 1 2 1 1 1 1 1 1 1 1 1 1 1 1\n", spec012},
    {"one_per_line", "0\n1\n2\n0\n1\n2\n1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n", spec012},
    {"no_final_newline", "0 1 2 0 1 2\n1 1 1 1 1 1\n1 1 1 1 1 1", spec012},
    {"crlf", "0 1 2 0 1 2\r\n1 1 1 1 1 1\r\n1 1 1 1 1 1\r\n", spec012},
    {"every_kind_of_blank", "\t0\v1\f2 \r0\n\n1  2\t1 1 1 1 1 1 1 1 1 1 1 1", spec012},
    {"extra_numbers_ignored", "0 1 2 0 1 2 1 1 1 1 1 1 1 1 1 1 1 1 2 2 2 x", spec012},
    {"byte_order_mark", "\xEF\xBB\xBF" "0 1 2 0 1 2 1 1 1 1 1 1 1 1 1 1 1 1", kept},
    {"word_stops_reading", "0 1 two 2 2 2", repeat({0, 1}, 9)},
    {"hex_prefix_reads_zero_then_stops", "0x1 2 2", repeat({0}, 9)},
    {"letter_after_digits", "1 2a 2", repeat({1, 2}, 9)},
    {"overflow_stores_nothing", "1 2147483648 2", repeat({1}, 9)},
    {"negative_overflow", "1 -2147483649 2", repeat({1}, 9)},
    {"huge_number", "1 99999999999999999999999 2", repeat({1}, 9)},
    {"limits_fit", "2147483647 -2147483648 +2 -0", repeat({2147483647, -2147483647 - 1, 2, 0}, 9)},
    {"sign_without_digit", "1 - 2", repeat({1}, 9)},
    {"fewer_than_18", "1 2 1", repeat({1, 2, 1}, 9)},
    {"types_outside_range_are_stored", "-1 7 3", repeat({-1, 7, 3}, 9)},
    {"empty_file", "", kept},
    {"only_blanks", " \n\t\r\n", kept},
};

// GoogleTest finds this through the namespace of LevelCase, so it must stay beside the type; a
// failure then shows the case's name.
void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.name; }

INSTANTIATE_TEST_SUITE_P(Files, LevelReading, ::testing::ValuesIn(levelCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

TEST_P(LevelReading, TypesFollowTheStreamRules) {
    setAllTypes(9);
    const std::string path = writeFile(GetParam().name, GetParam().content);
    loadLevel(path.c_str());
    EXPECT_EQ(types(), GetParam().expected);
    std::remove(path.c_str());
}

TEST_F(WorldTest, LoadAlwaysResetsPositionsStatesClocksAndPlayer) {
    // A world in the middle of play, then a load of a file that does not exist.
    setAllTypes(2);
    // The values from here on differ from what a load sets, so a field that it skipped would show
    // below.
    alienGrid[0][0] = Alien{Dead, 9, 33.0f, 44.0f, 520.0f};
    alienGrid[2][5] = Alien{Exploding, 4, 1.0f, 2.0f, 230.0f};
    player.gameState = GameOver;
    player.playerFrame = 6;
    player.playerX = 321.0f;
    player.playerTilt = -40.0f;
    player.explosionClock = 1500.0f;
    player.playerShots = {{10.0f, 20.0f}};
    enemyShots = {{30.0f, 40.0f}, {50.0f, 60.0f}};
    aliensKilled = 7;
    currentLevel = 4;
    fireReady = false;
    formationMovingLeft = true;
    formationDescending = true;
    descentSoFar = 3.5f;

    ::testing::internal::CaptureStderr();
    loadLevel("Niveles/no-such-level.txt");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "trovenza: level Niveles/no-such-level.txt not read: No such file or directory\n");

    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 6; ++column) {
            const Alien& alien = alienGrid[row][column];
            EXPECT_EQ(alien.state, Alive);
            // Columns run right and rows run down in steps of 80: row 2, column 5 stands at x =
            // 500, y = 440.
            EXPECT_EQ(alien.x, 100.0f + 80.0f * column);
            EXPECT_EQ(alien.y, 600.0f - 80.0f * row);
            EXPECT_EQ(alien.clock, 0.0f);
        }
    }
    // No value read: each cell keeps what it had, an explosion frame included.
    EXPECT_EQ(alienGrid[0][0].sprite, 9);
    EXPECT_EQ(alienGrid[2][5].sprite, 4);
    EXPECT_EQ(alienGrid[1][1].sprite, 2);

    EXPECT_EQ(player.gameState, Playing);
    EXPECT_EQ(player.playerFrame, 10);
    EXPECT_EQ(player.playerX, 0.0f);
    EXPECT_EQ(player.playerY, 0.0f);
    EXPECT_EQ(player.playerTilt, 0.0f);
    EXPECT_EQ(player.explosionClock, 0.0f);

    // What the load leaves alone.
    EXPECT_EQ(player.playerShots.size(), 1u);
    EXPECT_EQ(enemyShots.size(), 2u);
    EXPECT_EQ(aliensKilled, 7);
    EXPECT_EQ(currentLevel, 4);
    EXPECT_FALSE(fireReady);
    EXPECT_TRUE(formationMovingLeft);
    EXPECT_TRUE(formationDescending);
    EXPECT_EQ(descentSoFar, 3.5f);
}

TEST_F(WorldTest, ShippedLevelsHoldEighteenValidTypesAndGrowHarder) {
    // Type 2 is the tallest alien, so the mix should not get easier as the levels go up.
    int previousTallOnes = -1;
    for (int level = 1; level <= 10; ++level) {
        // A type outside 0 to 2, so a cell that a short or missing file left unwritten fails the
        // range check.
        setAllTypes(-5);
        loadLevel(levelFileName(level));
        int tallOnes = 0;
        for (int32_t type : types()) {
            EXPECT_TRUE(type >= 0 && type <= 2) << "level " << level;
            if (type == 2) ++tallOnes;
        }
        // Equal counts pass; starting from -1 lets level 1 have no type 2 at all.
        EXPECT_GE(tallOnes, previousTallOnes) << "level " << level;
        previousTallOnes = tallOnes;
    }
    EXPECT_EQ(levelFileName(0), nullptr);
    EXPECT_EQ(levelFileName(11), nullptr);
    EXPECT_STREQ(levelFileName(10), "Niveles/nivel10.txt");
}

TEST_F(WorldTest, AnyFileContentLoadsWithoutHarm) {
    // Random bytes, digits and signs, blanks: the load must neither crash nor read out of
    // range (the sanitizer build checks), and must always reset the formation.
    std::mt19937 random(7);
    const std::string alphabet = "0123456789+- \t\r\n\v\fx\xEF\xBB\xBF";
    for (int file = 0; file < 200; ++file) {
        std::string content;
        const int length = static_cast<int>(random() % 200);
        for (int i = 0; i < length; ++i)
            content += (file % 2) ? static_cast<char>(random() % 256)
                                  : alphabet[random() % alphabet.size()];
        const std::string path = writeFile("random", content);
        loadLevel(path.c_str());
        std::remove(path.c_str());
        EXPECT_EQ(alienGrid[2][5].x, 500.0f);
        EXPECT_EQ(alienGrid[2][5].state, Alive);
    }
}

// A FIFO or a folder in place of a level is not waited on and reads as a missing file does;
// each file that cannot be opened is one line, once, however often it is loaded (a level
// key held down loads its level every frame).
TEST_F(WorldTest, FilesThatCannotBeOpenedAreOneLineEachAndNeverBlock) {
    // The process id keeps test programs running side by side from meeting on one name, where
    // mkfifo or mkdir would fail.
    const std::string fifo = ::testing::TempDir() + "trovenza_level_fifo_" + std::to_string(getpid());
    const std::string folder = ::testing::TempDir() + "trovenza_level_folder_" + std::to_string(getpid());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    alienGrid[1][2].sprite = 7;

    ::testing::internal::CaptureStderr();
    // Nine loads must give three lines, in the order of the first failures.
    for (int frame = 0; frame < 3; ++frame) {
        loadLevel(fifo.c_str());
        loadLevel(folder.c_str());
        loadLevel(nullptr);
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "trovenza: level " + fifo + " not read: not a regular file\n" +
              "trovenza: level " + folder + " not read: not a regular file\n" +
              "trovenza: level (none) not read: no such level\n");
    EXPECT_EQ(alienGrid[1][2].sprite, 7);
    std::remove(fifo.c_str());
    rmdir(folder.c_str());
}
