#include "shell/data_folder.h"

#include <system_error>

#include "platform/platform.h"

namespace fs = std::filesystem;

bool holdsGameData(const fs::path& folder) {
    std::error_code error;
    for (const char* name : {"Zelvorantes", "Mascaras", "Niveles"}) {
        if (fs::is_directory(folder / name, error)) return true;
    }
    return false;
}

fs::path chooseDataFolder(const fs::path& workingDir, const std::vector<fs::path>& candidates) {
    if (holdsGameData(workingDir)) return workingDir;
    for (const fs::path& candidate : candidates) {
        if (!candidate.empty() && holdsGameData(candidate)) return candidate;
    }
    return workingDir;
}

void enterDataFolder() {
    std::error_code error;
    const fs::path workingDir = fs::current_path(error);
    if (error) return;
    const std::string programFolder = executableFolder();
    if (programFolder.empty()) return;
    const fs::path program(programFolder);
    const fs::path chosen =
        chooseDataFolder(workingDir, {program, program / ".." / "share" / "trovenza"});
    if (chosen != workingDir) fs::current_path(chosen, error);
}
