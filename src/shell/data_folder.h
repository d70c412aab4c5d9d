// The game reads its data ("Zelvorantes/", "Mascaras/", "Niveles/") relative to the working
// directory. Started from elsewhere, it moves to where the data is.
#pragma once

#include <filesystem>
#include <vector>

// True when the folder holds at least one of the game's data folders.
bool holdsGameData(const std::filesystem::path& folder);

// The folder to run in: the working directory when it holds game data, otherwise the first
// candidate that does; the working directory again when none does.
std::filesystem::path chooseDataFolder(const std::filesystem::path& workingDir,
                                       const std::vector<std::filesystem::path>& candidates);

// Changes into the chosen folder, the candidates being the program's own folder and the
// installed data folder beside it (../share/trovenza).
void enterDataFolder();
