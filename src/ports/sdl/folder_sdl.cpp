// SPDX-License-Identifier: GPL-3.0-or-later
#include <SDL.h>

#include "platform/folder.h"

// Copies SDL's base path into a string, then frees SDL's buffer; empty when SDL gives none.
std::string executableFolder() {
    char* base = SDL_GetBasePath();
    if (base == nullptr) return {};
    std::string folder(base);
    SDL_free(base);
    return folder;
}
