// SPDX-License-Identifier: GPL-3.0-or-later
// The player's folders on Linux and other desktops, by the XDG conventions: a variable that
// is not an absolute path counts as unset.
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "files/user_dirs.h"
#include "platform/user_folders.h"

namespace {

std::string absoluteVariable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] == '/' ? std::string(value) : std::string();
}

// At most this much of user-dirs.dirs is read: the file holds a few short lines.
constexpr std::streamsize USER_DIRS_MOST = 64 * 1024;

std::string picturesFromUserDirs(const std::string& home) {
    std::string config = absoluteVariable("XDG_CONFIG_HOME");
    if (config.empty() && !home.empty()) config = home + "/.config";
    if (config.empty()) return {};
    std::ifstream file(config + "/user-dirs.dirs", std::ios::binary);
    if (!file) return {};
    std::string text(static_cast<size_t>(USER_DIRS_MOST), '\0');
    file.read(&text[0], USER_DIRS_MOST);
    text.resize(static_cast<size_t>(file.gcount()));
    return userDirsEntry(text, "XDG_PICTURES_DIR", home);
}

}  // namespace

std::string userFolder(UserFolder which) {
    const std::string home = absoluteVariable("HOME");
    if (which == UserFolder::Data) {
        const std::string data = absoluteVariable("XDG_DATA_HOME");
        if (!data.empty()) return data;
        return home.empty() ? std::string() : home + "/.local/share";
    }
    std::string pictures = absoluteVariable("XDG_PICTURES_DIR");
    if (pictures.empty()) pictures = picturesFromUserDirs(home);
    if (pictures.empty() && !home.empty()) pictures = home + "/Pictures";
    return pictures;
}

std::string keptFolder(KeptFolder which) {
    const bool recordings = which == KeptFolder::Recordings;
    const std::string base = userFolder(recordings ? UserFolder::Data : UserFolder::Pictures);
    if (base.empty()) return {};
    return base + (recordings ? "/trovenza/recordings" : "/Trovenza");
}
