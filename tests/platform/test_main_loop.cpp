// SPDX-License-Identifier: GPL-3.0-or-later
// The main loop's timing against hand-moved clocks: the intro gate, the time step, Escape,
// messages ahead of frames, the title's cadence and the end of a run that cannot start.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "fresh_start.h"
#include "game/level.h"
#include "game/world.h"
#include "input/input_devices.h"
#include "ports/null/fake_clock.h"
#include "ports/null/null_platform.h"
#include "ports/null/sound_recorder.h"
#include "platform/platform.h"
#include "render/intro_clock.h"
#include "scene_recorder.h"
#include "shell/entry.h"
#include "shell/main_loop.h"

namespace {

void holdKeys(std::initializer_list<int> codes) {
    uint8_t state[256] = {};
    for (int code : codes) state[code] = 0x80;
    g_input.setKeyState(state);
}

std::vector<float> drawnPlayerX() {
    std::vector<float> xs;
    for (const DrawnFrame& frame : scene.frames) xs.push_back(frame.playerX);
    return xs;
}

class MainLoop : public ::testing::Test {
protected:
    void SetUp() override {
        resetToFreshStart();
        loadLevel("Niveles/nivel1.txt");  // the formation in its start place, far from the player
        recordedSounds().clear();
        holdKeys({});
    }
};

// One run from the intro into play. Right is held throughout, so the player's moves show
// each update's time step (0.25 units per ms); Escape is held during the intro and again at
// the end, with Space. The same run again with both clocks set to wrap round in its middle:
// the tick count between the gate's opening and the next frame, the timer between two
// updates; the gate stays open and Escape still ends the run.
TEST_F(MainLoop, IntroGateTimeStepAndEscape) {
    struct Clocks {
        uint32_t tick;   // added to each pass's tick count
        uint32_t timer;  // added to each pass's timer
    };
    for (const Clocks& add : {Clocks{0, 0}, Clocks{0u - 23010u, 0u - 7520u}}) {
        SetUp();
        SCOPED_TRACE(testing::Message() << "tick count + " << add.tick << ", timer + " << add.timer);
        loopStartTick = 1000 + add.tick;
        player.playerX = 100.0f;
        struct Pass {
            uint32_t tick;
            uint32_t timer;
            bool escapeAndSpace;
        };
        const std::vector<Pass> script = {
            {1000, 5000, true},    // intro: Escape does nothing, no update
            {22999, 5100, true},   // 21999 ms in: still the intro
            {23000, 7000, false},  // the gate opens: the first update's dt is 0
            {23016, 7500, false},  // a 500 ms stall counts as 60
            {23032, 7540, false},  // 40 ms as measured
            {23048, 7600, false},  // 60 ms exactly
            {23064, 7616, true},   // Escape: this update's rules still run, then the run ends
        };
        g_nullPlatform.everyPass = [&](int pass) {
            if (pass >= static_cast<int>(script.size())) return;
            setFakeTickCount(script[pass].tick + add.tick);
            setFakeTimerTime(script[pass].timer + add.timer);
            if (script[pass].escapeAndSpace) {
                holdKeys({DIK_RIGHT, DIK_ESCAPE, DIK_SPACE});
            } else {
                holdKeys({DIK_RIGHT});
            }
        };

        EXPECT_EQ(mainLoop(), 0);

        EXPECT_EQ(drawnPlayerX(), (std::vector<float>{100.0f, 100.0f, 100.0f, 115.0f, 125.0f, 140.0f}));
        EXPECT_EQ(player.playerX, 144.0f);  // the last update moved the player by its 16 ms
        EXPECT_EQ(recordedSounds(), std::vector<std::string>{"Zelvorantes/fx38.wav"});
        EXPECT_EQ(player.playerShots.size(), 1u);
        EXPECT_EQ(g_nullPlatform.kills, 1);
        EXPECT_EQ(g_nullPlatform.swaps, 6);  // the frame of the Escape update is not drawn
        EXPECT_EQ(g_nullPlatform.passes, 8);  // the pass after Escape takes the quit request
    }
}

// Play goes on for months: the start ticks are never left so far behind the clock that the
// intro's time, as a signed count, or the gate's, modulo 2^32, would read as the intro.
TEST_F(MainLoop, PlayGoesOnForMonths) {
    constexpr uint32_t DAY = 86400000u;
    loopStartTick = 1000;
    introStartTick = 1300;
    player.playerX = 100.0f;
    const std::vector<uint32_t> ticks = {23000, 23000 + 20 * DAY, 23000 + 30 * DAY, 23000 + 60 * DAY,
                                         23000 + 90 * DAY};
    g_nullPlatform.everyPass = [&](int pass) {
        if (pass >= static_cast<int>(ticks.size())) {
            postQuit(0);
            return;
        }
        setFakeTickCount(ticks[pass]);
        setFakeTimerTime(ticks[pass]);
        holdKeys({DIK_RIGHT});
    };

    EXPECT_EQ(mainLoop(), 0);

    EXPECT_EQ(g_nullPlatform.swaps, 5);
    EXPECT_EQ(player.playerX, 160.0f);  // four updates of 60 ms after the first
    EXPECT_GT(static_cast<int32_t>(tickCount() - static_cast<uint32_t>(introStartTick)), 22000);
    EXPECT_EQ(static_cast<uint32_t>(introStartTick) - loopStartTick, 300u);
}

// The timer wraps after 2^32 ms; the step across the wrap is the true small difference.
TEST_F(MainLoop, TimeStepAcrossTimerWrap) {
    holdKeys({DIK_RIGHT});
    player.playerX = 100.0f;
    setFakeTimerTime(0xFFFFFFF0u);
    updateGame();
    const float before = player.playerX;
    setFakeTimerTime(0x10u);
    updateGame();
    EXPECT_EQ(player.playerX - before, 8.0f);  // 32 ms
}

TEST_F(MainLoop, WaitingMessagesHoldFramesBack) {
    setFakeTickCount(1000);
    loopStartTick = 1000;
    g_nullPlatform.waitingMessages = 3;
    std::vector<int> framesBeforePass;
    g_nullPlatform.everyPass = [&](int pass) {
        framesBeforePass.push_back(static_cast<int>(scene.frames.size()));
        if (pass == 4) g_nullPlatform.waitingMessages = 2;  // more arrive between two frames
        if (pass == 8) postQuit(0);
    };

    EXPECT_EQ(mainLoop(), 0);
    // Passes 0-2 and 4-5 dispatch; 3, 6 and 7 draw; 8 takes the quit request.
    EXPECT_EQ(framesBeforePass, (std::vector<int>{0, 0, 0, 0, 1, 1, 1, 2, 3}));
    EXPECT_EQ(g_nullPlatform.dispatchedMessages, 5);
}

// The title shows the frames drawn since its last write, and is written when strictly
// more than one second has passed: at once on the first frame, when the last write is 0.
TEST_F(MainLoop, TitleCadence) {
    struct Case {
        std::vector<uint32_t> frameTicks;
        std::vector<std::string> titles;
    };
    const Case cases[] = {
        // 5000 is exactly one second after 4000: not yet.
        {{4000, 4500, 5000, 5001, 5600, 6001, 6002}, {"FPS: 1", "FPS: 3", "FPS: 3"}},
        // Past 2^24 ms the seconds come from the whole tick count: 20001.001 s rounds to
        // 20001.002, more than one second after 20000 (a float tick count would give 20001).
        {{20000000, 20001001}, {"FPS: 1", "FPS: 1"}},
        // Across the tick count's wrap the title is written at the first frame after it,
        // then a little over a second later as before.
        {{4294966000u, 4294966800u, 200, 1100, 1300}, {"FPS: 1", "FPS: 2", "FPS: 2"}},
    };
    for (const Case& c : cases) {
        resetToFreshStart();
        loopStartTick = c.frameTicks.front();
        g_nullPlatform.everyPass = [&](int pass) {
            if (pass < static_cast<int>(c.frameTicks.size())) {
                setFakeTickCount(c.frameTicks[pass]);
            } else {
                postQuit(0);
            }
        };

        EXPECT_EQ(mainLoop(), 0);
        EXPECT_EQ(g_nullPlatform.titles, c.titles) << "first frame at " << c.frameTicks.front();
    }
}

// A window that cannot be made, or a display that refuses its mode, ends the run before
// its first frame, and the exit status says it failed.
TEST_F(MainLoop, RunThatCannotSetUpExitsWithOne) {
    struct Case {
        bool createSucceeds;
        bool refuseDisplayMode;
        const char* message;
        bool startedUp;
    };
    const Case cases[] = {
        {false, false, "Error: No se ha creado la ventana como debiera\n", false},
        {true, true, "", true},
    };
    // Run where the data is, so that the only lines on stderr are the failure's own.
    const std::filesystem::path previous = std::filesystem::current_path();
    const std::filesystem::path data = std::filesystem::temp_directory_path() /
                                       ("trovenza_main_loop_" + std::to_string(::getpid()));
    for (const char* name : {"Zelvorantes", "Mascaras", "Niveles"}) std::filesystem::create_directories(data / name);
    std::ofstream(data / "Niveles" / "nivel1.txt") << "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n";
    for (const char* pictures : {"Zelvorantes", "Mascaras"}) std::ofstream(data / pictures / "Fondo.BMP") << "BM";
    std::filesystem::current_path(data);
    for (const Case& c : cases) {
        resetToFreshStart();
        g_nullPlatform.createSucceeds = c.createSucceeds;
        g_nullPlatform.refuseDisplayMode = c.refuseDisplayMode;
        testing::internal::CaptureStderr();
        const int exitCode = runGame();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
        EXPECT_EQ(exitCode, 1);
        EXPECT_EQ(scene.texturesLoaded, c.startedUp);
        EXPECT_TRUE(scene.frames.empty());
        delete g_window;
        g_window = nullptr;
    }
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(data);
}

TEST_F(MainLoop, RunEndsWithTheQuitRequestsCode) {
    g_nullPlatform.everyPass = [](int pass) {
        if (pass == 2) g_window->kill();  // a close request during the intro
    };
    const int exitCode = runGame();
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(scene.texturesLoaded);
    EXPECT_EQ(scene.frames.size(), 2u);
    delete g_window;
    g_window = nullptr;
}

}  // namespace
