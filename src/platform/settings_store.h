// SPDX-License-Identifier: GPL-3.0-or-later
// Where the player's settings are kept between runs: a file on the desktop (under the user's
// configuration folder), the page's local storage in the browser. The text is the settings
// file's; reading it whole and changing one setting in it is all a platform does.
#pragma once

#include <cstdint>
#include <string>

enum class SettingsLoad {
    Missing,  // nothing kept yet: the defaults
    Loaded,   // text holds it
    Failed,   // it exists but cannot be read: reason says why
};

// where names the place in messages (the file's path), also when nothing is there yet.
SettingsLoad loadSettings(std::string& text, std::string& where, std::string& reason);

// Sets one key in what is kept (changeSettingsText of files/settings_text.h). What is kept is
// read again now, not taken from the start, and the read, the change and the write hold a
// lock that another run's change waits for: two games (two tabs) each keep their own change.
// The lock is waited for SETTINGS_LOCK_WAIT_MS at most: held elsewhere all that time, the
// change is given up (reason SETTINGS_LOCK_HELD) and what is kept stays as it was.
// What is kept is written whole or not at all; a read-only file, or one that holds no
// settings, is left as it is. False with reason set when nothing could be written.
// It may wait on the disk and on the lock: the game calls it from a thread of its own.
bool saveSetting(const std::string& key, const std::string& value, std::string& reason);

constexpr uint32_t SETTINGS_LOCK_WAIT_MS = 2000;
constexpr const char* SETTINGS_LOCK_HELD = "another program kept its lock for 2 s; this change is left out";
