// SPDX-License-Identifier: GPL-3.0-or-later
// One setting changed in what is kept between runs (platform/settings_store.h).
#pragma once

#include <string>

// Sets one key in what is kept (changeSettingsText of files/settings_text.h). What is kept is
// read again now, not taken from the start, and the read, the change and the write hold the
// platform's lock, which another run's change waits for. Held elsewhere for
// SETTINGS_LOCK_WAIT_MS, the change is given up (reason SETTINGS_LOCK_HELD) and what is kept
// stays as it was. What is kept is written whole or not at all; a read-only file, or one that
// holds no settings, is left as it is. False with reason set when nothing could be written.
// It may wait on the disk and on the lock: the game calls it from a thread of its own.
bool saveSetting(const std::string& key, const std::string& value, std::string& reason);
