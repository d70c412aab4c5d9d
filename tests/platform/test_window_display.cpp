// SPDX-License-Identifier: GPL-3.0-or-later
// Alt+Enter and F11, read in the key snapshots as the frames take them, on the headless
// window: each press switches between a window and full screen once, and the file keeps it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fresh_start.h"
#include "input/input_devices.h"
#include "input/key_codes.h"
#include "ports/null/null_platform.h"
#include "shell/comforts.h"
#include "shell/display.h"
#include "shell/language.h"
#include "shell/options.h"
#include "shell/settings.h"

namespace {

class WindowDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        resetToFreshStart();
        g_options = Options{};
        g_options.display = DisplayMode::Window;
        g_nullPlatform.displayKeys = true;
        keepSettings("", "test");
    }
    void TearDown() override { forgetSettings(); }
};

std::vector<uint8_t> snapshot(const std::vector<int>& codes) {
    std::vector<uint8_t> keys(256, 0);
    for (int code : codes) keys[code] = 0x80;
    return keys;
}

TEST_F(WindowDisplay, EachPressSwitchesOnce) {
    struct Case {
        const char* what;
        std::vector<std::vector<int>> frames;  // the keys each frame's snapshot holds
        bool keysReachGame;
        bool switchable;
        int toggles;
    };
    const std::vector<std::vector<int>> f11Twice = {{DIK_F11}, {}, {DIK_F11}};
    const Case cases[] = {
        {"F11 held three frames", {{DIK_F11}, {DIK_F11}, {DIK_F11}}, true, true, 1},
        {"F11 pressed twice", f11Twice, true, true, 2},
        {"Alt+Enter, the left Alt", {{DIK_LMENU, DIK_RETURN}}, true, true, 1},
        {"Alt+Enter, the right Alt, held", {{DIK_RMENU, DIK_RETURN}, {DIK_RMENU, DIK_RETURN}}, true, true, 1},
        {"Alt, then Enter tapped as Alt is let go", {{DIK_LMENU}, {DIK_RETURN}}, true, true, 1},
        {"Enter alone", {{DIK_RETURN}, {}, {DIK_NUMPADENTER}}, true, true, 0},
        {"Alt let go a frame before Enter", {{DIK_LMENU}, {}, {DIK_RETURN}}, true, true, 0},
        {"Alt alone", {{DIK_LMENU}, {DIK_RMENU}}, true, true, 0},
        {"a display that cannot change", f11Twice, true, false, 0},
        {"keys the page reads itself", f11Twice, false, true, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        g_nullPlatform.displayKeys = c.keysReachGame;
        g_nullPlatform.displaySwitchable = c.switchable;
        for (const std::vector<int>& frame : c.frames) displayKeys(snapshot(frame).data());
        EXPECT_EQ(g_nullPlatform.fullscreenToggles, c.toggles) << c.what;
        EXPECT_EQ(g_window->fullscreen, c.toggles % 2 == 1) << c.what;
        const std::string kept = c.toggles == 0 ? "" : c.toggles % 2 == 1 ? "display = fullscreen\n" : "display = window\n";
        EXPECT_EQ(g_nullPlatform.savedSettings.empty() ? "" : g_nullPlatform.savedSettings.back(), kept) << c.what;
    }
}

// The keys reach the display in play and while paused, as P and M do; a fresh start forgets
// F11 held.
TEST_F(WindowDisplay, ReadWithTheComfortKeys) {
    const std::vector<uint8_t> f11 = snapshot({DIK_F11});
    const std::vector<uint8_t> none = snapshot({});
    g_input.setKeyState(f11.data());
    comfortKeysAfterPoll();
    EXPECT_EQ(g_nullPlatform.fullscreenToggles, 1) << "in play";

    pauseGame();
    g_input.setKeyState(none.data());
    EXPECT_TRUE(pauseHoldsGame());
    g_input.setKeyState(f11.data());
    EXPECT_TRUE(pauseHoldsGame());
    EXPECT_EQ(g_nullPlatform.fullscreenToggles, 2) << "paused";
    EXPECT_FALSE(g_window->fullscreen);

    resetToFreshStart();
    g_nullPlatform.displayKeys = true;
    displayKeys(f11.data());
    EXPECT_EQ(g_nullPlatform.fullscreenToggles, 1) << "F11 held across a fresh start is a new press";
}

// A size kept for a larger screen opens shrunk to this one's usable area, and stays kept as it
// was; a size the player then gives the window is kept.
TEST_F(WindowDisplay, AKeptSizeOpensWithinTheScreen) {
    struct Case {
        int width, height;              // kept
        int usableWidth, usableHeight;  // 0 x 0: the platform cannot say
        int openWidth, openHeight;
    };
    const Case cases[] = {
        {1024, 768, 1366, 736, 1024, 736},
        {2400, 1800, 1920, 1050, 1920, 1050},
        {800, 600, 1366, 736, 800, 600},
        {1600, 1200, 0, 0, 1600, 1200},
    };
    for (const Case& c : cases) {
        SetUp();
        g_options.windowWidth = c.width;
        g_options.windowHeight = c.height;
        g_nullPlatform.usableWidth = c.usableWidth;
        g_nullPlatform.usableHeight = c.usableHeight;
        ASSERT_TRUE(g_window->create("Trovenza", 800, 600, 16, false));
        EXPECT_EQ(g_nullPlatform.windowedWidth, c.openWidth) << c.width << " x " << c.height;
        EXPECT_EQ(g_nullPlatform.windowedHeight, c.openHeight) << c.width << " x " << c.height;
        g_window->swapBuffers();
        g_window->kill();
        saveSettledSettings(true);
        EXPECT_TRUE(g_nullPlatform.savedSettings.empty()) << c.width << " x " << c.height << ": the size shrunk is not kept";
    }
    ASSERT_TRUE(g_window->create("Trovenza", 800, 600, 16, false));
    g_nullPlatform.playerWidth = 1200;
    g_nullPlatform.playerHeight = 900;
    g_window->swapBuffers();
    saveSettledSettings(true);
    ASSERT_FALSE(g_nullPlatform.savedSettings.empty());
    EXPECT_EQ(g_nullPlatform.savedSettings.back(), "window-size = 1200x900\n");
}

// A switched display kept in the settings file, on a display without the mode: one message,
// the scaled full screen, no quit, the file as it was. Given on the command line or in
// TROVENZA_OPTIONS, the switch is asked for and refused as it always was.
TEST_F(WindowDisplay, AKeptSwitchWithoutTheModeStartsScaled) {
    struct Case {
        const char* settings;
        const char* environment;
        std::vector<std::string> words;
        bool offered;
        WindowKind opened;
        bool fallsBack;  // the message, and the run's display is the scaled one
        bool quits;      // the refused switch's quit, status 1
    };
    const Case cases[] = {
        {"display = mode-switch\n", nullptr, {}, false, WindowKind::ScaledFullscreen, true, false},
        {"display = mode-switch\n", nullptr, {}, true, WindowKind::SwitchedMode, false, false},
        {"display = window\ndisplay = mode-switch\n", nullptr, {}, false, WindowKind::ScaledFullscreen, true, false},
        {"", nullptr, {"--mode-switch"}, false, WindowKind::SwitchedMode, false, true},
        {"display = window\n", nullptr, {"--mode-switch"}, false, WindowKind::SwitchedMode, false, true},
        {"display = mode-switch\n", nullptr, {"--mode-switch"}, false, WindowKind::SwitchedMode, false, true},
        {"display = mode-switch\n", "--mode-switch", {}, false, WindowKind::SwitchedMode, false, true},
        {"display = mode-switch\n", nullptr, {"--fullscreen"}, false, WindowKind::ScaledFullscreen, false, false},
    };
    for (const Case& c : cases) {
        SetUp();
        g_nullPlatform.switchedModeOffered = c.offered;
        std::vector<std::string> words{"trovenza"};
        words.insert(words.end(), c.words.begin(), c.words.end());
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        g_options = Options{};
        const std::string settings = c.settings;
        ASSERT_EQ(readOptions(static_cast<int>(argv.size()), argv.data(), c.environment, &settings, "test",
                              g_options, stdout, stderr),
                  OptionsOutcome::Run);
        keepSettings(settings, "test");

        testing::internal::CaptureStderr();
        ASSERT_TRUE(g_window->create("Trovenza", 800, 600, 16, true)) << c.settings;
        const std::string said = testing::internal::GetCapturedStderr();
        const std::string what = std::string(c.settings) + (c.environment ? c.environment : "") +
                                 (c.words.empty() ? "" : c.words[0]) + (c.offered ? " offered" : "");
        EXPECT_EQ(g_nullPlatform.kindOpened, c.opened) << what;
        EXPECT_EQ(said, c.fallsBack ? "Trovenza: Esta pantalla no tiene el modo de 800 x 600: el juego se abre a "
                                      "pantalla completa, escalado. Con F1 se puede elegir otra pantalla.\n"
                                    : "")
            << what;
        EXPECT_EQ(g_nullPlatform.quitPosted, c.quits) << what;
        EXPECT_EQ(g_nullPlatform.quitCode, c.quits ? 1 : 0) << what;
        EXPECT_EQ(g_options.display == DisplayMode::Desktop, c.opened == WindowKind::ScaledFullscreen) << what;
        g_window->swapBuffers();
        g_window->kill();
        saveSettledSettings(true);
        EXPECT_TRUE(g_nullPlatform.savedSettings.empty()) << what << ": the kept line is left as it is";
    }
}

// The message is the player's: English where the locale asks for it.
TEST_F(WindowDisplay, TheMissingModeIsSaidInThePlayersLanguage) {
    chooseLanguages(LanguageAsked::None, LanguageAsked::English);
    g_nullPlatform.switchedModeOffered = false;
    g_options = Options{};
    g_options.display = DisplayMode::ModeSwitch;
    g_options.displayKept = true;
    testing::internal::CaptureStderr();
    const bool created = g_window->create("Trovenza", 800, 600, 16, true);
    const std::string said = testing::internal::GetCapturedStderr();
    chooseLanguages(LanguageAsked::None, LanguageAsked::None);
    ASSERT_TRUE(created);
    EXPECT_EQ(said, "Trovenza: This display has no 800 x 600 mode: the game opens in full screen, scaled. F1 "
                    "lets you choose another display.\n");
    g_window->kill();
}

}  // namespace
