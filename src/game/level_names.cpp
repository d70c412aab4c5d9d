// SPDX-License-Identifier: GPL-3.0-or-later
// The level files' names, apart from the loading: the recordings' reader checks the names it
// is given against them and needs nothing else of the rules.
#include "game/level.h"
#include "game/world.h"

const char* levelFileName(int level) {
    static const char* const names[LAST_LEVEL] = {
        "Niveles/nivel1.txt", "Niveles/nivel2.txt", "Niveles/nivel3.txt", "Niveles/nivel4.txt",
        "Niveles/nivel5.txt", "Niveles/nivel6.txt", "Niveles/nivel7.txt", "Niveles/nivel8.txt",
        "Niveles/nivel9.txt", "Niveles/nivel10.txt",
    };
    if (level < 1 || level > LAST_LEVEL) return nullptr;
    return names[level - 1];
}
