// The dialog of a message box on Windows: MessageBoxA with the program's caption and icon.
#include <windows.h>

#include <cstring>
#include <string>

#include "platform/message_box.h"

namespace {

// The texts are UTF-8; MessageBoxA reads the system's ANSI code page, so the accents and
// inverted marks are converted to it first.
std::string toAnsiCodePage(const char* utf8) {
    int wideLength = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
    if (wideLength <= 0) return utf8;
    std::wstring wide(static_cast<size_t>(wideLength), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide.data(), wideLength);
    int ansiLength = WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    if (ansiLength <= 0) return utf8;
    std::string ansi(static_cast<size_t>(ansiLength), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, ansi.data(), ansiLength, nullptr, nullptr);
    ansi.resize(std::strlen(ansi.c_str()));
    return ansi;
}

}  // namespace

void showDialog(void* owner, const char* text, const char* caption, unsigned style) {
    MessageBoxA(static_cast<HWND>(owner), toAnsiCodePage(text).c_str(), toAnsiCodePage(caption).c_str(),
                style);
}
