// SPDX-License-Identifier: GPL-3.0-or-later
// The headless window: nothing on a screen. It is made or refused, killed and swapped as the
// script says, and counts what was asked of it.
#include "platform/events.h"
#include "platform/gl_window.h"
#include "platform/null/null_platform.h"
#include "platform/window_state.h"

namespace {
char handle;  // something for the window's handles to point at
}

bool GLWindow::create(const char*, int w, int h, uint8_t, bool fullscreenFlag) {
    width = w;
    height = h;
    fullscreen = fullscreenFlag;
    if (!g_nullPlatform.createSucceeds) return false;
    if (fullscreenFlag) enterFullscreen();
    window = &handle;
    renderContext = &handle;
    return true;
}

void GLWindow::enterFullscreen() {
    if (g_nullPlatform.refuseDisplayMode) postQuit(SETUP_FAILED_EXIT_CODE);
}

// Closing the window asks the loop to end, as a real window's close does.
void GLWindow::kill() {
    ++g_nullPlatform.kills;
    window = nullptr;
    renderContext = nullptr;
    postQuit(0);
}

bool GLWindow::swapBuffers() {
    ++g_nullPlatform.swaps;
    return true;
}

// No viewport: nothing is drawn.
void GLWindow::resize(int, int) {}

void setWindowTitle(void* window, const char* title) {
    if (g_window != nullptr && window == g_window->window) g_nullPlatform.titles.emplace_back(title);
}

bool windowHasFocus() { return g_nullPlatform.focused; }

bool windowMinimised() { return g_nullPlatform.minimised; }
