// SPDX-License-Identifier: GPL-3.0-or-later
// The message queue in the browser: the browser runs the page's event handlers between
// frames, and each does at once what the window procedure does with its message, so that
// only the quit request waits for the loop.
#include <emscripten.h>
#include <emscripten/html5.h>

#include "platform/platform.h"
#include "ports/web/web_page.h"

static bool quitPosted = false;
static int quitCode = 0;
// The game starts from a click or key press in the page, so the page has the focus then.
static bool focused = true;

void postQuit(int exitCode) {
    quitPosted = true;
    quitCode = exitCode;
}

PumpResult pumpMessage(int& exitCode) {
    if (!quitPosted) return PumpResult::Empty;
    quitPosted = false;
    exitCode = quitCode;
    return PumpResult::Quit;
}

// The browser calls the loop once per animation frame; it stops calling a hidden page itself.
bool waitForMessage(uint32_t) { return false; }

bool windowHasFocus() { return focused; }

bool windowMinimised() { return false; }

// The browser sends no key-up for the keys held when the focus leaves.
static EM_BOOL focusChanged(int eventType, const EmscriptenFocusEvent*, void*) {
    const bool nowFocused = eventType == EMSCRIPTEN_EVENT_FOCUS;
    if (nowFocused == focused) return EM_FALSE;
    focused = nowFocused;
    if (!focused) {
        releaseAllKeys();
        inputFocusLost();
    }
    return EM_FALSE;
}

void startFocusEvents() {
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, focusChanged);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, focusChanged);
}

void setWindowTitle(void* window, const char* title) {
    if (window != nullptr) pageTitle(title);
}
