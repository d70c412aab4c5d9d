// SPDX-License-Identifier: GPL-3.0-or-later
// Where the player's settings are kept between runs: a file on the desktop (under the user's
// configuration folder), the page's local storage in the browser. The text is the settings
// file's; a platform reads it whole, writes it whole, and holds the lock a change is made
// under. The change itself (saveSetting, shell/settings_file.h) is the shell's, the same on
// every platform.
#pragma once

#include <cstdint>
#include <string>

enum class SettingsLoad {
    Missing,  // nothing kept yet: the defaults
    Loaded,   // text holds it
    Failed,   // it exists but cannot be read: reason says why
};

// What is kept, read at start. where names the place in messages (the file's path), also
// when nothing is there yet.
SettingsLoad loadSettings(std::string& text, std::string& where, std::string& reason);

// Held while one change reads what is kept, changes it and writes it back: another run's
// change waits for it (two games, two tabs: each keeps its own change). Taking it first makes
// the place where it is missing (the settings' folder). The lock is waited for
// SETTINGS_LOCK_WAIT_MS at most: held elsewhere all that time, the change is given up. Where
// no lock can be had at all, the change is made without one.
class SettingsLock {
public:
    SettingsLock();
    ~SettingsLock();
    SettingsLock(const SettingsLock&) = delete;
    SettingsLock& operator=(const SettingsLock&) = delete;

    // Empty when the change may go on; otherwise why there is no place for it.
    const std::string& problem() const { return problem_; }
    // Another program kept the lock for SETTINGS_LOCK_WAIT_MS.
    bool heldElsewhere() const { return heldElsewhere_; }

private:
    // The platform's own: a file descriptor, a mutex; the ports that lock nothing leave both.
    [[maybe_unused]] std::intptr_t handle_ = -1;
    [[maybe_unused]] bool held_ = false;
    bool heldElsewhere_ = false;
    std::string problem_;
};

// Under the lock: what is kept now (another run may have changed it since the start), and
// the new text in its place, written whole or not at all (false with reason).
SettingsLoad readKeptSettings(std::string& text, std::string& reason);
bool writeKeptSettings(const std::string& text, std::string& reason);

constexpr uint32_t SETTINGS_LOCK_WAIT_MS = 2000;
constexpr const char* SETTINGS_LOCK_HELD = "another program kept its lock for 2 s; this change is left out";
