// Where the player's settings are kept between runs: a file on the desktop (under the user's
// configuration folder), the page's local storage in the browser. The text is the settings
// file's; reading and writing it whole is all a platform does.
#pragma once

#include <string>

enum class SettingsLoad {
    Missing,  // nothing kept yet: the defaults
    Loaded,   // text holds it
    Failed,   // it exists but cannot be read: reason says why
};

// where names the place in messages (the file's path), also when nothing is there yet.
SettingsLoad loadSettings(std::string& text, std::string& where, std::string& reason);

// Replaces what is kept with text, whole or not at all. False with reason set on failure.
bool saveSettings(const std::string& text, std::string& reason);
