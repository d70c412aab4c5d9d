// SPDX-License-Identifier: GPL-3.0-or-later
// The shared code keeps texts and paths in UTF-8; Windows' wide calls take UTF-16.
#include <windows.h>

#include "ports/win32/win32_backend.h"

// Each direction converts in two calls, one to measure and one to fill a string of that size;
// null, empty or unmeasurable input gives an empty string.
std::wstring wideFromUtf8(const char* utf8) {
    if (utf8 == nullptr || *utf8 == '\0') return {};
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
    if (length <= 0) return {};
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide.data(), length);
    // The count includes the terminating zero, since -1 was passed as the length: "é" measures 2
    // and keeps 1 unit.
    wide.resize(static_cast<size_t>(length - 1));
    return wide;
}

std::string utf8FromWide(const wchar_t* wide) {
    if (wide == nullptr || *wide == L'\0') return {};
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 0) return {};
    std::string utf8(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8.data(), length, nullptr, nullptr);
    // Bytes, not characters: "é" measures 3 with its terminator and keeps 2.
    utf8.resize(static_cast<size_t>(length - 1));
    return utf8;
}
