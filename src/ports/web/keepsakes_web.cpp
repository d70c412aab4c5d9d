// SPDX-License-Identifier: GPL-3.0-or-later
// The browser has no folders of the player's and no screenshot key of the game's: its page
// keeps what it keeps itself.
#include "platform/user_folders.h"
#include "platform/window_pixels.h"

std::string userFolder(UserFolder) { return {}; }
std::string keptFolder(KeptFolder) { return {}; }
void askForWindowPixels() {}
void forgetWindowPixels() {}
bool takeWindowPixels(WindowPixels&) { return false; }
