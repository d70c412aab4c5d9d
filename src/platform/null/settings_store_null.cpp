// SPDX-License-Identifier: GPL-3.0-or-later
// Settings kept in memory for the run: nothing is read at start (the defaults), and each
// change is made to the text the last one left, as a real store re-reads its file.
#include "files/settings_text.h"
#include "platform/null/null_platform.h"
#include "platform/settings_store.h"

SettingsLoad loadSettings(std::string&, std::string& where, std::string&) {
    where = "(nowhere)";
    return SettingsLoad::Missing;
}

bool saveSetting(const std::string& key, const std::string& value, std::string&) {
    std::vector<std::string>& saved = g_nullPlatform.savedSettings;
    std::string text = saved.empty() ? "" : saved.back();
    if (changeSettingsText(text, key, value) == SettingsChange::Changed) saved.push_back(text);
    return true;
}
