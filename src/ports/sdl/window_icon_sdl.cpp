// SPDX-License-Identifier: GPL-3.0-or-later
#include "ports/sdl/window_icon_sdl.h"

#include <SDL.h>

// Loads the bitmap, hands it to SDL as the icon, then frees it.
void setWindowIcon(SDL_Window* window) {
    SDL_Surface* icon = SDL_LoadBMP(WINDOW_ICON_FILE);
    if (icon == nullptr) return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}
