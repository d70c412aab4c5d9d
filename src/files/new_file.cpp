// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/new_file.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/file_system.h"

namespace {

// The folder and the name joined as the system spells a path ("\\" on Windows).
constexpr char SEPARATOR = static_cast<char>(std::filesystem::path::preferred_separator);
constexpr int MOST_NAMES = 1000;  // stem-2 .. stem-1000: more in one second is no player's

}  // namespace

bool reserveNewFile(const std::string& folder, const std::string& stem, const std::string& extension,
                    std::string& path, std::string& reason) {
    std::error_code error;
    // A folder that is already there sets no error, so repeated calls pass.
    std::filesystem::create_directories(std::filesystem::u8path(folder), error);
    if (error) {
        reason = folder + ": " + error.message();
        return false;
    }
    for (int n = 1; n <= MOST_NAMES; ++n) {
        const std::string name = folder + SEPARATOR + stem + (n == 1 ? "" : "-" + std::to_string(n)) + extension;
        bool taken = false;
        std::string why;
        // Making the file is itself the test for a free name, so nothing can take the name between
        // a check and the creation. The empty file then holds it after the close.
        if (std::FILE* file = createNewFile(name, nullptr, taken, why)) {
            std::fclose(file);
            path = name;
            return true;
        }
        // Only a taken name is worth another number; any other failure ends the search with its
        // own reason.
        if (!taken) {
            reason = name + ": " + why;
            return false;
        }
    }
    reason = folder + ": no free name for " + stem + extension;
    return false;
}

void releaseNewFile(const std::string& path) {
    // With an error code the removal does not throw, and a failure is ignored.
    std::error_code error;
    std::filesystem::remove(std::filesystem::u8path(path), error);
}

std::string dateTimeStem() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char text[32];
    // The stem takes 19 characters and a terminator, within the 32. If the time cannot be had or
    // formatted, a fixed stem serves, and reserveNewFile still numbers repeats.
    if (!localTimeOf(now, local) || std::strftime(text, sizeof text, "%Y-%m-%d_%H-%M-%S", &local) == 0)
        return "trovenza";
    return text;
}
