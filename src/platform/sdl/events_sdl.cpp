// The message queue on SDL: its events, plus the quit request, which is taken only once
// no event waits.
#include <SDL.h>

#include "platform/gl_window.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"

static bool quitPosted = false;
static int quitCode = 0;
static bool focused = false;

void postQuit(int exitCode) {
    quitPosted = true;
    quitCode = exitCode;
}

PumpResult pumpMessage(int& exitCode) {
    endIfWindowLost();
    SDL_Event event;
    if (SDL_WasInit(SDL_INIT_EVENTS) != 0 && SDL_PollEvent(&event) != 0) {
        handleWindowEvent(event);
        return PumpResult::Dispatched;
    }
    if (quitPosted) {
        quitPosted = false;
        exitCode = quitCode;
        return PumpResult::Quit;
    }
    return PumpResult::Empty;
}

bool windowHasFocus() { return focused; }

// A close request (the close button, Alt+F4, an interrupt) releases the window at any time,
// the intro included; kill posts the quit request.
static void closeRequested() {
    if (g_window != nullptr && g_window->window != nullptr) g_window->kill();
}

// Neither key plays a part in the game, which reads its keys from the keyboard's state.
static bool isDisplayToggle(const SDL_Keysym& key) {
    return key.sym == SDLK_F11 || (key.sym == SDLK_RETURN && (key.mod & KMOD_ALT) != 0);
}

static bool isTogglePress(const SDL_Event& event) {
    return event.type == SDL_KEYDOWN && event.key.repeat == 0 && isDisplayToggle(event.key.keysym);
}

static int unlessTogglePress(void*, SDL_Event* event) { return isTogglePress(*event) ? 0 : 1; }

void handleWindowEvent(const SDL_Event& event) {
    if (event.type == SDL_QUIT) {
        closeRequested();
        return;
    }
    if (isTogglePress(event)) {
        toggleFullscreen();
        // The presses that came while the display changed count as none: a change can wait
        // on the X server for a tenth of a second, and a storm of presses run one by one
        // would hold the game for minutes.
        SDL_PumpEvents();
        SDL_FilterEvents(unlessTogglePress, nullptr);
        return;
    }
    if (event.type != SDL_WINDOWEVENT) return;
    switch (event.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        drawableResized();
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
