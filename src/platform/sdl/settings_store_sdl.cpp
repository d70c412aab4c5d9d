// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file on Linux and other desktops: $XDG_CONFIG_HOME/trovenza/trovenza.conf,
// ~/.config/trovenza/trovenza.conf when that variable is unset (or not an absolute path).
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "files/data_file.h"
#include "files/output_file.h"
#include "files/settings_text.h"
#include "platform/settings_store.h"

namespace {

// Empty when neither variable gives a place.
std::string configFolder() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/trovenza";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return std::string(home) + "/.config/trovenza";
    return {};
}

// Each missing folder on the way, private to the user as configuration folders are.
bool makeFolders(const std::string& folder, std::string& reason) {
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            reason = part + ": " + std::strerror(errno);
            return false;
        }
        if (slash == std::string::npos) return true;
    }
}

SettingsLoad readSettingsFile(const std::string& path, std::string& text, std::string& reason) {
    struct stat status;
    if (stat(path.c_str(), &status) != 0 && errno == ENOENT) return SettingsLoad::Missing;
    std::vector<unsigned char> bytes;
    const char* why = nullptr;
    if (!readDataFile(path.c_str(), bytes, MAX_SETTINGS_BYTES, &why)) {
        reason = why != nullptr ? why : "cannot be read";
        return SettingsLoad::Failed;
    }
    text.assign(bytes.begin(), bytes.end());
    return SettingsLoad::Loaded;
}

// Held on the settings' folder while one run reads, changes and writes the file. The folder,
// not the file: the file is replaced by each write. Tried without waiting, and again every few
// milliseconds for SETTINGS_LOCK_WAIT_MS: a program that keeps it longer (stopped, or stuck
// on a slow disk) makes this change give up rather than wait for it. On a file system without
// locks the change is made without it.
class FolderLock {
public:
    explicit FolderLock(const std::string& folder) : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        constexpr auto RETRY = std::chrono::milliseconds(5);
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(SETTINGS_LOCK_WAIT_MS);
        while (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            if (errno == EINTR) continue;
            if (errno != EWOULDBLOCK) return;  // no locks here
            if (std::chrono::steady_clock::now() >= until) {
                heldElsewhere_ = true;
                return;
            }
            std::this_thread::sleep_for(RETRY);
        }
    }
    ~FolderLock() {
        if (fd_ >= 0) ::close(fd_);  // and with it the lock
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool heldElsewhere() const { return heldElsewhere_; }

private:
    int fd_;
    bool heldElsewhere_ = false;
};

}  // namespace

SettingsLoad loadSettings(std::string& text, std::string& where, std::string& reason) {
    const std::string folder = configFolder();
    where = folder.empty() ? "(no HOME)" : folder + "/trovenza.conf";
    if (folder.empty()) return SettingsLoad::Missing;
    return readSettingsFile(where, text, reason);
}

bool saveSetting(const std::string& key, const std::string& value, std::string& reason) {
    const std::string folder = configFolder();
    if (folder.empty()) {
        reason = "neither XDG_CONFIG_HOME nor HOME is set";
        return false;
    }
    if (!makeFolders(folder, reason)) return false;
    const std::string path = folder + "/trovenza.conf";
    const FolderLock lock(folder);
    if (lock.heldElsewhere()) {
        reason = SETTINGS_LOCK_HELD;
        return false;
    }
    std::string text;
    if (readSettingsFile(path, text, reason) == SettingsLoad::Failed) return false;
    switch (changeSettingsText(text, key, value)) {
    case SettingsChange::Unchanged:
        return true;
    case SettingsChange::NotSettings:
        reason = "none of its lines is a setting; left as it is";
        return false;
    case SettingsChange::Changed:
        break;
    }
    return writeFileReplacing(path, text, reason);
}
