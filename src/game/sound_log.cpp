// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/sound.h"

bool g_soundLogOn = false;

std::vector<std::string>& soundLog() {
    // Built on the first call, so it exists even for callers running during static initialisation.
    static std::vector<std::string> log;
    return log;
}

void noteSound(const char* path) {
    if (g_soundLogOn && path != nullptr) soundLog().emplace_back(path);
}
