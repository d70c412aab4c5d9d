// SPDX-License-Identifier: GPL-3.0-or-later
// The X screen's size as it is now. SDL reads the display's size once, when video starts,
// and misses a change made later (xrandr, a monitor's resolution changed): a full-screen
// window sized to the old one would show the picture cut off, or in a corner. A window
// manager refits a full-screen window itself; on a bare X server nothing does but this.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstring>

#include "ports/sdl/sdl_backend.h"

void fitFullscreenToX11Screen(SDL_Window* made) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "x11") != 0) return;
    // With several monitors the screen spans them all and the window belongs on one of them:
    // that is left to the window manager such a desktop has.
    if (SDL_GetNumVideoDisplays() != 1) return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(made, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
    Display* display = info.info.x11.display;
    const Window window = info.info.x11.window;

    Window root = 0;
    int x = 0;
    int y = 0;
    unsigned screenWidth = 0;
    unsigned screenHeight = 0;
    unsigned border = 0;
    unsigned depth = 0;
    if (XGetGeometry(display, DefaultRootWindow(display), &root, &x, &y, &screenWidth, &screenHeight, &border,
                     &depth) == 0) {
        return;
    }
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(made, &width, &height);
    if (static_cast<unsigned>(width) == screenWidth && static_cast<unsigned>(height) == screenHeight) return;
    // SDL keeps a full-screen window at the size it knows, so the window is moved by hand;
    // the size change it then reports is what the picture is fitted to.
    XMoveResizeWindow(display, window, 0, 0, screenWidth, screenHeight);
    XFlush(display);
}
