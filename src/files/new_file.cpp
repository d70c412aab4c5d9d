// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/new_file.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#include <sys/stat.h>

#include "files/data_file.h"
#else
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32
constexpr const char* SEPARATOR = "\\";
#else
constexpr const char* SEPARATOR = "/";
#endif
constexpr int MOST_NAMES = 1000;  // stem-2 .. stem-1000: more in one second is no player's

// 0: made; otherwise the errno of the failure (EEXIST: something is there).
int makeExclusive(const std::string& path) {
#ifdef _WIN32
    const int fd = _wopen(widePath(path).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd < 0) return errno;
    _close(fd);
#else
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return errno;
    ::close(fd);
#endif
    return 0;
}

}  // namespace

bool reserveNewFile(const std::string& folder, const std::string& stem, const std::string& extension,
                    std::string& path, std::string& reason) {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::u8path(folder), error);
    if (error) {
        reason = folder + ": " + error.message();
        return false;
    }
    for (int n = 1; n <= MOST_NAMES; ++n) {
        const std::string name = folder + SEPARATOR + stem + (n == 1 ? "" : "-" + std::to_string(n)) + extension;
        const int failure = makeExclusive(name);
        if (failure == 0) {
            path = name;
            return true;
        }
        if (failure != EEXIST) {
            reason = name + ": " + std::strerror(failure);
            return false;
        }
    }
    reason = folder + ": no free name for " + stem + extension;
    return false;
}

void releaseNewFile(const std::string& path) {
    std::error_code error;
    std::filesystem::remove(std::filesystem::u8path(path), error);
}

std::string dateTimeStem() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    char text[32];
    if (std::strftime(text, sizeof text, "%Y-%m-%d_%H-%M-%S", &local) == 0) return "trovenza";
    return text;
}
