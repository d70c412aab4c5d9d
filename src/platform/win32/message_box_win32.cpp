// A message box that waits for OK. The same text goes to stderr as "caption: text", and
// with TROVENZA_NO_DIALOGS=1 only there, so that an automated run never waits on a box.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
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

bool dialogsDisabled() {
    const char* value = std::getenv("TROVENZA_NO_DIALOGS");
    return value != nullptr && std::strcmp(value, "1") == 0;
}

}  // namespace

void showMessageBox(void* owner, const char* text, const char* caption, unsigned style) {
    if (text == nullptr) text = "";
    if (caption == nullptr) caption = "";
    std::fprintf(stderr, "%s: %s\n", caption, text);
    std::fflush(stderr);
    if (dialogsDisabled()) return;
    MessageBoxA(static_cast<HWND>(owner), toAnsiCodePage(text).c_str(), toAnsiCodePage(caption).c_str(),
                style);
}
