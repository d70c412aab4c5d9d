// SPDX-License-Identifier: GPL-3.0-or-later
// The headless window: nothing on a screen. It is made or refused, changed, killed and
// swapped as the script says, and counts what was asked of it.
#include "platform/events.h"
#include "platform/gl_window.h"
#include "ports/null/null_platform.h"
#include "platform/window_port.h"
#include "platform/window_state.h"

namespace {
char handle;  // something for the window's handles to point at
}

// The display keys reach the game only where a test asks for them: the scripted keys of
// the other tests hold Alt+Enter as any other keys.
WindowAbilities windowAbilities() {
    return WindowAbilities{true, g_nullPlatform.displayKeys, g_nullPlatform.displaySwitchable, true,
                           g_nullPlatform.switchedModeOffered};
}

bool usableWindowArea(int& width, int& height) {
    width = g_nullPlatform.usableWidth;
    height = g_nullPlatform.usableHeight;
    return width > 0 && height > 0;
}

bool openWindow(WindowKind kind, int windowedWidth, int windowedHeight, uint8_t) {
    g_nullPlatform.windowedWidth = windowedWidth;
    g_nullPlatform.windowedHeight = windowedHeight;
    g_nullPlatform.kindOpened = kind;
    if (!g_nullPlatform.createSucceeds) return false;
    if (kind != WindowKind::Windowed) g_window->enterFullscreen();
    // A display without the mode refuses the switch as a real one does.
    if (kind == WindowKind::SwitchedMode && !g_nullPlatform.switchedModeOffered) postQuit(SETUP_FAILED_EXIT_CODE);
    openNullWindow(*g_window);
    return true;
}

void openNullWindow(GLWindow& window) {
    window.window = &handle;
    window.renderContext = &handle;
}

void showWindow() {}

bool changeWindowKind(WindowKind) {
    ++g_nullPlatform.fullscreenToggles;
    return true;
}

void drawableSize(int& width, int& height) {
    width = FRAME_WIDTH;
    height = FRAME_HEIGHT;
}

void followDrawable(bool) {}

// No context: the frame is drawn straight, as into a display switched to 800 x 600.
void* glEntryPoint(const char*) { return nullptr; }

void GLWindow::enterFullscreen() {
    if (g_nullPlatform.refuseDisplayMode) postQuit(SETUP_FAILED_EXIT_CODE);
}

bool presentFrame() {
    ++g_nullPlatform.swaps;
    return true;
}

void setSwapInterval(int interval) { g_nullPlatform.vsyncSet.push_back(interval != 0); }

void scaleCanvasAs(const char* scaling) { g_nullPlatform.canvasScalings.emplace_back(scaling); }

bool takePlayerWindowSize(int& width, int& height) {
    if (g_nullPlatform.playerWidth == 0) return false;
    width = g_nullPlatform.playerWidth;
    height = g_nullPlatform.playerHeight;
    g_nullPlatform.playerWidth = g_nullPlatform.playerHeight = 0;
    return true;
}

// Closing the window asks the loop to end (the shell's kill posts it), as a real window's
// close does.
void closeWindow() {
    ++g_nullPlatform.kills;
    g_window->window = nullptr;
    g_window->renderContext = nullptr;
}

// No viewport: nothing is drawn.
void GLWindow::resize(int, int) {}

void setWindowTitle(void* window, const char* title) {
    if (g_window != nullptr && window == g_window->window) g_nullPlatform.titles.emplace_back(title);
}

bool windowHasFocus() { return g_nullPlatform.focused; }

bool windowMinimised() { return g_nullPlatform.minimised; }
