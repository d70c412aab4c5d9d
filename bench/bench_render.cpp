// SPDX-License-Identifier: GPL-3.0-or-later
// How fast the picture is drawn, offscreen at 800 x 600 (OSMesa on llvmpipe, no display):
// - the game scene with the full formation and 20 shots, each frame split into drawing
//   (the calls) and finishing (glFinish, the wait a buffer swap would make);
// - a bare loop that draws the same quads with the same textures, the same blending and the
//   depth-tested background, without the scene's calls, matrices and per-sprite state
//   changes, to compare with;
// - start-up's share of the first frame: the 87 textures, the font, the level and one frame.
// Uses the real pictures when the build folder has them, otherwise fixture files of the same
// sizes in a scratch folder.
#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "game/level.h"
#include "game/world.h"
#include "ports/null/fake_clock.h"
#include "render/bitmap_text.h"
#include "render/game_scene.h"
#include "render/offscreen.h"
#include "render/scene.h"
#include "render/textures.h"
#include "shell/main_loop.h"

namespace {

using Clock = std::chrono::steady_clock;

// Fixture pictures where the real ones are missing: sprites 128 x 128, shots 32 x 32, the
// screens 1024 x 1024, each one colour.
void writeFixtureAssets() {
    std::filesystem::create_directories("Zelvorantes");
    std::filesystem::create_directories("Mascaras");
    char name[64];
    auto pair = [&](const char* picture, const char* mask, int count, int side) {
        for (int i = 0; i < count; ++i) {
            std::snprintf(name, sizeof name, picture, i);
            writeBmp(name, side, side, [](int x, int y) { return Rgb{x & 255, y & 255, 90}; });
            std::snprintf(name, sizeof name, mask, i);
            writeBmp(name, side, side, [&](int x, int) { return x < side / 2 ? BLACK : WHITE; });
        }
    };
    pair("Zelvorantes/tux%02d.BMP", "Mascaras/Mtux%02d.BMP", TUX_FRAMES, 128);
    pair("Zelvorantes/alien%d.BMP", "Mascaras/Malien%d.BMP", ALIEN_TYPES, 128);
    pair("Zelvorantes/explonave%02d.BMP", "Mascaras/Mexplonave%02d.BMP", SHIP_EXPLOSION_FRAMES, 128);
    pair("Zelvorantes/explosion%02d.BMP", "Mascaras/Mexplosion%02d.BMP", EXPLOSION_FRAMES, 128);
    for (const char* shot : {"Laser", "LaserMalos"}) {
        std::snprintf(name, sizeof name, "Zelvorantes/%s.BMP", shot);
        writeBmp(name, 32, 32, [](int x, int y) { return Rgb{8 * x, 8 * y, 200}; });
        std::snprintf(name, sizeof name, "Mascaras/M%s.BMP", shot);
        writeBmp(name, 32, 32, [](int x, int) { return x < 16 ? BLACK : WHITE; });
    }
    for (const char* screen : {"Zelvorantes/Fondo.BMP", "Zelvorantes/Presentacion.BMP", "Zelvorantes/GameOver.BMP"})
        writeBmp(screen, 1024, 1024, [](int x, int y) { return Rgb{x & 255, y & 255, 40}; });
}

// The working folder with the pictures: the build folder when the art is there.
class AssetFolder {
public:
    AssetFolder() {
        if (std::filesystem::exists(std::filesystem::path(TROVENZA_DATA_DIR) / "Zelvorantes/Fondo.BMP")) {
            previous_ = std::filesystem::current_path();
            std::filesystem::current_path(TROVENZA_DATA_DIR);
            real_ = true;
        } else {
            scratch_ = std::make_unique<ScratchDir>();
            writeFixtureAssets();
        }
    }
    ~AssetFolder() {
        if (real_) std::filesystem::current_path(previous_);
    }
    bool real() const { return real_; }

private:
    bool real_ = false;
    std::filesystem::path previous_;
    std::unique_ptr<ScratchDir> scratch_;
};

// The first level's formation, the player mid-screen, ten shots of each kind in flight.
void busyWorld() {
    resetWorldToProgramStart();
    loadLevel("Niveles/nivel1.txt");  // positions always; types only where the file is found
    for (int i = 0; i < 18; ++i) alienGrid[i / 6][i % 6].sprite = (i / 6) % ALIEN_TYPES;
    player.playerX = 350.0f;
    for (int i = 0; i < 10; ++i) {
        player.playerShots.push_back(Shot{120.0f + 60.0f * i, 150.0f + 30.0f * i});
        enemyShots.push_back(Shot{80.0f + 70.0f * i, 420.0f - 35.0f * i});
    }
}

// Draws frames of the busy world with `draw`, timing the calls apart from the finish (the
// wait a buffer swap makes), and reports both per frame.
template <typename Draw>
void timeFrames(benchmark::State& state, Draw draw) {
    Offscreen gl;
    AssetFolder assets;
    loadTextures();
    busyWorld();
    double drawSeconds = 0, finishSeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        gl.beginFrame();
        draw();
        const auto t1 = Clock::now();
        glFinish();
        const auto t2 = Clock::now();
        drawSeconds += std::chrono::duration<double>(t1 - t0).count();
        finishSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["draw_ms"] = drawSeconds * 1e3 / frames;
    state.counters["finish_ms"] = finishSeconds * 1e3 / frames;
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["real_art"] = assets.real();
}

void BM_GameScene(benchmark::State& state) { timeFrames(state, drawGameScene); }
BENCHMARK(BM_GameScene)->Unit(benchmark::kMillisecond)->UseRealTime();

void quad(float x0, float y0, float x1, float y1, float z, float t0) {
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, t0);
    glVertex3f(x0, y0, z);
    glTexCoord2f(1.0f, t0);
    glVertex3f(x1, y0, z);
    glTexCoord2f(1.0f, 1.0f);
    glVertex3f(x1, y1, z);
    glTexCoord2f(0.0f, 1.0f);
    glVertex3f(x0, y1, z);
    glEnd();
}

// One masked sprite with blending already on: the mask pass, then the picture pass. A turned
// sprite is the same square reached the other way, its texture coordinates reversed.
void bareSprite(uint32_t mask, uint32_t picture, float x, float y, float side, bool turned) {
    const float x0 = turned ? x - side : x, y0 = turned ? y - side : y;
    for (int pass = 0; pass < 2; ++pass) {
        pass == 0 ? glBlendFunc(GL_DST_COLOR, GL_ZERO) : glBlendFunc(GL_ONE, GL_ONE);
        glBindTexture(GL_TEXTURE_2D, pass == 0 ? mask : picture);
        glBegin(GL_QUADS);
        const float s0 = turned ? 1.0f : 0.0f, s1 = 1.0f - s0;
        glTexCoord2f(s0, s0);
        glVertex3f(x0, y0, -2.0f);
        glTexCoord2f(s1, s0);
        glVertex3f(x0 + side, y0, -2.0f);
        glTexCoord2f(s1, s1);
        glVertex3f(x0 + side, y0 + side, -2.0f);
        glTexCoord2f(s0, s1);
        glVertex3f(x0, y0 + side, -2.0f);
        glEnd();
    }
}

void BM_BareLoop(benchmark::State& state) {
    timeFrames(state, [] {
        glColor3f(1.0f, 1.0f, 1.0f);
        // The background is depth-tested, as in the game from its second frame on, where
        // the banners need it.
        glEnable(GL_DEPTH_TEST);
        glBindTexture(GL_TEXTURE_2D, backgroundTexture);
        quad(0.0f, 0.0f, 900.0f, 600.0f, 0.0f, 0.35f);
        glEnable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        for (const auto& row : alienGrid)
            for (const Alien& a : row)
                bareSprite(alienMaskTextures[a.sprite], alienTextures[a.sprite], a.x, a.y, 100.0f, true);
        bareSprite(tuxMaskTextures[10], tuxTextures[10], player.playerX, player.playerY, 100.0f, false);
        for (const Shot& s : player.playerShots)
            bareSprite(laserMaskTexture, laserTexture, s.x, s.y, 25.0f, false);
        for (const Shot& s : enemyShots)
            bareSprite(enemyLaserMaskTexture, enemyLaserTexture, s.x, s.y, 25.0f, true);
        glDisable(GL_BLEND);
    });
}
BENCHMARK(BM_BareLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

// From a fresh context to the first finished game frame: the font, the first level, the 87
// textures and one frame of the scene, as start-up and the first pass of the loop do. The
// window itself, which the platform makes before all this, is not counted.
void BM_StartUpToFirstFrame(benchmark::State& state) {
    AssetFolder assets;
    double font = 0, textures = 0, frame = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        Offscreen gl;
        buildFont();
        const auto t1 = Clock::now();
        resetWorldToProgramStart();
        loadLevel("Niveles/nivel1.txt");
        loadTextures();
        const auto t2 = Clock::now();
        introStartTick = 0;
        setFakeTickCount(30000);
        gl.beginFrame();
        drawScene();
        glFinish();
        const auto t3 = Clock::now();
        font += std::chrono::duration<double>(t1 - t0).count();
        textures += std::chrono::duration<double>(t2 - t1).count();
        frame += std::chrono::duration<double>(t3 - t2).count();
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["context_font_ms"] = font * 1e3 / runs;
    state.counters["level_textures_ms"] = textures * 1e3 / runs;
    state.counters["first_frame_ms"] = frame * 1e3 / runs;
    state.counters["real_art"] = assets.real();
}
BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
