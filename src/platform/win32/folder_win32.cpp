#include <windows.h>

#include "platform/platform.h"

std::string executableFolder() {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    // Zero is a failure and a full buffer a truncated path: neither names the folder.
    if (length == 0 || length >= sizeof path) return {};
    std::string folder(path, length);
    const size_t separator = folder.find_last_of("\\/");
    if (separator == std::string::npos) return {};
    folder.resize(separator + 1);
    return folder;
}
