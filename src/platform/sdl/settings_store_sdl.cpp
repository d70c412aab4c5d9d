// The settings file on Linux and other desktops: $XDG_CONFIG_HOME/trovenza/trovenza.conf,
// ~/.config/trovenza/trovenza.conf when that variable is unset (or not an absolute path).
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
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

}  // namespace

SettingsLoad loadSettings(std::string& text, std::string& where, std::string& reason) {
    const std::string folder = configFolder();
    where = folder.empty() ? "(no HOME)" : folder + "/trovenza.conf";
    if (folder.empty()) return SettingsLoad::Missing;
    struct stat status;
    if (stat(where.c_str(), &status) != 0 && errno == ENOENT) return SettingsLoad::Missing;
    std::vector<unsigned char> bytes;
    const char* why = nullptr;
    if (!readDataFile(where.c_str(), bytes, MAX_SETTINGS_BYTES, &why)) {
        reason = why != nullptr ? why : "cannot be read";
        return SettingsLoad::Failed;
    }
    text.assign(bytes.begin(), bytes.end());
    return SettingsLoad::Loaded;
}

bool saveSettings(const std::string& text, std::string& reason) {
    const std::string folder = configFolder();
    if (folder.empty()) {
        reason = "neither XDG_CONFIG_HOME nor HOME is set";
        return false;
    }
    if (!makeFolders(folder, reason)) return false;
    return writeFileReplacing(folder + "/trovenza.conf", text, reason);
}
