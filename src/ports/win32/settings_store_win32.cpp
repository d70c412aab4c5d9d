// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file on Windows: %APPDATA%\Trovenza\trovenza.conf, reached through the wide
// calls so that a user name outside the ANSI code page still works. A file with the
// read-only attribute is left as it is (files/output_file.cpp refuses it).
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "files/output_file.h"
#include "files/settings_text.h"
#include "platform/settings_store.h"
#include "ports/win32/file_system_win32.h"

namespace {

std::wstring settingsFolder() {
    const wchar_t* appData = _wgetenv(L"APPDATA");
    if (appData == nullptr || appData[0] == L'\0') return {};
    return std::wstring(appData) + L"\\Trovenza";
}

std::string utf8(const std::wstring& wide) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return "?";
    std::string text(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, &text[0], size, nullptr, nullptr);
    text.resize(static_cast<size_t>(size - 1));
    return text;
}

// The settings' folder, made where it is missing. Where it cannot be, the reason is the
// folder's: the file's own would only say that its path is not there.
bool makeFolder(const std::wstring& folder, std::string& reason) {
    if (CreateDirectoryW(folder.c_str(), nullptr)) return true;
    const DWORD error = GetLastError();
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (error == ERROR_ALREADY_EXISTS && attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return true;
    reason = utf8(folder) + ": " + (error == ERROR_ALREADY_EXISTS ? std::string("not a folder") : systemErrorText(error));
    return false;
}

SettingsLoad readSettingsFile(const std::wstring& path, std::string& text, std::string& reason) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return SettingsLoad::Missing;
    }
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        reason = "not a regular file";
        return SettingsLoad::Failed;
    }
    std::FILE* file = _wfopen(path.c_str(), L"rb");
    if (file == nullptr) {
        reason = "cannot be opened";
        return SettingsLoad::Failed;
    }
    std::vector<char> bytes(MAX_SETTINGS_BYTES + 1);
    const size_t read = std::fread(bytes.data(), 1, bytes.size(), file);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed || read > MAX_SETTINGS_BYTES) {
        reason = failed ? "cannot be read" : "file too large";
        return SettingsLoad::Failed;
    }
    text.assign(bytes.data(), read);
    return SettingsLoad::Loaded;
}

}  // namespace

// Held by one game of the user's session; another game's change waits for it. A game that
// ends while holding it gives it up (the next one finds it abandoned, and takes it). Where no
// mutex can be made, the change is made without it.
SettingsLock::SettingsLock() {
    const std::wstring folder = settingsFolder();
    if (folder.empty()) {
        problem_ = "APPDATA is not set";
        return;
    }
    if (!makeFolder(folder, problem_)) return;
    const HANDLE mutex = CreateMutexW(nullptr, FALSE, L"Local\\trovenza-settings");
    if (mutex == nullptr) return;
    handle_ = reinterpret_cast<std::intptr_t>(mutex);
    const DWORD waited = WaitForSingleObject(mutex, SETTINGS_LOCK_WAIT_MS);
    held_ = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
    heldElsewhere_ = waited == WAIT_TIMEOUT;
}

SettingsLock::~SettingsLock() {
    if (handle_ == -1) return;
    const HANDLE mutex = reinterpret_cast<HANDLE>(handle_);
    if (held_) ReleaseMutex(mutex);
    CloseHandle(mutex);
}

SettingsLoad loadSettings(std::string& text, std::string& where, std::string& reason) {
    const std::wstring folder = settingsFolder();
    if (folder.empty()) {
        where = "(no APPDATA)";
        return SettingsLoad::Missing;
    }
    const std::wstring path = folder + L"\\trovenza.conf";
    where = utf8(path);
    return readSettingsFile(path, text, reason);
}

SettingsLoad readKeptSettings(std::string& text, std::string& reason) {
    return readSettingsFile(settingsFolder() + L"\\trovenza.conf", text, reason);
}

bool writeKeptSettings(const std::string& text, std::string& reason) {
    return writeFileReplacing(utf8(settingsFolder() + L"\\trovenza.conf"), text, reason);
}
