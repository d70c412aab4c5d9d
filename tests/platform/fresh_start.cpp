// SPDX-License-Identifier: GPL-3.0-or-later
#include "fresh_start.h"

#include <filesystem>
#include <system_error>

#include "ports/null/null_platform.h"
#include "scene_recorder.h"
#include "shell/data_folder.h"
#include "shell/program_state.h"

// The tests run the game where the build laid out its data, beside the test program: started
// from any other folder, they move there first, as a player's game finds its data.
static const bool inDataFolder = [] {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error && !holdsGameData(std::filesystem::current_path(error))) std::filesystem::current_path(program.parent_path(), error);
    return true;
}();

void resetToFreshStart() {
    resetProgramState();
    resetNullPlatform();
    resetSceneRecorder();
}
