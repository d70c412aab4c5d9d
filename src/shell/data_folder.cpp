// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/data_folder.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <system_error>

#include "platform/message_box.h"
#include "platform/platform.h"
#include "shell/language.h"

namespace fs = std::filesystem;

namespace {

bool holdsDataFolders(const fs::path& folder) {
    std::error_code error;
    for (const char* name : {"Zelvorantes", "Mascaras", "Niveles"}) {
        if (!fs::is_directory(folder / name, error)) return false;
    }
    return true;
}

// At least one picture file (.BMP, in any case) in the folder.
bool holdsPictures(const fs::path& folder) {
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        std::string extension = entry->path().extension().u8string();
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        std::error_code ignored;
        if (extension == ".bmp" && entry->is_regular_file(ignored)) return true;
    }
    return false;
}

bool holdsAllPictureFolders(const fs::path& folder) {
    return holdsPictures(folder / "Zelvorantes") && holdsPictures(folder / "Mascaras");
}

}  // namespace

// A folder with only some of them (the source tree's assets/ has only the levels) is not
// where the game can run from; nor is one whose picture folders hold no pictures (a copy
// cut short), where the game would report each of its 87 pictures missing.
bool holdsGameData(const fs::path& folder) { return holdsDataFolders(folder) && holdsAllPictureFolders(folder); }

fs::path findDataFolder(const std::vector<fs::path>& folders) {
    for (const fs::path& folder : folders) {
        if (!folder.empty() && holdsGameData(folder)) return folder;
    }
    return {};
}

std::string noDataFolderLine(const std::vector<fs::path>& folders) {
    std::string line = shellText(ShellText::NoDataFolder);
    const char* separator = " ";
    std::vector<fs::path> named;
    for (const fs::path& folder : folders) {
        // The working folder is often the program's own: named once.
        const fs::path name = (folder / "").lexically_normal();
        if (folder.empty() || std::find(named.begin(), named.end(), name) != named.end()) continue;
        named.push_back(name);
        line += separator + folder.lexically_normal().u8string();
        if (holdsDataFolders(folder) && !holdsAllPictureFolders(folder)) line += shellText(ShellText::HoldsNoPictures);
        separator = ", ";
    }
    return line + "\n";
}

bool enterDataFolder() {
    std::error_code error;
    const fs::path workingDir = fs::current_path(error);
    std::vector<fs::path> folders;
    if (!error) folders.push_back(workingDir);
    const std::string programFolder = executableFolder();
    if (!programFolder.empty()) {
        const fs::path program = fs::u8path(programFolder);
        folders.push_back(program);
        folders.push_back(program / ".." / "share" / "trovenza");
        folders.push_back(program / ".." / "share" / "games" / "trovenza");  // Debian's, from /usr/games
    }
    const fs::path found = findDataFolder(folders);
    if (found.empty()) {
        // One box for the whole install, rather than one per file the game would then miss.
        // The stderr line, "caption: text", is the one noDataFolderLine makes.
        const std::string line = noDataFolderLine(folders);
        const std::string caption = "trovenza: ";
        const std::string text = line.substr(caption.size(), line.size() - caption.size() - 1);
        showMessageBox(nullptr, text.c_str(), "trovenza", BOX_ICON_STOP);
        return false;
    }
    if (found != workingDir) fs::current_path(found, error);
    return true;
}
