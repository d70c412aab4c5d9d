// SPDX-License-Identifier: GPL-3.0-or-later
// The player's folders on Windows: %APPDATA% for data, as the settings file; the Pictures
// known folder, wherever the user has moved it.
#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <cwchar>

#include "platform/user_folders.h"
#include "ports/win32/win32_backend.h"

std::string userFolder(UserFolder which) {
    if (which == UserFolder::Data) {
        const wchar_t* appData = _wgetenv(L"APPDATA");
        if (appData == nullptr || appData[0] == L'\0') return {};
        return utf8FromWide(appData);
    }
    PWSTR path = nullptr;
    std::string folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Pictures, 0, nullptr, &path)) && path != nullptr) {
        folder = utf8FromWide(path);
    }
    CoTaskMemFree(path);
    return folder;
}

std::string keptFolder(KeptFolder which) {
    const bool recordings = which == KeptFolder::Recordings;
    const std::string base = userFolder(recordings ? UserFolder::Data : UserFolder::Pictures);
    if (base.empty()) return {};
    return base + (recordings ? "\\Trovenza\\recordings" : "\\Trovenza");
}
