// SPDX-License-Identifier: GPL-3.0-or-later
// The swap interval in effect, read back from the driver through SDL. The window is made on
// SDL's offscreen video (EGL): an X server without a display (Xvfb) offers no swap control,
// so there the interval reads 0 whatever was asked, and no frame rate shows it either.
#include <SDL.h>
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <string>

#include "platform/display_controls.h"
#include "platform/gl_window.h"
#include "platform/platform.h"
#include "shell/options.h"

namespace {

class WindowSdl : public ::testing::Test {
protected:
    // Each window's end unloads the GL driver, and the leak checker at exit then finds its
    // blocks under no module's name for the suppressions to match: the driver is held loaded
    // for the whole run instead (the running game loads it once and never unloads it).
    static void SetUpTestSuite() {
        for (const char* driver : {"libEGL_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
            dlopen(driver, RTLD_LAZY | RTLD_NODELETE);
    }
    void SetUp() override {
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        hadDriver = driver != nullptr;
        savedDriver = hadDriver ? driver : "";
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        saved = g_options;
        g_options = Options{};
        g_options.display = DisplayMode::Window;
    }
    void TearDown() override {
        if (g_window != nullptr && g_window->window != nullptr) g_window->kill();
        int exitCode = 0;
        while (pumpMessage(exitCode) == PumpResult::Dispatched) {
        }
        delete g_window;
        g_window = nullptr;
        g_options = saved;
        // The tests after this one choose their own video driver, or none.
        if (hadDriver)
            setenv("SDL_VIDEODRIVER", savedDriver.c_str(), 1);
        else
            unsetenv("SDL_VIDEODRIVER");
    }
    bool open() {
        delete g_window;  // a window killed before: its object goes, as at the end
        g_window = new GLWindow();
        return g_window->create("Trovenza", 800, 600, 16, false);
    }
    Options saved;
    bool hadDriver = false;
    std::string savedDriver;
};

TEST_F(WindowSdl, SwapIntervalWaitsForTheDisplayUnlessVsyncIsOff) {
    ASSERT_TRUE(open()) << SDL_GetError();
    EXPECT_EQ(SDL_GL_GetSwapInterval(), 1) << "no option: the display's refresh is waited for";
    setVsync(false);
    EXPECT_EQ(SDL_GL_GetSwapInterval(), 0) << "the options screen's row turned off";
    setVsync(true);
    EXPECT_EQ(SDL_GL_GetSwapInterval(), 1) << "and on again";
    g_window->kill();

    g_options.vsync = false;  // --vsync=off
    ASSERT_TRUE(open()) << SDL_GetError();
    EXPECT_EQ(SDL_GL_GetSwapInterval(), 0) << "--vsync=off: as fast as frames can be drawn";
}

}  // namespace
