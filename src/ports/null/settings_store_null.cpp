// SPDX-License-Identifier: GPL-3.0-or-later
// Settings kept in memory for the run: nothing is read at start (the defaults), and each
// change is made to the text the last one left, as a real store re-reads its file.
#include "ports/null/null_platform.h"
#include "platform/settings_store.h"

SettingsLoad loadSettings(std::string&, std::string& where, std::string&) {
    where = "(nowhere)";
    return SettingsLoad::Missing;
}

SettingsLock::SettingsLock() = default;
SettingsLock::~SettingsLock() = default;

SettingsLoad readKeptSettings(std::string& text, std::string&) {
    const std::vector<std::string>& saved = g_nullPlatform.savedSettings;
    if (saved.empty()) return SettingsLoad::Missing;
    text = saved.back();
    return SettingsLoad::Loaded;
}

bool writeKeptSettings(const std::string& text, std::string&) {
    g_nullPlatform.savedSettings.push_back(text);
    return true;
}
