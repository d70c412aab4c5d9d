// SPDX-License-Identifier: GPL-3.0-or-later
// The player's folders and the window's pixels, as the test sets them (null_platform.h).
#include "ports/null/null_platform.h"
#include "platform/user_folders.h"
#include "platform/window_pixels.h"

std::string userFolder(UserFolder which) {
    return which == UserFolder::Data ? g_nullPlatform.dataFolder : g_nullPlatform.picturesFolder;
}

// Spelt as on Linux.
std::string keptFolder(KeptFolder which) {
    const bool recordings = which == KeptFolder::Recordings;
    const std::string base = userFolder(recordings ? UserFolder::Data : UserFolder::Pictures);
    if (base.empty()) return {};
    return base + (recordings ? "/trovenza/recordings" : "/Trovenza");
}

void askForWindowPixels() { ++g_nullPlatform.windowPixelsAsked; }

void forgetWindowPixels() { g_nullPlatform.windowPixelsTaken = g_nullPlatform.windowPixelsAsked; }

// The next swap after the ask reads them: here, the ask itself.
bool takeWindowPixels(WindowPixels& pixels) {
    if (g_nullPlatform.windowPixelsAsked == g_nullPlatform.windowPixelsTaken) return false;
    g_nullPlatform.windowPixelsTaken = g_nullPlatform.windowPixelsAsked;
    pixels = g_nullPlatform.windowPixels;
    return true;
}
