// SPDX-License-Identifier: GPL-3.0-or-later
// Pause, mute and the intro skip, against hand-moved clocks and held keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include <initializer_list>
#include <string>
#include <vector>

#include "fresh_start.h"
#include "game/level.h"
#include "game/world.h"
#include "input/input_devices.h"
#include "input/key_map.h"
#include "input/input_used.h"
#include "ports/null/fake_clock.h"
#include "ports/null/null_platform.h"
#include "ports/null/sound_recorder.h"
#include "platform/display_controls.h"
#include "platform/platform.h"
#include "platform/sound_controls.h"
#include "render/intro_clock.h"
#include "render/options_screen_layout.h"
#include "scene_recorder.h"
#include "shell/comforts.h"
#include "shell/keys_hint.h"
#include "shell/main_loop.h"
#include "shell/options.h"
#include "shell/option_table.h"
#include "shell/options_screen.h"
#include "shell/settings.h"

namespace {

void holdKeys(std::initializer_list<int> codes) {
    uint8_t state[256] = {};
    for (int code : codes) state[code] = 0x80;
    g_input.setKeyState(state);
}

struct Pass {
    uint32_t timer;
    std::vector<int> keys;
    bool focused = true;
    bool minimised = false;
    int messages = 0;  // handled in this pass, which then draws no frame
    std::vector<std::pair<int, int>> presses = {};  // key, times: counted by the platform
    std::vector<FrameTap> taps = {};                 // fingers on the picture, in the frame's units
};

// F1 opens the options screen, then each of presses is held for a frame and let go for one.
std::vector<Pass> pressesAfterF1(const std::vector<std::vector<int>>& presses) {
    std::vector<Pass> script = {{1000, {}}, {1016, {DIK_F1}}, {1032, {}}};
    uint32_t timer = 1032;
    for (const std::vector<int>& keys : presses) {
        script.push_back({timer += 16, keys});
        script.push_back({timer += 16, {}});  // released: the next press counts
    }
    return script;
}

// Runs the loop past the intro, one frame per pass, and quits after the last. The update
// before the script, with no key held, sets the last update's time: the first pass's step is 0.
void runPasses(const std::vector<Pass>& script) {
    setFakeTimerTime(script.front().timer);
    updateGame();
    g_nullPlatform.everyPass = [&](int pass) {
        if (pass >= static_cast<int>(script.size())) {
            postQuit(0);
            return;
        }
        setFakeTickCount(30000);
        setFakeTimerTime(script[pass].timer);
        uint8_t state[256] = {};
        for (int code : script[pass].keys) state[code] = 0x80;
        g_input.setKeyState(state);
        g_nullPlatform.focused = script[pass].focused;
        g_nullPlatform.minimised = script[pass].minimised;
        g_nullPlatform.waitingMessages += script[pass].messages;
        std::memset(g_nullPlatform.keyPresses, 0, sizeof g_nullPlatform.keyPresses);
        for (const auto& [key, times] : script[pass].presses) g_nullPlatform.keyPresses[key] = static_cast<uint8_t>(times);
        for (const FrameTap& tap : script[pass].taps) frameTapped(tap.x, tap.y);
    };
    mainLoop();
}

std::vector<float> drawnPlayerX() {
    std::vector<float> xs;
    for (const DrawnFrame& frame : scene.frames) xs.push_back(frame.playerX);
    return xs;
}

class Comforts : public ::testing::Test {
protected:
    void SetUp() override {
        resetToFreshStart();
        loadLevel("Niveles/nivel1.txt");
        player.playerX = 100.0f;
        loopStartTick = 0;
        g_options = Options{};
        g_options.optionsSeen = true;  // opened in an earlier run: the file keeps the rows' changes alone
        g_comforts = ComfortsState{};
        g_optionsScreen = OptionsScreen{};
        setSoundMuted(false);
        recordedSounds().clear();
        holdKeys({});
    }
};

// Right is held all through, so each drawn x shows the update before it (0.25 units per ms).
// Either key pauses after the update that saw it; while paused nothing moves, whatever the
// clocks do; a second press resumes and the step after it is measured from the resume, not
// from the pause (which would clamp to 60 ms). Escape still quits while paused.
TEST_F(Comforts, PauseStopsUpdatesAndResumesFromTheResume) {
    for (int pauseKey : {DIK_P, DIK_PAUSE}) {
        SetUp();
        const int stopsBefore = recordedStops();
        runPasses({
            {1000, {DIK_RIGHT}},             // first update: dt 0
            {1016, {DIK_RIGHT}},             // 16 ms
            {1032, {DIK_RIGHT, pauseKey}},   // this update still runs, then the pause
            {1500, {DIK_RIGHT, pauseKey}},   // held: still paused
            {2000, {DIK_RIGHT}},             // released: still paused
            {2500, {DIK_RIGHT, pauseKey}},   // pressed again: resumed, dt 0 from the resume
            {2520, {DIK_RIGHT}},             // 20 ms
            {2540, {DIK_RIGHT, pauseKey}},   // 20 ms, then paused again
            {3000, {DIK_RIGHT, DIK_ESCAPE}}, // Escape while paused ends the run
        });
        EXPECT_EQ(drawnPlayerX(), (std::vector<float>{100.0f, 104.0f, 108.0f, 108.0f, 108.0f, 108.0f, 113.0f, 118.0f}))
            << "pause key " << pauseKey;
        EXPECT_EQ(player.playerX, 118.0f);
        EXPECT_EQ(g_nullPlatform.kills, 1);
        EXPECT_EQ(recordedStops() - stopsBefore, 2) << "the sound stops at each pause";
    }
}

// Losing the focus pauses only with --pause-on-focus-loss; getting it back does not resume.
// The paused frames are dimmed, "PAUSA" below the middle; with --dim-pause=off they are the
// frames the game always drew.
TEST_F(Comforts, PausedFramesDimmedUnlessTurnedOff) {
    for (bool dim : {true, false}) {
        SetUp();
        g_options.dimPause = dim;
        runPasses({{1000, {}}, {1016, {DIK_P}}, {1032, {}}, {1048, {}}, {1064, {DIK_P}}, {1080, {}}});
        EXPECT_EQ(scene.pausedFrames, std::vector<bool>(3, dim)) << "dimmed " << dim;
        EXPECT_FALSE(g_comforts.paused);
    }
}

TEST_F(Comforts, FocusLossPausesOnlyWhenAsked) {
    for (bool pauseOnFocusLoss : {false, true}) {
        SetUp();
        g_options.pauseOnFocusLoss = pauseOnFocusLoss;
        runPasses({
            {1000, {DIK_RIGHT}},
            {1020, {DIK_RIGHT}, false},
            {1040, {DIK_RIGHT}},
            {1060, {DIK_RIGHT, DIK_P}},
        });
        const std::vector<float> expected = pauseOnFocusLoss
                                                ? std::vector<float>{100.0f, 100.0f, 100.0f, 100.0f}  // P resumes
                                                : std::vector<float>{100.0f, 105.0f, 110.0f, 115.0f};  // P pauses
        EXPECT_EQ(drawnPlayerX(), expected) << "pause on focus loss " << pauseOnFocusLoss;
        EXPECT_EQ(g_comforts.paused, !pauseOnFocusLoss);
    }
}

// M mutes and unmutes once per press: shots fired while muted are not heard.
TEST_F(Comforts, MuteKeyToggles) {
    runPasses({
        {1000, {DIK_SPACE}},
        {1010, {}},
        {1020, {DIK_M}},
        {1030, {DIK_M, DIK_SPACE}},  // M still held: muted, the shot is silent
        {1040, {}},
        {1050, {DIK_M}},
        {1060, {DIK_SPACE}},
    });
    EXPECT_EQ(player.playerShots.size(), 3u);
    EXPECT_EQ(recordedSounds().size(), 2u);
    EXPECT_FALSE(soundMuted());
}

// In the intro no update runs, but M still mutes and unmutes, once per press.
TEST_F(Comforts, MuteKeyWorksDuringTheIntro) {
    const std::vector<std::vector<int>> held = {{}, {DIK_M}, {DIK_M}, {}, {DIK_M, DIK_SPACE}, {}, {DIK_M}, {DIK_P}};
    g_nullPlatform.everyPass = [&](int pass) {
        if (pass >= static_cast<int>(held.size())) {
            postQuit(0);
            return;
        }
        setFakeTickCount(1000 + 16 * pass);
        uint8_t state[256] = {};
        for (int code : held[pass]) state[code] = 0x80;
        g_input.setKeyState(state);
    };
    mainLoop();
    EXPECT_TRUE(soundMuted()) << "three presses";
    EXPECT_FALSE(g_comforts.paused) << "P waits for the end of the intro";
    EXPECT_EQ(scene.frames.size(), held.size());
    EXPECT_TRUE(player.playerShots.empty()) << "no update ran";
}

// Paused, a frame first waits for a message (none comes here: each wait runs out), unless one
// has been handled since the last frame; minimised, the wait stays under the 60 ms clamp so
// that the game's time runs true; in play there is no wait at all.
TEST_F(Comforts, TheLoopRestsWhilePausedOrMinimised) {
    runPasses({
        {1000, {}},
        {1016, {DIK_P}},                 // pauses during this frame's update
        {1500, {}},                      // waits, then draws
        {2000, {}},                      // waits again
        {2100, {}, true, false, 1},      // a message
        {2200, {}},                      // drawn at once
        {2300, {DIK_P}},                 // waits, draws, resumes
        {2320, {}, true, true},          // minimised: a short wait
        {2340, {}},
        {2356, {}},
    });
    EXPECT_EQ(g_nullPlatform.waits, (std::vector<unsigned>{PAUSED_WAIT_MS, PAUSED_WAIT_MS, PAUSED_WAIT_MS, MINIMISED_WAIT_MS}));
    EXPECT_EQ(scene.frames.size(), 9u);
    EXPECT_LT(MINIMISED_WAIT_MS, MAX_FRAME_DT_MS);
}

// --skip-intro moves both clocks back together so that, when the loop starts (start-up
// took 300 ms here), the intro is at its first "READY" frame; the gate still opens 22000 ms
// after the moved loop start, 3989 ms later. --mute starts muted.
TEST_F(Comforts, StartOptions) {
    for (bool skip : {false, true}) {
        SetUp();
        g_options.skipIntro = skip;
        g_options.mute = skip;
        loopStartTick = 4990;
        introStartTick = 5000;
        setFakeTickCount(5300);
        applyStartOptions();
        if (skip) {
            EXPECT_EQ(5300 - introStartTick, 18001);
            EXPECT_EQ(loopStartTick + 22000, 5300u + 3989u);
        } else {
            EXPECT_EQ(introStartTick, 5000);
            EXPECT_EQ(loopStartTick, 4990u);
        }
        EXPECT_EQ(soundMuted(), skip);
    }
}

// F1 holds the game as P does: the update that saw it still runs, none while the screen is
// open, and the first after it measures from the close. Escape closes the screen instead of
// quitting, and the game waits until it is up; pressed again, it quits.
TEST_F(Comforts, OptionsScreenHoldsTheGameAndEscapeClosesIt) {
    for (int closeKey : {DIK_F1, DIK_ESCAPE}) {
        SetUp();
        const int stopsBefore = recordedStops();
        runPasses({
            {1000, {DIK_RIGHT}},
            {1016, {DIK_RIGHT, DIK_F1}},   // this update still runs, then the screen opens
            {1500, {DIK_RIGHT, DIK_F1}},   // held: open, nothing moves
            {2000, {DIK_RIGHT, DIK_P}},    // P and M belong to the game, not to the screen
            {2500, {DIK_RIGHT, closeKey}}, // closed: F1 resumes at once, dt 0; Escape waits
            {2520, {DIK_RIGHT}},
            {2540, {DIK_RIGHT}},
            {2560, {DIK_ESCAPE}},          // now Escape quits
        });
        const std::vector<float> expected =
            closeKey == DIK_F1 ? std::vector<float>{100.0f, 104.0f, 104.0f, 104.0f, 104.0f, 109.0f, 114.0f}
                               : std::vector<float>{100.0f, 104.0f, 104.0f, 104.0f, 104.0f, 104.0f, 109.0f};
        EXPECT_EQ(drawnPlayerX(), expected) << "closed with " << closeKey;
        EXPECT_EQ(g_nullPlatform.kills, 1) << "closed with " << closeKey;
        EXPECT_EQ(scene.optionsScreensDrawn, 3) << "closed with " << closeKey;
        EXPECT_FALSE(g_comforts.paused);
        EXPECT_EQ(recordedStops() - stopsBefore, 1) << "the sound stops as the screen opens";
    }
}

// Opened over the pause, the screen closes back to it: Escape closes the screen, and only a
// second press, once the first is up, quits the paused game.
TEST_F(Comforts, OptionsScreenOverThePause) {
    runPasses({
        {1000, {DIK_RIGHT}},
        {1016, {DIK_RIGHT, DIK_P}},       // paused after this update
        {1032, {DIK_RIGHT}},
        {1048, {DIK_RIGHT, DIK_F1}},      // the screen over the pause
        {1064, {DIK_RIGHT, DIK_ESCAPE}},  // closed, back to the pause
        {1080, {DIK_RIGHT, DIK_ESCAPE}},  // still held: nothing
        {1096, {DIK_SPACE}},              // still paused: no update, no shot
        {1112, {DIK_RIGHT, DIK_ESCAPE}},  // pressed again: quits
    });
    EXPECT_EQ(drawnPlayerX(), (std::vector<float>{100.0f, 104.0f, 104.0f, 104.0f, 104.0f, 104.0f, 104.0f}));
    EXPECT_TRUE(player.playerShots.empty());
    EXPECT_EQ(scene.optionsScreensDrawn, 1);
    EXPECT_TRUE(g_comforts.paused);
    EXPECT_EQ(g_nullPlatform.kills, 1);
}

// The screen as drawn: its rows in their order, each with its value, the selected one marked.
TEST_F(Comforts, OptionsScreenShowsItsRowsInOrder) {
    g_options.display = DisplayMode::Window;
    g_window->fullscreen = false;
    g_options.vsync = true;
    runPasses({{1000, {}}, {1016, {DIK_F1}}, {1032, {}}, {1048, {DIK_DOWN}}});
    EXPECT_EQ(scene.optionsScreenLines,
              (std::vector<std::string>{"Pantalla: ventana", "> Volumen: 100", "Sonido: si", "Saltar la intro: no",
                                        "Pausa al perder foco: no", "Nivel en pantalla: no", "Pausa oscura: si",
                                        "Sincronia vertical: si", "Escalado: suave", "Idioma: castellano"}));
}

// Presses the platform counts (Downs that reached it together, in one frame) move a row each,
// Up as Down; where it counts none, the key going down is the one press.
TEST_F(Comforts, OptionsScreenMovesARowForEachCountedPress) {
    const struct {
        int key;
        int counted;
        const char* marked;
    } cases[] = {
        {DIK_DOWN, 0, "> Volumen"}, {DIK_DOWN, 1, "> Volumen"}, {DIK_DOWN, 3, "> Saltar la intro"},
        {DIK_UP, 0, "> Idioma"}, {DIK_UP, 3, "> Sincronia vertical"},
    };
    for (const auto& c : cases) {
        SetUp();
        runPasses({{1000, {}}, {1016, {DIK_F1}}, {1032, {}}, {1048, {c.key}, true, false, 0, {{c.key, c.counted}}}});
        std::string marked;
        for (const std::string& line : scene.optionsScreenLines)
            if (line.rfind("> ", 0) == 0) marked = line.substr(0, line.find(':'));
        EXPECT_EQ(marked, c.marked) << c.key << " counted " << c.counted;
    }
}

// A key's row, below the settings: Enter waits for a key, the key pressed is the action's (a
// key another action holds swaps with it), Escape gives none, and the last row puts every key
// back. The keys' rows are a page of their own.
TEST_F(Comforts, OptionsScreenGivesAnActionItsKey) {
    constexpr int CTRL = 0x1D;
    const std::vector<std::vector<int>> toFire = {{DIK_UP}, {DIK_DOWN}, {DIK_DOWN}, {DIK_DOWN}, {DIK_DOWN}};
    const auto with = [&](std::vector<std::vector<int>> more) {
        std::vector<std::vector<int>> presses = toFire;
        presses.insert(presses.end(), more.begin(), more.end());
        return presses;
    };
    const struct {
        const char* what;
        std::vector<std::vector<int>> presses;
        std::string written;
        int fire;
        int boost;
        std::string shown;
    } cases[] = {
        {"left control fires", with({{DIK_RETURN}, {CTRL}}), "key-fire = LeftCtrl\n", CTRL, DIK_A, "LeftCtrl"},
        {"A fires, Space boosts", with({{DIK_SPACE}, {DIK_A}}), "key-boost = Space\nkey-fire = A\n", DIK_A, DIK_SPACE,
         "A"},
        {"Up given to fire still moves up the screen", with({{DIK_RETURN}, {DIK_UP}, {DIK_UP}, {DIK_RETURN}, {CTRL}}),
         "key-fire = Up\nkey-boost = LeftCtrl\n", DIK_UP, CTRL, "Up"},
        {"Escape gives none; the screen stays", with({{DIK_RIGHT}, {DIK_ESCAPE}}), "", DIK_SPACE, DIK_A, "Space"},
        {"F1 is no action's: the row still waits", with({{DIK_RETURN}, {DIK_F1}}), "", DIK_SPACE, DIK_A,
         "pulsa una tecla"},
        {"every key back", with({{DIK_RETURN}, {CTRL}, {DIK_DOWN}, {DIK_DOWN}, {DIK_DOWN}, {DIK_DOWN}, {DIK_DOWN},
                                 {DIK_DOWN}, {DIK_DOWN}, {DIK_DOWN}, {DIK_DOWN}, {DIK_DOWN}, {DIK_DOWN}, {DIK_DOWN},
                                 {DIK_DOWN}, {DIK_RETURN}}),
         "key-fire = Space\n", DIK_SPACE, DIK_A, "Space"},
    };
    for (const auto& c : cases) {
        SetUp();
        keepSettings("", "test");
        runPasses(pressesAfterF1(c.presses));
        EXPECT_TRUE(g_optionsScreen.open) << c.what;
        EXPECT_EQ(g_nullPlatform.savedSettings.empty() ? "" : g_nullPlatform.savedSettings.back(), c.written) << c.what;
        EXPECT_EQ(g_keyMap.keys[ACTION_FIRE], c.fire) << c.what;
        EXPECT_EQ(g_keyMap.keys[ACTION_BOOST], c.boost) << c.what;
        EXPECT_EQ(g_options.keyMap.keys[ACTION_FIRE], c.fire) << c.what;
        const int fireRow = static_cast<int>(optionsScreenRows(false).size()) + ACTION_FIRE;  // below the settings
        EXPECT_EQ(optionsRowValue(fireRow), c.shown) << c.what;
        if (g_optionsScreen.row == fireRow) {
            ASSERT_EQ(scene.optionsScreenLines.size(), 8u) << c.what;
            EXPECT_EQ(scene.optionsScreenLines.front(), "Tecla izquierda: Left") << c.what;
        }
    }
    keepSettings("", "test");
}

// Each row, as keys change it: in effect at once, and written to the settings file. The
// screen opens on its first row, the display; a run in a window whose full screen is scaled.
TEST_F(Comforts, OptionsScreenChangesTakeEffectAndAreKept) {
    const int ALT = DIK_LMENU;
    const struct {
        const char* what;
        std::vector<std::vector<int>> presses;
        bool switchable;
        std::string written;  // the settings file at the end
        std::string displayShown;
        int toggles;
    } cases[] = {
        {"right: full screen, at once", {{DIK_RIGHT}}, true, "display = fullscreen\n", "pantalla completa", 1},
        {"twice: the display switched, at the next start", {{DIK_RIGHT}, {DIK_RIGHT}}, true,
         "display = mode-switch\n", "cambio de modo (al reiniciar)", 1},
        {"round to a window again", {{DIK_RIGHT}, {DIK_RIGHT}, {DIK_RETURN}}, true, "display = window\n", "ventana", 2},
        {"left goes round to the switched display", {{DIK_LEFT}}, true, "display = mode-switch\n",
         "cambio de modo (al reiniciar)", 0},
        {"a platform that cannot switch keeps it for the next start", {{DIK_RIGHT}}, false,
         "display = fullscreen\n", "pantalla completa (al reiniciar)", 0},
        {"Alt+Enter is the display's own key, not a change here", {{ALT, DIK_RETURN}}, true, "", "ventana", 0},
        {"volume down a step", {{DIK_DOWN}, {DIK_LEFT}}, true, "volume = 90\n", "ventana", 0},
        {"volume goes round with Enter", {{DIK_DOWN}, {DIK_NUMPADENTER}}, true, "volume = 0\n", "ventana", 0},
        {"sound off", {{DIK_DOWN}, {DIK_DOWN}, {DIK_SPACE}}, true, "mute = on\n", "ventana", 0},
        {"M mutes here too, on any row", {{DIK_DOWN}, {DIK_M}}, true, "mute = on\n", "ventana", 0},
        {"M twice, and held from one frame to the next", {{DIK_M}, {DIK_M}, {DIK_M}}, true, "mute = on\n", "ventana", 0},
        {"skip the intro", {{DIK_DOWN}, {DIK_DOWN}, {DIK_DOWN}, {DIK_RIGHT}}, true, "skip-intro = on\n", "ventana", 0},
        {"pause when the focus goes", {{DIK_UP}, {DIK_UP}, {DIK_UP}, {DIK_UP}, {DIK_UP}, {DIK_UP}, {DIK_LEFT}}, true,
         "pause-on-focus-loss = on\n", "ventana", 0},
        {"the language, up from the first row: at the next start", {{DIK_UP}, {DIK_RIGHT}}, true, "language = en\n",
         "ventana", 0},
        {"the scaling, up two rows: sharp at once", {{DIK_UP}, {DIK_UP}, {DIK_RIGHT}}, true, "scaling = sharp\n",
         "ventana", 0},
        {"left goes round to integer", {{DIK_UP}, {DIK_UP}, {DIK_LEFT}}, true, "scaling = integer\n", "ventana", 0},
        {"vsync, up three rows", {{DIK_UP}, {DIK_UP}, {DIK_UP}, {DIK_RETURN}}, true, "vsync = off\n", "ventana", 0},
        {"the paused picture as it is, up four rows", {{DIK_UP}, {DIK_UP}, {DIK_UP}, {DIK_UP}, {DIK_SPACE}}, true,
         "dim-pause = off\n", "ventana", 0},
        {"the level display, up five rows", {{DIK_UP}, {DIK_UP}, {DIK_UP}, {DIK_UP}, {DIK_UP}, {DIK_RIGHT}}, true,
         "level-display = on\n", "ventana", 0},
        {"down, up, down: the volume, already at its top", {{DIK_DOWN}, {DIK_UP}, {DIK_DOWN}, {DIK_RIGHT}}, true, "",
         "ventana", 0},
    };
    for (const auto& c : cases) {
        SetUp();
        g_options.display = DisplayMode::Window;
        g_window->fullscreen = false;
        g_nullPlatform.displaySwitchable = c.switchable;
        keepSettings("", "test");
        runPasses(pressesAfterF1(c.presses));
        EXPECT_TRUE(g_optionsScreen.open) << c.what;
        EXPECT_EQ(g_nullPlatform.savedSettings.empty() ? "" : g_nullPlatform.savedSettings.back(), c.written) << c.what;
        EXPECT_EQ(optionsRowValue(0), c.displayShown) << c.what;
        EXPECT_EQ(g_nullPlatform.fullscreenToggles, c.toggles) << c.what;
        EXPECT_EQ(g_window->fullscreen, c.toggles % 2 == 1) << c.what;
        // What each line of the file stands for is in effect now.
        const auto has = [&](const char* line) { return c.written == line; };
        EXPECT_EQ(g_options.volume, has("volume = 90\n") ? 90 : has("volume = 0\n") ? 0 : 100) << c.what;
        EXPECT_EQ(soundMuted(), has("mute = on\n")) << c.what;
        EXPECT_EQ(optionsRowValue(2), soundMuted() ? "no" : "si") << c.what;
        EXPECT_EQ(g_options.skipIntro, has("skip-intro = on\n")) << c.what;
        EXPECT_EQ(g_options.pauseOnFocusLoss, has("pause-on-focus-loss = on\n")) << c.what;
        EXPECT_EQ(g_options.levelDisplay, has("level-display = on\n")) << c.what;
        EXPECT_EQ(g_options.dimPause, !has("dim-pause = off\n")) << c.what;
        EXPECT_EQ(g_nullPlatform.vsyncSet, has("vsync = off\n") ? std::vector<bool>{false} : std::vector<bool>{}) << c.what;
        const Scaling scaling = has("scaling = sharp\n")     ? Scaling::Sharp
                                : has("scaling = integer\n") ? Scaling::Integer
                                                             : Scaling::Smooth;
        EXPECT_EQ(g_options.scaling, scaling) << c.what;
        EXPECT_EQ(optionsRowValue(8), scaling == Scaling::Sharp ? "nitido" : scaling == Scaling::Integer ? "entero" : "suave")
            << c.what;
        // The browser's page scales its canvas itself: it is told at once.
        const std::vector<std::string> told = {scaling == Scaling::Sharp ? "sharp" : "integer"};
        EXPECT_EQ(g_nullPlatform.canvasScalings, scaling == Scaling::Smooth ? std::vector<std::string>{} : told) << c.what;
        EXPECT_EQ(optionsRowValue(9), has("language = en\n") ? "English (al reiniciar)" : "castellano") << c.what;
        EXPECT_EQ(player.playerX, 100.0f) << c.what << ": the game moved under the screen";
    }
    keepSettings("", "test");
}

// Alt+Enter (the platform's toggle) while a display waits for the next start: the row then
// shows what the run shows and the file keeps, not the choice the toggle replaced.
TEST_F(Comforts, TheDisplayRowShowsWhatAltEnterKept) {
    g_options.display = DisplayMode::Window;
    g_window->fullscreen = false;
    g_nullPlatform.displaySwitchable = true;
    keepSettings("", "test");
    runPasses({{1000, {}}, {1016, {DIK_F1}}, {1032, {}}, {1048, {DIK_RIGHT}}, {1064, {}}, {1080, {DIK_RIGHT}}});
    ASSERT_EQ(optionsRowValue(0), "cambio de modo (al reiniciar)");
    ASSERT_EQ(g_nullPlatform.savedSettings.back(), "display = mode-switch\n");
    for (const char* shown : {"ventana", "pantalla completa"}) {
        toggleFullscreen();  // as the platform's Alt+Enter does
        displayChanged(g_window->fullscreen);
        EXPECT_EQ(optionsRowValue(0), shown);
        EXPECT_EQ(g_nullPlatform.savedSettings.back(),
                  std::string("display = ") + (g_window->fullscreen ? "fullscreen" : "window") + "\n");
    }
    keepSettings("", "test");
}

// The switched display is offered only where the display has the mode: without it left and
// right go round the other two, from a window run, each change kept and shown.
TEST_F(Comforts, TheDisplayRowOffersTheSwitchOnlyWhereTheDisplayHasIt) {
    const struct {
        bool offered;
        std::vector<std::vector<int>> presses;
        std::string written;
        std::string shown;
    } cases[] = {
        {true, {{DIK_LEFT}}, "display = mode-switch\n", "cambio de modo (al reiniciar)"},
        {true, {{DIK_RIGHT}, {DIK_RIGHT}}, "display = mode-switch\n", "cambio de modo (al reiniciar)"},
        {false, {{DIK_LEFT}}, "display = fullscreen\n", "pantalla completa"},
        {false, {{DIK_RIGHT}, {DIK_RIGHT}}, "display = window\n", "ventana"},
        {false, {{DIK_RETURN}, {DIK_RETURN}, {DIK_SPACE}}, "display = fullscreen\n", "pantalla completa"},
        {false, {{DIK_RIGHT}, {DIK_LEFT}, {DIK_LEFT}}, "display = fullscreen\n", "pantalla completa"},
    };
    for (const auto& c : cases) {
        SetUp();
        g_options.display = DisplayMode::Window;
        g_window->fullscreen = false;
        g_nullPlatform.displaySwitchable = true;
        g_nullPlatform.switchedModeOffered = c.offered;
        keepSettings("", "test");
        runPasses(pressesAfterF1(c.presses));
        ASSERT_FALSE(g_nullPlatform.savedSettings.empty()) << c.offered;
        const std::vector<std::string>& saved = g_nullPlatform.savedSettings;
        EXPECT_TRUE(c.offered || std::find(saved.begin(), saved.end(), "display = mode-switch\n") == saved.end())
            << "the switch chosen where the display has no mode";
        EXPECT_EQ(g_nullPlatform.savedSettings.back(), c.written) << c.offered << " " << c.presses.size();
        EXPECT_EQ(optionsRowValue(0), c.shown) << c.offered << " " << c.presses.size();
    }
    keepSettings("", "test");
}

// The volume's row from a volume given between its steps: left and right go to the step
// beside it, the ends hold, and only Enter goes round past the top.
TEST_F(Comforts, OptionsScreenVolumeFromBetweenItsSteps) {
    const struct {
        int volume;
        int key;
        int shown;
        std::string written;
    } cases[] = {
        {45, DIK_LEFT, 40, "volume = 40\n"}, {45, DIK_RIGHT, 50, "volume = 50\n"},
        {95, DIK_RIGHT, 100, "volume = 100\n"}, {95, DIK_RETURN, 100, "volume = 100\n"},
        {100, DIK_RETURN, 0, "volume = 0\n"}, {3, DIK_LEFT, 0, "volume = 0\n"},
        {0, DIK_LEFT, 0, ""}, {100, DIK_RIGHT, 100, ""},
    };
    for (const auto& c : cases) {
        SetUp();
        g_options.volume = c.volume;
        keepSettings("", "test");
        runPasses({{1000, {}}, {1016, {DIK_F1}}, {1032, {}}, {1048, {DIK_DOWN}}, {1064, {}}, {1080, {c.key}}});
        EXPECT_EQ(optionsRowValue(1), std::to_string(c.shown)) << c.volume << " " << c.key;
        EXPECT_EQ(g_nullPlatform.savedSettings.empty() ? "" : g_nullPlatform.savedSettings.back(), c.written)
            << c.volume << " " << c.key;
    }
    keepSettings("", "test");
}

// Each change is made to what the last one left: the settings kept add up.
TEST_F(Comforts, OptionsScreenChangesAddUp) {
    keepSettings("", "test");
    runPasses({{1000, {}}, {1016, {DIK_F1}}, {1032, {}}, {1048, {DIK_DOWN}}, {1064, {}}, {1080, {DIK_LEFT}},
               {1096, {}}, {1112, {DIK_DOWN}}, {1128, {}}, {1144, {DIK_SPACE}}});
    EXPECT_EQ(g_nullPlatform.savedSettings, (std::vector<std::string>{"volume = 90\n", "volume = 90\nmute = on\n"}));
    keepSettings("", "test");
}

// Muted, the mark shows over the first 5 s of play once the intro is over; the time the game
// stands still does not count. With the sound on it is never drawn.
TEST_F(Comforts, SoundOffMarkEarlyInAMutedGame) {
    for (bool muted : {false, true}) {
        SetUp();
        setSoundMuted(muted);
        scene.soundOffMarksDrawn = 0;
        const struct {
            int32_t introElapsed;
            uint32_t tick;
            bool paused;
            bool drawn;
        } frames[] = {
            {22000, 1000, false, false},  // "GO" still
            {22001, 1000, false, true},   // play: 0 ms shown
            {24001, 3000, false, true},   // 2000 ms
            {30001, 9000, true, true},    // paused: 6000 ms that do not count
            {32001, 11000, false, true},  // 4000 ms
            {32999, 11999, false, true},  // 4999 ms
            {33000, 12000, false, false}, // 5000 ms: gone
            {34000, 13000, false, false},
        };
        for (const auto& frame : frames) {
            introElapsed = frame.introElapsed;
            setFakeTickCount(frame.tick);
            g_comforts.paused = frame.paused;
            const int before = scene.soundOffMarksDrawn;
            drawSoundOffMarkEarlyInPlay();
            EXPECT_EQ(scene.soundOffMarksDrawn - before, muted && frame.drawn ? 1 : 0)
                << "muted " << muted << " at " << frame.introElapsed;
        }
    }
}

// The keys hint over the first KEYS_HINT_MS of play, the paused time neither counting nor
// showing it, until the options screen has been opened; never with --no-config or once
// options-seen is kept.
TEST_F(Comforts, KeysHintEarlyInPlayUntilTheOptionsScreenIsSeen) {
    const struct {
        const char* what;
        bool seen;
        bool noConfig;
    } cases[] = {{"a fresh start", false, false}, {"options-seen kept", true, false}, {"--no-config", false, true}};
    for (const auto& c : cases) {
        SetUp();
        g_options.optionsSeen = c.seen;
        g_options.noConfig = c.noConfig;
        const struct {
            int32_t introElapsed;
            uint32_t tick;
            bool paused;
            bool drawn;
        } frames[] = {
            {21000, 1000, false, false},  // the intro
            {22001, 1000, false, true},   // play: 0 ms shown
            {25001, 4000, false, true},   // 3000 ms
            {30001, 9000, true, false},   // paused: 5000 ms that do not count, and not drawn
            {32999, 11998, false, true},  // 5998 ms
            {33001, 12000, false, false}, // 6000 ms: gone
            {40000, 19000, false, false},
        };
        for (const auto& frame : frames) {
            introElapsed = frame.introElapsed;
            setFakeTickCount(frame.tick);
            g_comforts.paused = frame.paused;
            const int before = scene.keysHintsDrawn;
            drawKeysHintEarlyInPlay();
            EXPECT_EQ(scene.keysHintsDrawn - before, frame.drawn && !c.seen && !c.noConfig ? 1 : 0)
                << c.what << " at " << frame.introElapsed;
        }
    }
}

// F1 in play opens the screen, which keeps options-seen once; the hint is gone at once, and
// after the screen closes it does not come back within its time.
TEST_F(Comforts, OpeningTheOptionsScreenEndsTheHintAndIsKept) {
    g_options.optionsSeen = false;
    keepSettings("", "test");
    introElapsed = 22001;
    setFakeTickCount(1000);
    drawKeysHintEarlyInPlay();
    EXPECT_EQ(scene.keysHintsDrawn, 1);
    runPasses({{1000, {}}, {1016, {DIK_F1}}, {1032, {}}, {1048, {DIK_F1}}, {1064, {}}, {1080, {DIK_F1}}});
    EXPECT_TRUE(g_options.optionsSeen);
    EXPECT_EQ(g_nullPlatform.savedSettings, std::vector<std::string>{"options-seen = on\n"})
        << "written once, however often opened";
    for (uint32_t tick : {1100u, 2000u}) {
        setFakeTickCount(tick);
        drawKeysHintEarlyInPlay();
    }
    EXPECT_EQ(scene.keysHintsDrawn, 1);
    keepSettings("", "test");
}

// A finger on the screen's picture, at a row's label, its < and > and its value. The rows'
// lines stand 28 units apart from 510 down; Volumen's value "< 100 >" from x = 336.
// A finger a little above a row's line, where the screen draws it for the rows it shows.
FrameTap onRow(int row, float x) {
    const int count = static_cast<int>(optionsScreenRows(false).size());
    return {x, optionsRowY(row, count) + 5.0f};
}
constexpr float LABEL = 100.0f, LESS = 340.0f, VALUE = 372.0f, MORE = 600.0f;

// Taps select a row and change it as the keys do, each kept; the close box closes the screen
// as F1 does, and the game goes on. Taps made before the screen opened, off its rows or after
// it closed act on nothing; a frame takes the first eight.
TEST_F(Comforts, OptionsScreenByTouch) {
    const struct {
        const char* what;
        std::vector<std::vector<FrameTap>> taps;  // a frame each, after the screen has opened
        const char* marked;
        std::string written;
        bool open;
    } cases[] = {
        {"a label selects its row", {{onRow(3, LABEL)}}, "> Saltar la intro", "", true},
        {"a switch's value turns it over", {{onRow(3, VALUE)}}, "> Saltar la intro", "skip-intro = on\n", true},
        {"its < too", {{onRow(4, LESS)}}, "> Pausa al perder foco", "pause-on-focus-loss = on\n", true},
        {"the volume's value goes round, as Enter", {{onRow(1, VALUE)}}, "> Volumen", "volume = 0\n", true},
        {"its < a step down, its > a step up", {{onRow(1, LESS)}, {onRow(1, LESS)}, {onRow(1, MORE)}}, "> Volumen",
         "volume = 90\n", true},
        {"> as far as the frame's edge", {{onRow(1, LESS)}, {onRow(1, 799.0f)}}, "> Volumen", "volume = 100\n", true},
        {"the eighth row", {{onRow(7, VALUE)}}, "> Sincronia vertical", "vsync = off\n", true},
        {"the scaling's, a choice", {{onRow(8, VALUE)}}, "> Escalado", "scaling = sharp\n", true},
        {"two taps in one frame", {{onRow(2, LABEL), onRow(5, MORE)}}, "> Nivel en pantalla", "level-display = on\n",
         true},
        {"eight a frame", {std::vector<FrameTap>(12, onRow(1, LESS))}, "> Volumen", "volume = 20\n", true},
        {"between the rows and the keys' lists", {{{400.0f, 296.0f}}}, "> Pantalla", "", true},
        {"off the frame", {{{-20.0f, 510.0f}, {900.0f, 482.0f}, {400.0f, 700.0f}}}, "> Pantalla", "", true},
        {"not a number", {{{NAN, 482.0f}, {372.0f, NAN}}}, "> Pantalla", "", true},
        {"the close box", {{{766.0f, 562.0f}, onRow(3, VALUE)}}, "> Pantalla", "", false},
    };
    for (const auto& c : cases) {
        SetUp();
        g_nullPlatform.displaySwitchable = true;
        keepSettings("", "test");
        // Tapped in play, before F1: on the game, not on the screen.
        std::vector<Pass> script = {{1000, {}, true, false, 0, {}, {onRow(3, VALUE)}}, {1016, {DIK_F1}}, {1032, {}}};
        uint32_t timer = 1032;
        for (const std::vector<FrameTap>& taps : c.taps) script.push_back({timer += 16, {}, true, false, 0, {}, taps});
        script.push_back({timer += 16, {}});
        runPasses(script);
        std::string marked;
        for (const std::string& line : scene.optionsScreenLines)
            if (line.rfind("> ", 0) == 0) marked = line.substr(0, line.find(':'));
        EXPECT_EQ(marked, c.open ? c.marked : "> Pantalla") << c.what;
        EXPECT_EQ(g_nullPlatform.savedSettings.empty() ? "" : g_nullPlatform.savedSettings.back(), c.written) << c.what;
        EXPECT_EQ(g_optionsScreen.open, c.open) << c.what;
        EXPECT_EQ(scene.optionsScreenInput, InputKind::Touch) << c.what;
    }
    keepSettings("", "test");
}

// On the keys' page a finger finds the page's own rows: a tap on fire's value waits for its key,
// as Enter does, and a tap while it waits gives none.
TEST_F(Comforts, KeysPageByTouch) {
    const int settings = static_cast<int>(optionsScreenRows(false).size());
    const auto onKeysRow = [](int row, float x) { return FrameTap{x, optionsRowY(row, 8) + 5.0f}; };
    const struct {
        const char* what;
        std::vector<std::vector<FrameTap>> taps;
        int row;
        bool waiting;
    } cases[] = {
        {"fire's value", {{onKeysRow(3, VALUE)}}, settings + 3, true},
        {"Left's label", {{onKeysRow(0, LABEL)}}, settings, false},
        {"a tap while it waits", {{onKeysRow(3, VALUE)}, {onKeysRow(0, LABEL)}}, settings + 3, false},
    };
    for (const auto& c : cases) {
        SetUp();
        std::vector<Pass> script = {{1000, {}}, {1016, {DIK_F1}}, {1032, {}}};
        uint32_t timer = 1032;
        for (int down = 0; down < settings; ++down) {  // down to the keys' first row
            script.push_back({timer += 16, {DIK_DOWN}});
            script.push_back({timer += 16, {}});
        }
        for (const std::vector<FrameTap>& taps : c.taps) script.push_back({timer += 16, {}, true, false, 0, {}, taps});
        script.push_back({timer += 16, {}});
        runPasses(script);
        EXPECT_EQ(g_optionsScreen.row, c.row) << c.what;
        EXPECT_EQ(g_optionsScreen.waitingForKey, c.waiting) << c.what;
        EXPECT_EQ(g_keyMap.keys[ACTION_FIRE], DIK_SPACE) << c.what;
    }
}

// The boxes beside the title turn the pages, going round, each to its first row; a finger
// just past a box's reach, or the title between them, turns none.
TEST_F(Comforts, OptionsScreenPagesTurnedByTouch) {
    const FrameTap back = {OPTIONS_PAGE_BACK_LEFT + 22.0f, 562.0f}, on = {OPTIONS_PAGE_ON_LEFT + 22.0f, 562.0f};
    const struct {
        const char* what;
        std::vector<FrameTap> taps;  // a frame each
        const char* marked;
    } cases[] = {
        {"on to the keys'", {on}, "> Tecla izquierda"},
        {"the pad's", {on, on}, "> Boton izquierda"},
        {"the one that puts them back", {on, on, on}, "> Todo por defecto"},
        {"round to the settings'", {on, on, on, on}, "> Pantalla"},
        {"back from the settings' goes round to the last", {back}, "> Todo por defecto"},
        {"back twice", {back, back}, "> Boton izquierda"},
        {"from a row below the page's first, back to it", {onRow(3, LABEL), on, back}, "> Pantalla"},
        {"the box's reach", {{OPTIONS_PAGE_ON_LEFT + 44.0f + 10.0f, 531.0f}}, "> Tecla izquierda"},
        {"past it, and the title", {{OPTIONS_PAGE_ON_LEFT + 55.0f, 562.0f}, {400.0f, 562.0f}}, "> Pantalla"},
    };
    for (const auto& c : cases) {
        SetUp();
        std::vector<Pass> script = {{1000, {}}, {1016, {DIK_F1}}, {1032, {}}};
        uint32_t timer = 1032;
        for (const FrameTap& tap : c.taps) script.push_back({timer += 16, {}, true, false, 0, {}, {tap}});
        script.push_back({timer += 16, {}});
        runPasses(script);
        ASSERT_FALSE(scene.optionsScreenLines.empty()) << c.what;
        std::string marked;
        for (const std::string& line : scene.optionsScreenLines)
            if (line.rfind("> ", 0) == 0) marked = line.substr(0, line.find(':'));
        EXPECT_EQ(marked, c.marked) << c.what;
        EXPECT_EQ(scene.optionsScreenLines.front().rfind("> ", 0), 0u) << c.what << ": not the page's first row";
        EXPECT_TRUE(g_optionsScreen.open) << c.what;
    }
}

// On a phone held upright a finger gets the large rows, six a page, their boxes and pages found
// where they are drawn; the keys keep the screen as it always was, upright or not.
TEST_F(Comforts, OptionsScreenLargeRowsForAFingerUpright) {
    const auto onLarge = [](int row, float x) { return FrameTap{x, optionsRowY(row, 6, true) + 5.0f}; };
    const float LARGE_VALUE = OPTIONS_VALUE_X + 7.5f * OPTIONS_GLYPH_W;  // past the < and its gap
    const OptionsBox on = optionsBox(OptionsScreenPart::PageOn, true);
    const FrameTap turn = {on.left + on.size / 2.0f, on.bottom + 10.0f};
    const struct {
        const char* what;
        bool upright;
        std::vector<Pass> after;  // the passes after the screen opened with F1
        bool large;
        size_t lines;
        const char* marked;
        std::string written;
        bool keyAfter = false;  // a key used after the passes: the footer's input the keys'
    } cases[] = {
        {"opened with F1: the keys' screen", true, {}, false, 10, "> Pantalla", ""},
        {"a finger's tap: the large rows", true, {{1048, {}, true, false, 0, {}, {onLarge(5, LABEL)}}}, true, 6,
         "> Nivel en pantalla", ""},
        {"a large row's value", true, {{1048, {}, true, false, 0, {}, {onLarge(2, LARGE_VALUE)}}}, true, 6,
         "> Sonido", "mute = on\n"},
        {"its <, a finger wide", true, {{1048, {}, true, false, 0, {}, {onLarge(1, LARGE_VALUE - 20.0f)}}}, true, 6,
         "> Volumen", "volume = 90\n"},
        {"the settings' second page", true, {{1048, {}, true, false, 0, {}, {turn}}}, true, 4, "> Pausa oscura", ""},
        {"a key then: the screen as it was, the row kept", true, {{1048, {}, true, false, 0, {}, {turn}}}, false,
         10, "> Pausa oscura", "", true},
        {"not upright: the rows as they were", false, {{1048, {}, true, false, 0, {}, {onRow(2, VALUE)}}}, false, 10,
         "> Sonido", "mute = on\n"},
    };
    for (const auto& c : cases) {
        SetUp();
        keepSettings("", "test");
        g_inputUsed.upright = c.upright;
        std::vector<Pass> script = {{1000, {}}, {1016, {DIK_F1}}, {1032, {}}};
        script.insert(script.end(), c.after.begin(), c.after.end());
        script.push_back({script.back().timer + 16, {}});
        runPasses(script);
        if (c.keyAfter) {
            inputUsed(InputKind::Keys);
            drawOptionsScreenIfOpen();
        }
        std::string marked;
        for (const std::string& line : scene.optionsScreenLines)
            if (line.rfind("> ", 0) == 0) marked = line.substr(0, line.find(':'));
        EXPECT_EQ(scene.optionsScreenLarge, c.large) << c.what;
        EXPECT_EQ(scene.optionsScreenLines.size(), c.lines) << c.what;
        EXPECT_EQ(marked, c.marked) << c.what;
        EXPECT_EQ(g_nullPlatform.savedSettings.empty() ? "" : g_nullPlatform.savedSettings.back(), c.written) << c.what;
    }
    keepSettings("", "test");
}

// The closed screen lets the game go on at once, as F1 does.
TEST_F(Comforts, OptionsScreenClosedByTouchResumes) {
    runPasses({{1000, {DIK_RIGHT}}, {1016, {DIK_RIGHT, DIK_F1}}, {1032, {DIK_RIGHT}},
               {1048, {DIK_RIGHT}, true, false, 0, {}, {{766.0f, 562.0f}}}, {1064, {DIK_RIGHT}}});
    EXPECT_EQ(drawnPlayerX(), (std::vector<float>{100.0f, 104.0f, 104.0f, 104.0f, 108.0f}));
    EXPECT_FALSE(g_optionsScreen.open);
}

// The footer is for the input last used: the keyboard until another is.
TEST_F(Comforts, OptionsScreenFooterForTheInputLastUsed) {
    for (InputKind used : {InputKind::Keys, InputKind::Pad, InputKind::Touch}) {
        SetUp();
        runPasses({{1000, {}}, {1016, {DIK_F1}}, {1032, {}}});
        EXPECT_EQ(scene.optionsScreenInput, InputKind::Keys);
        inputUsed(used);
        drawOptionsScreenIfOpen();
        EXPECT_EQ(scene.optionsScreenInput, used);
    }
}

}  // namespace
