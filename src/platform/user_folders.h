// SPDX-License-Identifier: GPL-3.0-or-later
// The player's own folders, where the game puts what it makes for them to keep (screenshots,
// recordings), as each desktop names them, and the game's folders inside them, as each
// desktop spells a path.
#pragma once

#include <string>

enum class UserFolder {
    // The data programs keep for the user: Linux $XDG_DATA_HOME, else ~/.local/share;
    // Windows %APPDATA%.
    Data,
    // The user's pictures: Linux $XDG_PICTURES_DIR, else the one named in
    // $XDG_CONFIG_HOME/user-dirs.dirs (~/.config when that is unset), else ~/Pictures;
    // Windows the Pictures known folder.
    Pictures,
};

// The folder in UTF-8, without a trailing separator; empty where the platform has none (the
// browser) or it cannot be told (no home).
std::string userFolder(UserFolder which);

enum class KeptFolder {
    // In the data folder: Linux trovenza/recordings (lower case, as the settings' folder);
    // Windows Trovenza\recordings.
    Recordings,
    // In the pictures folder: Trovenza.
    Screenshots,
};

// The game's folder for what it keeps, in UTF-8, without a trailing separator; empty where
// the folder it lies in is.
std::string keptFolder(KeptFolder which);
