// SPDX-License-Identifier: GPL-3.0-or-later
// The program's folder through the wide call: the ANSI one gives '?' for every character
// outside the code page, and no folder of that name exists.
#include <windows.h>

#include <vector>

#include "platform/platform.h"
#include "ports/win32/win32_backend.h"

std::string executableFolder() {
    // Long paths may pass MAX_PATH: the buffer grows until the name fits.
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) break;
        if (path.size() >= 32768) return {};
        path.resize(path.size() * 2);
    }
    std::string folder = utf8FromWide(path.data());
    const size_t separator = folder.find_last_of("\\/");
    if (separator == std::string::npos) return {};
    folder.resize(separator + 1);
    return folder;
}
