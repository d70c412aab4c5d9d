// SPDX-License-Identifier: GPL-3.0-or-later
// The message queue on SDL: its events, plus the quit request, which is taken only once
// no event waits.
#include <SDL.h>

#include "input/input_used.h"
#include "input/pad_keys.h"
#include "platform/gl_window.h"
#include "platform/events.h"
#include "platform/window_state.h"
#include "ports/sdl/sdl_backend.h"

static bool quitPosted = false;
static int quitCode = 0;
static bool focused = false;
// The last pass found the queue empty: a frame has been drawn since (or the loop waited).
static bool frameSinceLastMessage = false;

void postQuit(int exitCode) {
    quitPosted = true;
    quitCode = exitCode;
}

PumpResult pumpMessage(int& exitCode) {
    endIfWindowLost();
    if (frameSinceLastMessage) {
        frameSinceLastMessage = false;
        forgetKeyTaps();
    }
    SDL_Event event;
    if (SDL_WasInit(SDL_INIT_EVENTS) != 0 && SDL_PollEvent(&event) != 0) {
        handleWindowEvent(event);
        return PumpResult::Dispatched;
    }
    frameSinceLastMessage = true;
    if (quitPosted) {
        quitPosted = false;
        exitCode = quitCode;
        return PumpResult::Quit;
    }
    return PumpResult::Empty;
}

bool waitForMessage(uint32_t timeoutMs) {
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) return false;
    return SDL_WaitEventTimeout(nullptr, static_cast<int>(timeoutMs)) != 0;
}

bool windowHasFocus() { return focused; }

bool windowMinimised() {
    if (g_window == nullptr || g_window->window == nullptr) return false;
    return (SDL_GetWindowFlags(static_cast<SDL_Window*>(g_window->window)) & SDL_WINDOW_MINIMIZED) != 0;
}

// A close request (the close button, Alt+F4, an interrupt) releases the window at any time,
// the intro included; kill posts the quit request.
static void closeRequested() {
    if (g_window != nullptr && g_window->window != nullptr) g_window->kill();
}

// Alt+Enter and F11 are read in the key snapshot with the others (shell/display.cpp). Their
// presses queued behind one of them count as none: a change of the display can wait on the X
// server for a tenth of a second, and a storm of presses must not hold the game while each
// is taken off the queue.
static bool isDisplayKeyPress(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN || event.key.repeat != 0) return false;
    const SDL_Keysym& key = event.key.keysym;
    return key.sym == SDLK_F11 || (key.sym == SDLK_RETURN && (key.mod & KMOD_ALT) != 0);
}

static int unlessDisplayKeyPress(void*, SDL_Event* event) { return isDisplayKeyPress(*event) ? 0 : 1; }

void handleWindowEvent(const SDL_Event& event) {
    if (event.type == SDL_QUIT) {
        closeRequested();
        return;
    }
    if (event.type == SDL_KEYDOWN) keyWentDown(event.key.keysym.scancode);
    if (event.type == SDL_KEYDOWN && event.key.repeat == 0) inputUsed(InputKind::Keys);
    if (isDisplayKeyPress(event)) SDL_FilterEvents(unlessDisplayKeyPress, nullptr);
    if (event.type == SDL_CONTROLLERBUTTONDOWN) padButtonWentDown(event.cbutton.button);
    // The stick counts as used once it is pushed past its dead zone, as it then holds a key.
    if (event.type == SDL_CONTROLLERAXISMOTION && event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX &&
        padStickControls(event.caxis.value) != 0)
        inputUsed(InputKind::Pad);
    if (event.type != SDL_WINDOWEVENT) return;
    switch (event.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        drawableResized();
        windowResized();
        break;
    case SDL_WINDOWEVENT_CLOSE:
        closeRequested();
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        focused = true;
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        focused = false;
        inputFocusLost();
        break;
    default:
        break;
    }
}

void setWindowTitle(void* window, const char* title) {
    if (window != nullptr) SDL_SetWindowTitle(static_cast<SDL_Window*>(window), title);
}
