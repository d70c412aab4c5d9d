// SPDX-License-Identifier: GPL-3.0-or-later
// How long the game's rules take: one update of a busy world, and a long random run
// through the simulator's core. Run from a folder that holds Niveles/ (the build folder).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "game/collision.h"
#include "game/formation.h"
#include "game/level.h"
#include "game/player.h"
#include "game/world.h"
#include "input/key_codes.h"
#include "sim/sim_core.h"

namespace {

struct Snapshot {
    Alien grid[ALIEN_ROWS][ALIEN_COLUMNS];
    Player who;
    ShotList enemies;
};

// The full formation, 50 player shots that miss and 50 enemy shots in flight. The player
// shots rise across the whole field, ten of them inside the formation's box, between aliens
// (in the 10-unit gaps between columns), so the scan tests every alien and hits none.
Snapshot busyWorld() {
    simStart();
    for (int i = 0; i < 50; ++i) {
        const float y = i < 10 ? 390.0f + 5.0f * i : 100.0f + 5.0f * i;
        player.playerShots.push_back(Shot{(i % 10 < 5) ? 82.0f + 80.0f * (i % 5) : 600.0f, y});
        enemyShots.push_back(Shot{700.0f - i, 500.0f - 5.0f * i});
    }
    Snapshot s;
    std::copy(&alienGrid[0][0], &alienGrid[0][0] + ALIEN_ROWS * ALIEN_COLUMNS, &s.grid[0][0]);
    s.who = player;
    s.enemies = enemyShots;
    return s;
}

void restore(const Snapshot& s) {
    std::copy(&s.grid[0][0], &s.grid[0][0] + ALIEN_ROWS * ALIEN_COLUMNS, &alienGrid[0][0]);
    player.playerShots.assign(s.who.playerShots.begin(), s.who.playerShots.end());
    enemyShots.assign(s.enemies.begin(), s.enemies.end());
    player.playerX = s.who.playerX;
}

// Puts the busy world back before every step, so each iteration sees the same world.
template <typename Step>
void runOnBusyWorld(benchmark::State& state, Step step) {
    const Snapshot s = busyWorld();
    for (auto _ : state) {
        restore(s);
        step();
        benchmark::ClobberMemory();
    }
}

// What the restore alone costs, to take away from the figures below.
void BM_RestoreOnly(benchmark::State& state) { runOnBusyWorld(state, [] {}); }
BENCHMARK(BM_RestoreOnly);

void BM_OneUpdateBusyWorld(benchmark::State& state) {
    runOnBusyWorld(state, [] {
        updatePlayer(16.0f);
        updateFormation(16.0f);
        detectCollisions();
    });
}
BENCHMARK(BM_OneUpdateBusyWorld);

// The three rules of one update on their own, to see where an update's time goes.
void BM_PlayerOnly(benchmark::State& state) { runOnBusyWorld(state, [] { updatePlayer(16.0f); }); }
BENCHMARK(BM_PlayerOnly);

void BM_FormationOnly(benchmark::State& state) { runOnBusyWorld(state, [] { updateFormation(16.0f); }); }
BENCHMARK(BM_FormationOnly);

void BM_CollisionsOnly(benchmark::State& state) { runOnBusyWorld(state, [] { detectCollisions(); }); }
BENCHMARK(BM_CollisionsOnly);

std::vector<ScriptStep> randomScript(size_t length) {
    std::mt19937 random(2026);
    const int32_t keys[] = {DIK_LEFT, DIK_RIGHT, DIK_A, DIK_SPACE, DIK_V};
    std::vector<ScriptStep> script(length);
    for (ScriptStep& step : script) {
        step.dt = 10.0f + static_cast<float>(random() % 1000) / 100.0f;
        for (int32_t key : keys)
            if (random() % 3 == 0) step.keys.push_back(key);
        if (random() % 5000 == 0) step.keys.push_back(DIK_1 + static_cast<int32_t>(random() % 9));
    }
    return script;
}

void BM_MillionUpdatesRandomScript(benchmark::State& state) {
    const std::vector<ScriptStep> script = randomScript(1000000);
    for (auto _ : state) {
        simStart();
        for (const ScriptStep& step : script) simUpdate(step);
        benchmark::DoNotOptimize(player.playerX);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(script.size()));
}
BENCHMARK(BM_MillionUpdatesRandomScript)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
