// SPDX-License-Identifier: GPL-3.0-or-later
// The game window on SDL: video start-up stands for the window class, the GL attributes
// for the pixel format, the SDL window for the window and its device context.
#include <GL/gl.h>
#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "platform/events.h"
#include "platform/gl_window.h"
#include "platform/message_box.h"
#include "platform/clock.h"
#include "ports/sdl/sdl_backend.h"
#include "ports/sdl/window_icon_sdl.h"
#include "platform/window_pixels.h"
#include "platform/window_port.h"

// The display mode chosen by enterFullscreen for the window that create makes next.
static SDL_DisplayMode fullscreenMode;
static bool fullscreenModeChosen = false;
static bool videoStarted = false;
// The kind the window was made as: made for a switched display, it takes no size of the
// player's and its full screen is the switched one.
static bool madeSwitched = false;
// The viewport follows the drawable's size (the picture stretched over the window).
static bool following = false;
// The size the player last gave the window, not yet taken.
static bool playerSized = false;
// Where the window goes back to when full screen ends; its size is the one last given to it.
static SDL_Rect windowedPlace{static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED),
                              FRAME_WIDTH, FRAME_HEIGHT};
// The window's class (X11's WM_CLASS class, Wayland's app id), the same whatever the program
// file is called, so that a dock matches the window to the desktop entry's StartupWMClass.
static const char WINDOW_CLASS[] = "trovenza";

// The box keeps its own words; the stderr line adds SDL's reason, or the detail given.
static void windowError(const char* text, unsigned icon, const char* detail = nullptr) {
    if (detail == nullptr) detail = SDL_GetError();
    showMessageBox(nullptr, text, "ERROR", icon, detail != nullptr && *detail != '\0' ? detail : nullptr);
}

// The depth buffer asked for is 32 bits; drivers that offer less get what they have.
static SDL_Window* createGLWindow(const char* name, const SDL_Rect& place, Uint32 flags) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    for (int depthBits : {32, 24, 16}) {
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depthBits);
        if (SDL_Window* made = SDL_CreateWindow(name, place.x, place.y, place.w, place.h, flags)) return made;
    }
    return nullptr;
}

// SDL reads the class from these variables (this SDL ignores them as hints); one the user
// set is left as it is.
static void nameWindowClass() {
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", WINDOW_CLASS, 0);
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", WINDOW_CLASS, 0);
}

// Without a display SDL would fall back on its offscreen driver and the game would run
// unseen for ever; that counts as no display, unless the user chose the driver.
bool openVideo() {
    const char* chosen = SDL_getenv("SDL_VIDEODRIVER");
    const bool userChose = chosen != nullptr && chosen[0] != '\0';
    const char* x11 = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    // Neither to try: asking SDL would only add the complaints of the libraries it tries.
    const bool somewhereToTry = userChose || (x11 != nullptr && x11[0] != '\0') ||
                                (wayland != nullptr && wayland[0] != '\0');
    watchX11Errors();  // also what SDL puts back when video stops
    nameWindowClass();
    if (somewhereToTry && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        watchX11Errors();
        const char* driver = SDL_GetCurrentVideoDriver();
        const bool unseen = driver != nullptr && (std::strcmp(driver, "offscreen") == 0 ||
                                                  std::strcmp(driver, "dummy") == 0);
        if (userChose || !unseen) return true;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    showMessageBox(nullptr, "no display: no video device can be opened (is DISPLAY or WAYLAND_DISPLAY set?)",
                   "trovenza", BOX_ICON_STOP);
    return false;
}

// The display's mode nearest 800 x 600 at the current depth and refresh, into offered; false
// when the current mode cannot be read (found then says nothing) or none is near.
static bool closestSwitchedMode(SDL_DisplayMode& offered, bool& found) {
    found = false;
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(0, &mode) != 0) return false;
    mode.w = FRAME_WIDTH;
    mode.h = FRAME_HEIGHT;
    offered = SDL_DisplayMode{};
    SDL_ClearError();
    found = SDL_GetClosestDisplayMode(0, &mode, &offered) != nullptr;
    return true;
}

static bool switchedModeOffered() {
    SDL_DisplayMode offered;
    bool found = false;
    return SDL_WasInit(SDL_INIT_VIDEO) != 0 && closestSwitchedMode(offered, found) && found &&
           offered.w == FRAME_WIDTH && offered.h == FRAME_HEIGHT;
}

WindowAbilities windowAbilities() { return WindowAbilities{false, true, true, true, switchedModeOffered()}; }

// The display's bounds less what the desktop keeps for its panels, once video has started.
bool usableWindowArea(int& w, int& h) {
    SDL_Rect area;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_GetDisplayUsableBounds(0, &area) != 0) return false;
    if (area.w <= 0 || area.h <= 0) return false;
    w = area.w;
    h = area.h;
    return true;
}

static SDL_Window* madeWindow() {
    return g_window != nullptr ? static_cast<SDL_Window*>(g_window->window) : nullptr;
}

// The colour depth is the display's own: SDL keeps it when it switches the mode.
bool openWindow(WindowKind kind, int windowedWidth, int windowedHeight, uint8_t) {
    watchX11Errors();  // also what SDL puts back when video stops
    nameWindowClass();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        windowError("Fallo al registrar la ventana.", BOX_ICON_INFORMATION);
        return false;
    }
    videoStarted = true;
    watchX11Errors();
    SDL_DisableScreenSaver();  // neither the screen saver nor the monitor's power-down

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    madeSwitched = kind == WindowKind::SwitchedMode;
    playerSized = false;
    // Scaled, the window may take any size; the drawable's own pixels count on HiDPI screens.
    if (!madeSwitched) flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (kind == WindowKind::ScaledFullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;  // the desktop keeps its resolution
    if (kind == WindowKind::SwitchedMode) {
        g_window->enterFullscreen();
        // Without the mode switch the window still covers the top-left 800 x 600.
        flags |= fullscreenModeChosen ? SDL_WINDOW_FULLSCREEN : SDL_WINDOW_BORDERLESS;
    }
    if (kind != WindowKind::Windowed) SDL_ShowCursor(SDL_DISABLE);

    // Full screen at the desktop's resolution, the window is made that size: with no window
    // manager to act on the full-screen state (a bare X server) it would stay 800 x 600.
    windowedPlace.w = windowedWidth;
    windowedPlace.h = windowedHeight;
    SDL_Rect place{0, 0, FRAME_WIDTH, FRAME_HEIGHT};
    if (kind == WindowKind::Windowed) {
        place = windowedPlace;
    } else if (kind == WindowKind::ScaledFullscreen) {
        SDL_GetDisplayBounds(0, &place);
    }
    SDL_Window* made = createGLWindow(g_window->className, place, flags);
    g_window->window = made;
    if (made == nullptr) {
        g_window->kill();
        windowError("Fallo al crear la ventana.", BOX_ICON_INFORMATION);
        return false;
    }
    if (kind == WindowKind::SwitchedMode && fullscreenModeChosen) SDL_SetWindowDisplayMode(made, &fullscreenMode);
    setWindowIcon(made);
    g_window->deviceContext = made;  // SDL draws through the window itself

    SDL_GLContext context = SDL_GL_CreateContext(made);
    g_window->renderContext = context;
    if (context == nullptr) {
        g_window->kill();
        windowError("No se puede crear un rendering context.", BOX_ICON_EXCLAMATION);
        return false;
    }
    if (SDL_GL_MakeCurrent(made, context) != 0) {
        g_window->kill();
        windowError("No se puede activar el rendering context.", BOX_ICON_EXCLAMATION);
        return false;
    }
    return true;
}

void showWindow() {
    SDL_Window* made = madeWindow();
    SDL_ShowWindow(made);
    SDL_RaiseWindow(made);
    SDL_SetWindowInputFocus(made);
}

void* glEntryPoint(const char* name) { return SDL_GL_GetProcAddress(name); }

void setSwapInterval(int interval) { SDL_GL_SetSwapInterval(interval); }

void scaleCanvasAs(const char*) {}  // the shell's frame scaler reads the choice at each swap

void drawableSize(int& w, int& h) {
    w = 0;
    h = 0;
    if (SDL_Window* made = madeWindow()) SDL_GL_GetDrawableSize(made, &w, &h);
}

void followDrawable(bool on) {
    following = on;
    if (on) drawableResized();
}

void drawableResized() {
    SDL_Window* made = madeWindow();
    if (made == nullptr || !following) return;  // scaled, the next present reads the drawable's size
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(made, &w, &h);
    g_window->resize(w, h);
}

// Full screen, maximised or minimised is no size to keep; nor is the one the window has had.
void windowResized() {
    SDL_Window* made = madeWindow();
    if (made == nullptr || madeSwitched) return;
    if ((SDL_GetWindowFlags(made) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) != 0) return;
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(made, &w, &h);
    if (w == windowedPlace.w && h == windowedPlace.h) return;
    windowedPlace.w = w;
    windowedPlace.h = h;
    playerSized = true;
}

bool takePlayerWindowSize(int& w, int& h) {
    if (!playerSized) return false;
    playerSized = false;
    w = windowedPlace.w;
    h = windowedPlace.h;
    return true;
}

// Between a window and full screen, the context and everything in it kept. Scaled, full
// screen is the desktop's own resolution; otherwise the display is switched as at creation.
// Scaled, the window is also moved and sized by hand, for want of a window manager that
// would do it.
bool changeWindowKind(WindowKind kind) {
    SDL_Window* made = madeWindow();
    if (made == nullptr) return false;
    const bool scaledKind = kind == WindowKind::ScaledFullscreen;
    if (kind != WindowKind::Windowed) {
        SDL_Rect screen;
        if (scaledKind && SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(made), &screen) == 0) {
            SDL_GetWindowPosition(made, &windowedPlace.x, &windowedPlace.y);
            SDL_GetWindowSize(made, &windowedPlace.w, &windowedPlace.h);
            SDL_SetWindowPosition(made, screen.x, screen.y);
            SDL_SetWindowSize(made, screen.w, screen.h);
        }
        if (SDL_SetWindowFullscreen(made, scaledKind ? SDL_WINDOW_FULLSCREEN_DESKTOP : SDL_WINDOW_FULLSCREEN) != 0)
            return false;
    } else {
        if (SDL_SetWindowFullscreen(made, 0) != 0) return false;
        if (!madeSwitched) {
            SDL_SetWindowSize(made, windowedPlace.w, windowedPlace.h);
            SDL_SetWindowPosition(made, windowedPlace.x, windowedPlace.y);
        }
    }
    SDL_ShowCursor(kind != WindowKind::Windowed ? SDL_DISABLE : SDL_ENABLE);
    drawableResized();
    return true;
}

void GLWindow::enterFullscreen() {
    // Always 800 x 600, whatever the window's size; depth and refresh stay the current ones.
    SDL_DisplayMode offered;
    bool found = false;
    if (!closestSwitchedMode(offered, found)) {
        windowError("Fallo al enumerar los display settings", BOX_ICON_INFORMATION);
        return;
    }
    if (!found || offered.w != FRAME_WIDTH || offered.h != FRAME_HEIGHT) {
        char closest[64];
        std::snprintf(closest, sizeof closest, "the closest mode is %d x %d", offered.w, offered.h);
        windowError("Modo de visualización no compatible", BOX_ICON_INFORMATION, found ? closest : nullptr);
        postQuit(SETUP_FAILED_EXIT_CODE);
        return;
    }
    fullscreenMode = offered;
    fullscreenModeChosen = true;
}

// Full screen, the screen's size is looked at once a second: it may change under the game.
static void refitEverySecond(SDL_Window* made) {
    static uint32_t lastLook = 0;
    const uint32_t now = tickCount();
    if (now - lastLook < 1000) return;
    lastLook = now;
    fitFullscreenToX11Screen(made);
}

bool presentFrame() {
    SDL_Window* made = madeWindow();
    if (!madeSwitched && g_window->fullscreen) refitEverySecond(made);
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(made, &w, &h);
    readWindowPixelsIfAsked(w, h);  // the screenshot key's: the window as this swap shows it
    SDL_GL_SwapWindow(made);
    return true;
}

// Releases in a fixed order; a step that fails is reported and the rest still runs.
void closeWindow() {
    GLWindow& w = *g_window;
    SDL_Window* made = static_cast<SDL_Window*>(w.window);
    if (w.fullscreen) {
        if (made != nullptr) SDL_SetWindowFullscreen(made, 0);  // gives the display its mode back
        SDL_ShowCursor(SDL_ENABLE);
    }
    if (w.renderContext != nullptr) {
        if (SDL_GL_MakeCurrent(made, nullptr) != 0) {
            windowError("Fallo al intentar liberar el device context y el rendering context.",
                        BOX_ICON_INFORMATION);
        }
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(w.renderContext));
        w.renderContext = nullptr;
    }
    w.deviceContext = nullptr;
    if (made != nullptr) {
        SDL_DestroyWindow(made);
        w.window = nullptr;
    }
    if (videoStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoStarted = false;
    }
}
