// SPDX-License-Identifier: GPL-3.0-or-later
#include "fake_platform.h"

#include <filesystem>
#include <system_error>

#include "files/settings_text.h"
#include "game/world.h"
#include "input/input_devices.h"
#include "platform/display_controls.h"
#include "platform/platform.h"
#include "platform/settings_store.h"
#include "render/bitmap_text.h"
#include "render/intro.h"
#include "render/options_screen_draw.h"
#include "render/textures.h"
#include "shell/data_folder.h"
#include "shell/main_loop.h"

FakePlatform fake;
static GLWindow fakeWindow;
static bool quitPosted = false;
static int quitCode = 0;
static int windowHandle = 0;  // something for the window handle to point at

// The tests run the game where the build laid out its data, beside the test program: started
// from any other folder, they move there first, as a player's game finds its data.
static const bool inDataFolder = [] {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error && !holdsGameData(std::filesystem::current_path(error))) std::filesystem::current_path(program.parent_path(), error);
    return true;
}();

// A loop that never takes the quit request would hang the test run.
constexpr int MAX_PASSES = 10000;

void resetFakePlatform() {
    fake = FakePlatform{};
    quitPosted = false;
    quitCode = 0;
    resetWorldToProgramStart();
    fakeWindow = GLWindow{};
    fakeWindow.width = 800;
    fakeWindow.height = 600;
    fakeWindow.window = &windowHandle;
    fakeWindow.renderContext = &windowHandle;
    g_window = &fakeWindow;
    fpsFrameCount = 0.0f;
    fpsLastSeconds = 0.0f;
    restartUpdateClock();
}

PumpResult pumpMessage(int& exitCode) {
    const int pass = fake.passes++;
    if (pass >= MAX_PASSES) {
        exitCode = -1;
        return PumpResult::Quit;
    }
    if (fake.everyPass) fake.everyPass(pass);
    if (fake.waitingMessages > 0) {
        --fake.waitingMessages;
        ++fake.dispatchedMessages;
        return PumpResult::Dispatched;
    }
    if (quitPosted) {
        quitPosted = false;
        exitCode = quitCode;
        return PumpResult::Quit;
    }
    return PumpResult::Empty;
}

void postQuit(int exitCode) {
    quitPosted = true;
    quitCode = exitCode;
}

void setWindowTitle(void* window, const char* title) {
    if (window == g_window->window) fake.titles.emplace_back(title);
}

std::string executableFolder() { return {}; }

bool windowHasFocus() { return fake.focused; }

bool windowMinimised() { return fake.minimised; }

bool waitForMessage(uint32_t timeoutMs) {
    fake.waits.push_back(timeoutMs);
    return false;
}

// The keys the test holds: those it put in the snapshot, none without the focus.
void readKeysNow(uint8_t keys[256]) {
    for (int i = 0; i < 256; ++i) keys[i] = fake.focused ? g_input.keyState[i] : 0;
}

bool GLWindow::create(const char*, int w, int h, uint8_t, bool fullscreenFlag) {
    width = w;
    height = h;
    fullscreen = fullscreenFlag;
    if (!fake.createSucceeds) return false;
    if (fullscreenFlag) enterFullscreen();
    window = &windowHandle;
    renderContext = &windowHandle;
    return true;
}

void GLWindow::enterFullscreen() {
    if (fake.refuseDisplayMode) postQuit(SETUP_FAILED_EXIT_CODE);
}

void GLWindow::kill() {
    ++fake.kills;
    window = nullptr;
    renderContext = nullptr;
    postQuit(0);
}

bool GLWindow::swapBuffers() {
    ++fake.swaps;
    return true;
}

void GLWindow::resize(int, int) {}

int32_t introStartTick = 0;
void drawScene() { fake.frames.push_back({tickCount(), player.playerX}); }
void startReadingPictures() {}
void initGL() {}
void clearFrame() {}
void drawPausedText() {}
void loadTextures() { fake.texturesLoaded = true; }
void buildFont() {}
void printText(const char*, ...) {}

bool displaySwitchable() { return fake.displaySwitchable; }
void toggleFullscreen() {
    ++fake.fullscreenToggles;
    g_window->fullscreen = !g_window->fullscreen;
}
void setVsync(bool on) { fake.vsyncSet.push_back(on); }
void drawOptionsScreen(const OptionsScreenLine*, int) { ++fake.optionsScreensDrawn; }
void drawSoundOffMark() { ++fake.soundOffMarksDrawn; }
int32_t introElapsed = 0;  // the test sets it where the sound-off mark looks at it

// As the headless platform's store: nothing kept; what would be written is recorded.
SettingsLoad loadSettings(std::string&, std::string& where, std::string&) {
    where = "(nowhere)";
    return SettingsLoad::Missing;
}
// Each change is made to the text the last one left, as a real store re-reads its file.
bool saveSetting(const std::string& key, const std::string& value, std::string&) {
    std::string text = fake.savedSettings.empty() ? "" : fake.savedSettings.back();
    if (changeSettingsText(text, key, value) == SettingsChange::Changed) fake.savedSettings.push_back(text);
    return true;
}
