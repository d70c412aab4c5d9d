// SPDX-License-Identifier: GPL-3.0-or-later
// The game reads its data ("Zelvorantes/", "Mascaras/", "Niveles/") relative to the working
// directory. Started from elsewhere, it moves to where the data is.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// True when the folder holds all three of the game's data folders, with pictures in
// Zelvorantes/ and Mascaras/.
bool holdsGameData(const std::filesystem::path& folder);

// The first of the folders that holds the game's data; an empty path when none does.
std::filesystem::path findDataFolder(const std::vector<std::filesystem::path>& folders);

// The line shown when no folder holds the data, naming those searched (and saying of one
// with the three folders that it has no pictures).
std::string noDataFolderLine(const std::vector<std::filesystem::path>& folders);

// Looks in the working directory, the program's own folder and the installed data folders
// beside it (../share/trovenza, and Debian's ../share/games/trovenza), and changes into the
// first that holds the data. When none does, it says so once, naming the folders (a box and
// its stderr line), and returns false: the game then ends rather than report each of its
// files missing.
bool enterDataFolder();
