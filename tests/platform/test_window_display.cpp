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
        {"Enter alone", {{DIK_RETURN}, {}, {DIK_NUMPADENTER}}, true, true, 0},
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

}  // namespace
