// SPDX-License-Identifier: GPL-3.0-or-later
// The system's files on Windows, through the wide calls: a UTF-8 path reaches the file
// whatever the ANSI code page, and a failure is told in the system's own words.
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/file_system.h"
#include "ports/win32/file_system_win32.h"

namespace {

std::wstring widePath(const std::string& path) { return std::filesystem::u8path(path).wstring(); }

}  // namespace

std::string systemErrorText(unsigned long code) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS |
                                            FORMAT_MESSAGE_ALLOCATE_BUFFER,
                                        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring words = length > 0 && text != nullptr ? std::wstring(text, length) : std::wstring();
    if (text != nullptr) LocalFree(text);
    while (!words.empty() && (words.back() == L'\n' || words.back() == L'\r' || words.back() == L' '))
        words.pop_back();
    if (words.empty()) return "error " + std::to_string(code);
    const int size = WideCharToMultiByte(CP_UTF8, 0, words.c_str(), -1, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return "error " + std::to_string(code);
    std::string utf8(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, words.c_str(), -1, utf8.data(), size, nullptr, nullptr);
    utf8.resize(static_cast<size_t>(size - 1));
    return utf8;
}

std::FILE* openFileUtf8(const char* path, const char* mode) {
    const std::wstring wideMode(mode, mode + std::strlen(mode));
    return _wfopen(widePath(path).c_str(), wideMode.c_str());
}

std::FILE* openDataFile(const char* path, const char* mode, const char** reason) {
    // No FIFOs here; a stat before the open keeps folders and devices out.
    struct _stat64 status;
    if (_wstat64(widePath(path).c_str(), &status) != 0) {
        if (reason) *reason = std::strerror(errno);
        return nullptr;
    }
    if ((status.st_mode & _S_IFMT) != _S_IFREG) {
        if (reason) *reason = NOT_A_REGULAR_FILE;
        return nullptr;
    }
    std::FILE* file = openFileUtf8(path, mode);
    if (!file && reason) *reason = std::strerror(errno);
    return file;
}

bool lookAtFile(const std::string& path, FileFacts& facts, std::string& reason) {
    facts = FileFacts{};
    struct _stat64 status;
    if (_wstat64(widePath(path).c_str(), &status) != 0) {
        if (errno == ENOENT) return true;
        reason = std::strerror(errno);
        return false;
    }
    facts.exists = true;
    facts.regular = (status.st_mode & _S_IFMT) == _S_IFREG;
    facts.readOnly = facts.regular && (status.st_mode & _S_IWRITE) == 0;  // the read-only attribute
    return true;
}

// Kept in the same mode as a plain open, but shared for deletion: a file open without it
// cannot be renamed, and the recording is renamed while it is still being written.
std::FILE* createNewFile(const std::string& path, const FileFacts*, bool& taken, std::string& reason) {
    taken = false;
    HANDLE handle = CreateFileW(widePath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        taken = code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS;
        reason = systemErrorText(code);
        return nullptr;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
    std::FILE* file = fd < 0 ? nullptr : _fdopen(fd, "wb");
    if (file == nullptr) {
        reason = std::strerror(errno);
        if (fd >= 0) _close(fd); else CloseHandle(handle);
        DeleteFileW(widePath(path).c_str());
    }
    return file;
}

bool syncToDisk(std::FILE* file, std::string& reason) {
    if (_commit(_fileno(file)) == 0) return true;
    reason = std::strerror(errno);
    return false;
}

bool replaceByRename(const std::string& from, const std::string& to, std::string& reason) {
    if (MoveFileExW(widePath(from).c_str(), widePath(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    reason = systemErrorText(GetLastError());
    return false;
}

void removeFile(const std::string& path) { _wremove(widePath(path).c_str()); }

int processId() { return _getpid(); }

bool processIsGone(int id) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(id));
    if (process == nullptr) return GetLastError() == ERROR_INVALID_PARAMETER;  // no such process
    DWORD code = 0;
    const bool gone = GetExitCodeProcess(process, &code) && code != STILL_ACTIVE;
    CloseHandle(process);
    return gone;
}

int readByteUnlocked(std::FILE* file) { return _getc_nolock(file); }

// Windows' streams cannot ask where a sparse file's data lies: the reader reads on.
bool onlyHoleLeft(std::FILE*) { return false; }

bool localTimeOf(std::time_t moment, std::tm& local) { return localtime_s(&local, &moment) == 0; }
