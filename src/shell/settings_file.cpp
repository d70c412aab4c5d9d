// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/settings_file.h"

#include "files/settings_text.h"
#include "platform/settings_store.h"

// Loads the kept text, edits one key in it and writes it back, stopping at the first step that
// fails; the lock object lives until the function returns, so it spans all three.
bool saveSetting(const std::string& key, const std::string& value, std::string& reason) {
    const SettingsLock lock;
    if (!lock.problem().empty()) {
        reason = lock.problem();
        return false;
    }
    if (lock.heldElsewhere()) {
        reason = SETTINGS_LOCK_HELD;
        return false;
    }
    std::string text;
    if (readKeptSettings(text, reason) == SettingsLoad::Failed) return false;
    switch (changeSettingsText(text, key, value)) {
    // Nothing to change counts as success, and the write is skipped.
    case SettingsChange::Unchanged:
        return true;
    case SettingsChange::NotSettings:
        reason = "none of its lines is a setting; left as it is";
        return false;
    case SettingsChange::Changed:
        break;
    }
    return writeKeptSettings(text, reason);
}
