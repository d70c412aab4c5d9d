// SPDX-License-Identifier: GPL-3.0-or-later
// No place to keep settings: nothing is read, and a write goes nowhere.
#include "platform/settings_store.h"

SettingsLoad loadSettings(std::string&, std::string& where, std::string&) {
    where = "(nowhere)";
    return SettingsLoad::Missing;
}

bool saveSetting(const std::string&, const std::string&, std::string&) { return true; }
